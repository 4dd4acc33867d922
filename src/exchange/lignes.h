#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

// The content lines shared by iCalendar and vCard: folded lines joined, the
// group, name, parameters and raw value of each, and the number of the
// physical line it starts on, for the messages.
namespace echange {

struct Parametre {
    QByteArray nom;    // upper case; a vCard 2.1 bare value is given as TYPE
    QByteArray valeur;  // as written, quotes removed
};

struct LigneContenu {
    QByteArray groupe;
    QByteArray nom;  // upper case
    std::vector<Parametre> parametres;
    QByteArray valeur;
    QByteArray brut;  // the whole unfolded line, as written, when asked for
    int numero = 0;
    // The first value of a parameter, empty when absent.
    QByteArray parametre(const char* nom) const;
    // Whether a TYPE (in any form) includes this value, compared without case.
    bool aType(const char* type) const;
};

struct ErreurFichier {
    QString raison;  // French
    int ligne = 0;
};

// The longest content line read, unfolded: past it a line is skipped (no
// field of ours holds that much, and a longer one is an attachment or an
// attack), which keeps every later step linear.
inline constexpr qsizetype LONGUEUR_MAX_LIGNE = 1024 * 1024;

// Splits and unfolds; a vCard 2.1 quoted-printable value continues over a
// line ending with "=". A line with no name or no colon, or past the longest
// line, fails the reading; when "ignorees" is given it is skipped instead and
// noted there with its number and why. "avecBrut" keeps each whole line
// too (for a reader that hands the lines on).
std::vector<LigneContenu> fctLignesContenu(const QByteArray& contenu, std::optional<ErreurFichier>& erreur,
                                           std::vector<ErreurFichier>* ignorees = nullptr, bool avecBrut = false);

// Checks the bytes before any reading: empty, binary, or not valid UTF-8
// (when it must be). The line number of the first fault is given.
std::optional<ErreurFichier> fctVerifierOctets(const QByteArray& contenu, bool utf8Exige);

// The text escapes of iCalendar and vCard 3.0/4.0: \n \, \; \\.
QString fctDesechapper(const QString& texte);
QString fctEchapper(const QString& texte);
// A structured value cut at the separators that are not escaped.
QStringList fctDecouper(const QString& brut, QChar separateur);
// Folds a content line at 75 octets, never inside a UTF-8 sequence, CRLF ended.
void fctAjouterLigne(QByteArray& sortie, const QString& ligne);

QString fctMessageRefus(const QString& nomFichier, const ErreurFichier& e);

} // namespace echange
