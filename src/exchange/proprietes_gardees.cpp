/*
 * Carries the content lines a record cannot show from import to export. For cards, each unread
 * line is rebuilt as text and refolded at export. For events, the libical properties and
 * subcomponents not mapped to a field are serialised and joined by CRLF. They are later parsed
 * back inside a VEVENT and moved into the exported event, and fctNomsProprietes names what that
 * text holds.
 */
#include "exchange/proprietes_gardees.h"

#include <QRegularExpression>

#include <array>
#include <cstring>
#include <memory>

namespace echange {

namespace {

const QString FIN_LIGNE = QStringLiteral("\r\n");

// A parameter value that holds a separator goes between quotes.
QByteArray valeurParametre(const QByteArray& v)
{
    return v.contains(':') || v.contains(';') || v.contains(',') ? '"' + v + '"' : v;
}

struct LibererComposant {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};

// Takes ownership of a string libical allocated: it is copied and trimmed of end whitespace, such
// as its closing CRLF, before the buffer is freed.
QString texteIcal(char* brut)
{
    QString t = QString::fromUtf8(brut).trimmed();
    icalmemory_free_buffer(brut);
    return t;
}

} // namespace

bool fctProprieteCarteLue(const QByteArray& nom)
{
    static const std::array<const char*, 13> lues{"BEGIN", "END",   "VERSION", "N",   "FN",     "ORG", "ADR",
                                                 "TEL",   "EMAIL", "NOTE",    "UID", "PRODID", "REV"};
    for (const char* n : lues)
        if (nom == n)
            return true;
    return false;
}

QString fctLigneBrute(const LigneContenu& l)
{
    // Names come back in the reader's upper case and parameter values without their quotes, so a
    // rebuilt line can differ from the bytes read; a vCard 2.1 bare parameter returns as TYPE=.
    QByteArray ligne = l.groupe.isEmpty() ? l.nom : l.groupe + '.' + l.nom;
    for (const Parametre& p : l.parametres)
        ligne += ';' + p.nom + '=' + valeurParametre(p.valeur);
    return QString::fromUtf8(ligne + ':' + l.valeur);
}

void fctEcrireProprietesCarte(QByteArray& sortie, const QString& proprietes)
{
    if (proprietes.isEmpty())
        return;
    for (const QString& ligne : proprietes.split(FIN_LIGNE, Qt::SkipEmptyParts))
        fctAjouterLigne(sortie, ligne);
}

QString fctProprietesEvenement(icalcomponent* ev)
{
    QStringList gardees;
    bool premierParticipant = true;
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY:
        case ICAL_DTSTAMP_PROPERTY:
        case ICAL_DTSTART_PROPERTY:
        case ICAL_DTEND_PROPERTY:
        case ICAL_DURATION_PROPERTY:
        case ICAL_SUMMARY_PROPERTY:
        case ICAL_DESCRIPTION_PROPERTY:
        case ICAL_PRIORITY_PROPERTY:
        case ICAL_RELATEDTO_PROPERTY:
        case ICAL_RRULE_PROPERTY:
        case ICAL_RDATE_PROPERTY:
        case ICAL_EXDATE_PROPERTY:
        case ICAL_RECURRENCEID_PROPERTY:
            continue;
        case ICAL_ATTENDEE_PROPERTY:
            if (premierParticipant) {
                premierParticipant = false;
                continue;
            }
            break;
        case ICAL_X_PROPERTY:
            // Only X- properties starting with X-CORVANE- are skipped like the mapped ones; every
            // other X- property is kept.
            if (const char* nom = icalproperty_get_x_name(p); nom && std::strncmp(nom, "X-CORVANE-", 10) == 0)
                continue;
            break;
        default:
            break;
        }
        gardees << texteIcal(icalproperty_as_ical_string_r(p));
    }
    // Subcomponents, such as alarms, are kept whole, from BEGIN to END, as one entry.
    for (icalcomponent* c = icalcomponent_get_first_component(ev, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(ev, ICAL_ANY_COMPONENT))
        gardees << texteIcal(icalcomponent_as_ical_string_r(c));
    return gardees.join(FIN_LIGNE);
}

void fctAjouterProprietesEvenement(icalcomponent* ev, const QString& proprietes)
{
    if (proprietes.isEmpty())
        return;
    // The kept text is parsed inside a VEVENT wrapper; if libical cannot build a component from
    // it, nothing is added.
    const QByteArray texte = "BEGIN:VEVENT\r\n" + proprietes.toUtf8() + "\r\nEND:VEVENT\r\n";
    std::unique_ptr<icalcomponent, LibererComposant> source(icalcomponent_new_from_string(texte.constData()));
    if (!source)
        return;
    // Each property is detached from the parsed copy before it joins ev, and the loop starts again
    // at the first one, so the copy freed at scope end is empty and frees nothing ev now holds.
    while (icalproperty* p = icalcomponent_get_first_property(source.get(), ICAL_ANY_PROPERTY)) {
        icalcomponent_remove_property(source.get(), p);
        icalcomponent_add_property(ev, p);
    }
    while (icalcomponent* c = icalcomponent_get_first_component(source.get(), ICAL_ANY_COMPONENT)) {
        icalcomponent_remove_component(source.get(), c);
        icalcomponent_add_component(ev, c);
    }
}

QStringList fctNomsProprietes(const QString& proprietes)
{
    QStringList noms;
    int profondeur = 0;
    for (const QString& ligne : proprietes.split(FIN_LIGNE, Qt::SkipEmptyParts)) {
        if (ligne.startsWith(u' ') || ligne.startsWith(u'\t'))
            continue;  // a folded line's continuation
        // The name is the text before the first ';' or ':', after any group:
        // "item1.X-ABLabel;type=x:v" gives X-ABLABEL.
        const QString nom = ligne.section(QRegularExpression(QStringLiteral("[;:]")), 0, 0).section(u'.', -1).toUpper();
        if (nom == QLatin1String("BEGIN")) {
            // Only a component at depth zero is named, by its BEGIN value, so BEGIN:VALARM …
            // END:VALARM with a nested part counts once, as VALARM.
            if (profondeur++ == 0)
                noms << ligne.section(u':', 1).trimmed().toUpper();
        } else if (nom == QLatin1String("END")) {
            --profondeur;
        } else if (profondeur == 0) {
            noms << nom;
        }
    }
    return noms;
}

} // namespace echange
