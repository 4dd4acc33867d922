/*
 * Turns an iCalendar file into text libical can parse. Lines are split and unfolded with their raw
 * form kept, then walked once with a stack of open components, each paired with the line it began
 * on. A badly encoded line, a line outside the calendar, an END matching nothing, or a date, rule
 * or number libical rejects is noted as ignored and dropped; the others are copied, each ended by
 * CRLF. SUMMARY and DESCRIPTION have their end spaces replaced by ESPACE_GARDE, which
 * fctEspacesGardes turns back after libical has read them.
 */
#include "exchange/lignes_calendrier.h"

#include <QSet>

#include <libical/ical.h>

namespace echange {

namespace {

// The properties whose values libical parses (dates, rules, numbers): each
// is tried alone first, so one it cannot read is skipped with its line
// rather than kept by libical as an error with no line.
bool valeurStructuree(const QByteArray& nom)
{
    static const QSet<QByteArray> noms = {"DTSTART", "DTEND", "DUE", "DURATION", "RRULE", "EXRULE", "RDATE",
                                          "EXDATE", "RECURRENCE-ID", "PRIORITY", "STATUS", "TZOFFSETFROM",
                                          "TZOFFSETTO", "SEQUENCE"};
    return noms.contains(nom);
}

// The usual forms, known good without asking libical: a date, a date and
// time ("20040310T090000", "…Z"), lists of them, or a plain number.
bool formeUsuelle(const QByteArray& valeur)
{
    if (valeur.isEmpty())
        return false;
    bool chiffres = true;
    for (char c : valeur)
        chiffres = chiffres && c >= '0' && c <= '9';
    // Up to nine digits, such as PRIORITY:5 or SEQUENCE:12, pass at once; longer values go on to
    // the date check.
    if (chiffres && valeur.size() <= 9)
        return true;
    for (const QByteArray& v : valeur.split(',')) {
        // Each comma-separated item must be a date (8 octets), a local date-time (15) or a UTC one
        // (16): in "20040310T090000Z", index 8 holds T, index 15 holds Z and every other index a
        // digit.
        if (v.size() != 8 && v.size() != 15 && v.size() != 16)
            return false;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const char c = v[i];
            const bool attendu = i == 8 ? c == 'T' : i == 15 ? c == 'Z' : c >= '0' && c <= '9';
            if (!attendu)
                return false;
        }
    }
    return true;
}

bool lisibleParLibical(const LigneContenu& l)
{
    if (formeUsuelle(l.valeur))
        return true;
    // Anything else is given to libical whole, as the raw line, and the parsed property is freed
    // at once, since only whether parsing succeeded matters.
    icalproperty* p = icalproperty_new_from_string(l.brut.constData());
    if (!p)
        return false;
    icalproperty_free(p);
    return true;
}

// The texts a record keeps, whose spaces at either end are the user's.
bool texteGarde(const QByteArray& nom)
{
    return nom == "SUMMARY" || nom == "DESCRIPTION";
}

QByteArray avecEspacesGardes(const LigneContenu& l)
{
    const QByteArray& v = l.valeur;
    qsizetype debut = 0, fin = v.size();
    while (debut < fin && v[debut] == ' ')
        ++debut;
    while (fin > debut && v[fin - 1] == ' ')
        --fin;
    if (debut == 0 && fin == v.size())
        return l.brut;
    QByteArray garde = QString(ESPACE_GARDE).toUtf8();
    // The raw line up to its value, then one guard character for each trimmed space. For "SUMMARY:
    // Réunion " debut is 2 and fin is one short of the end, giving two guards, Réunion, then one
    // guard. In an all-space value debut runs to the end, so every space becomes a leading guard.
    return l.brut.left(l.brut.size() - v.size()) + garde.repeated(debut) + v.mid(debut, fin - debut)
           + garde.repeated(v.size() - fin);
}

} // namespace

QString fctEspacesGardes(QString texte)
{
    return texte.replace(QChar(ESPACE_GARDE), u' ');
}

std::optional<ErreurFichier> fctPreparerCalendrier(const QByteArray& contenu, QByteArray& texte,
                                                   std::vector<ErreurFichier>& ignorees)
{
    if (auto e = fctVerifierOctets(contenu, false))
        return e;
    std::optional<ErreurFichier> erreur;
    const std::vector<LigneContenu> lignes = fctLignesContenu(contenu, erreur, &ignorees, true);
    if (erreur)
        return erreur;
    texte.clear();
    texte.reserve(contenu.size());
    std::vector<std::pair<QByteArray, int>> pile;
    bool calendrier = false;
    for (const LigneContenu& l : lignes) {
        // UTF-8 is checked per line, not for the whole file, so one badly encoded line is skipped
        // on its own.
        if (!l.brut.isValidUtf8()) {
            ignorees.push_back({QStringLiteral("texte mal encodé, l'UTF-8 est attendu"), l.numero});
            continue;
        }
        const QByteArray valeur = l.valeur.trimmed().toUpper();
        if (l.nom == "BEGIN") {
            // A first component other than VCALENDAR means the file is not a calendar; once one
            // has been seen, a stray top-level BEGIN is only skipped.
            if (pile.empty() && valeur != "VCALENDAR") {
                if (!calendrier)
                    return ErreurFichier{QStringLiteral("BEGIN:VCALENDAR attendu"), l.numero};
                ignorees.push_back({QStringLiteral("« BEGIN:%1 » hors du calendrier").arg(QString::fromUtf8(valeur)), l.numero});
                continue;
            }
            calendrier = true;
            pile.emplace_back(valeur, l.numero);
        } else if (l.nom == "END") {
            if (pile.empty() || pile.back().first != valeur) {
                // A component left open inside the one this END closes is cut short: the file is.
                bool ouvert = false;
                for (const auto& p : pile)
                    ouvert = ouvert || p.first == valeur;
                // The error is placed at the innermost open component, the one left without its
                // END.
                if (ouvert)
                    return ErreurFichier{QStringLiteral("fichier tronqué : %1 commencé sans fin")
                                             .arg(QString::fromUtf8(pile.back().first)),
                                         pile.back().second};
                ignorees.push_back({QStringLiteral("« END:%1 » inattendu").arg(QString::fromUtf8(valeur)), l.numero});
                continue;
            }
            pile.pop_back();
        } else if (pile.empty()) {
            ignorees.push_back({QStringLiteral("« %1 » hors du calendrier").arg(QString::fromUtf8(l.nom.left(40))), l.numero});
            continue;
        } else if (valeurStructuree(l.nom) && !lisibleParLibical(l)) {
            ignorees.push_back({QStringLiteral("valeur illisible pour %1").arg(QString::fromUtf8(l.nom)), l.numero});
            continue;
        }
        texte += texteGarde(l.nom) ? avecEspacesGardes(l) : l.brut;
        texte += "\r\n";
    }
    if (!calendrier)
        return ErreurFichier{QStringLiteral("BEGIN:VCALENDAR attendu"), 1};
    if (!pile.empty())
        return ErreurFichier{QStringLiteral("fichier tronqué : %1 commencé sans fin")
                                 .arg(QString::fromUtf8(pile.back().first)),
                             pile.back().second};
    return std::nullopt;
}

} // namespace echange
