#pragma once

#include "exchange/lignes.h"

#include <QString>
#include <QStringList>

#include <libical/ical.h>

// What an imported card or event brings that Corvane does not show (a
// birthday, a photo, a web address, a place, categories, alarms, other
// attendees...) stays with the record as its content lines, in
// Identite::Proprietes, and the exports write it back: a record keeps what
// it came with. A change made in Corvane changes only the fields it shows.
namespace echange {

// vCard: whether the reader puts this property in a shown field.
bool fctProprieteCarteLue(const QByteArray& nom);
// The content line as it came: group, name, parameters and value.
QString fctLigneBrute(const LigneContenu& l);
// The kept lines of a card, before its END.
void fctEcrireProprietesCarte(QByteArray& sortie, const QString& proprietes);

// iCalendar: the properties and parts (alarms) of a single event the reader
// does not put in a shown field, as text; ATTENDEE is kept but for the first
// one, which names the linked contact.
QString fctProprietesEvenement(icalcomponent* ev);
// Puts them back into an exported event.
void fctAjouterProprietesEvenement(icalcomponent* ev, const QString& proprietes);

// The names of the properties kept, one per property (a part such as an
// alarm counts as one), for the import's summary.
QStringList fctNomsProprietes(const QString& proprietes);

} // namespace echange
