#pragma once

#include "exchange/lignes.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The lines of an iCalendar file made fit for libical: a line that cannot
// be read (no name or no colon, too long, badly encoded, outside the
// calendar, an END that closes nothing) is left out and noted with its
// number, so one stray line never costs the whole file. Only a file that is
// not a calendar at all (no BEGIN:VCALENDAR, or cut short) is refused.
namespace echange {

// libical trims the spaces at either end of a value; those of the texts we
// keep are handed to it as this private character, which fctEspacesGardes
// turns back into spaces.
inline constexpr char16_t ESPACE_GARDE = 0xE000;
QString fctEspacesGardes(QString texte);

std::optional<ErreurFichier> fctPreparerCalendrier(const QByteArray& contenu, QByteArray& texte,
                                                   std::vector<ErreurFichier>& ignorees);

} // namespace echange
