#pragma once

#include <QColor>

// The colours of the panels drawn with ordinary controls over or beside the
// skinned window (search, synchronisation), taken from the skin so they
// read as part of it.
namespace couleurs {

inline const QColor TEXTE(0x40, 0x40, 0x40);
inline const QColor FOND(0xF6, 0xF4, 0xF0);      // the panels' ground
inline const QColor BANDEAU(0xE1, 0xEF, 0xEC);   // their title strip
inline const QColor TITRE(0x2b, 0x5c, 0x5c);
inline const QColor SARCELLE(0x2f, 0x7f, 0x86);  // the skin's teal: selection, focus

} // namespace couleurs
