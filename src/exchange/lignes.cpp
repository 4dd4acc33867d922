/*
 * Reads and writes the line format of vCard and iCalendar files. On reading, physical lines are
 * joined into logical content lines, across folded lines and quoted-printable soft breaks, and
 * each is split into group, upper-cased name, parameters and raw value; raw bytes are checked
 * before any of this. On writing, text is escaped and lines are folded to 75 octets without
 * cutting a UTF-8 character. Every error carries the physical line where its logical line began,
 * and fctMessageRefus turns an error into the French refusal text.
 */
#include "exchange/lignes.h"

#include "exchange/caracteres.h"

#include <QStringDecoder>

namespace echange {

// Names are compared exactly; analyser stores them upper-cased, so callers pass upper-case names.
// Gives the first match, or an empty array when there is none.
QByteArray LigneContenu::parametre(const char* n) const
{
    for (const Parametre& p : parametres)
        if (p.nom == n)
            return p.valeur;
    return {};
}

// Every TYPE parameter's comma-separated values are compared without regard to case. For example,
// TYPE=work,VOICE matches "voice".
bool LigneContenu::aType(const char* type) const
{
    const QByteArray cherche = QByteArray(type).toLower();
    for (const Parametre& p : parametres) {
        if (p.nom != "TYPE")
            continue;
        for (const QByteArray& v : p.valeur.split(','))
            if (v.trimmed().toLower() == cherche)
                return true;
    }
    return false;
}

namespace {

// Only the name part before the first colon is searched, so a value containing the word does not
// count. A line starting with ':' never counts.
bool quotedPrintable(const QByteArray& ligne)
{
    const qsizetype deuxPoints = ligne.indexOf(':');
    return deuxPoints > 0 && ligne.left(deuxPoints).toUpper().contains("QUOTED-PRINTABLE");
}

// Splits at the separator outside double quotes.
QList<QByteArray> couper(const QByteArray& texte, char separateur)
{
    QList<QByteArray> parts;
    QByteArray courant;
    bool guillemets = false;
    // Quote characters are kept in the parts; they only stop splitting. For example, a;b="x;y"
    // gives a and b="x;y".
    for (char c : texte) {
        if (c == '"')
            guillemets = !guillemets;
        else if (c == separateur && !guillemets) {
            parts << courant;
            courant.clear();
            continue;
        }
        courant += c;
    }
    parts << courant;
    return parts;
}

// Gives nothing when no colon lies outside quotes, when the line starts with ':', or when the name
// is empty or holds anything but letters, digits and '-'. For example,
// item1.EMAIL;TYPE=INTERNET:a@b gives group item1, name EMAIL, one TYPE parameter and value a@b.
std::optional<LigneContenu> analyser(const QByteArray& ligne, int numero)
{
    // The name part ends at the first colon outside quotes.
    bool guillemets = false;
    qsizetype fin = -1;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        if (ligne[i] == '"')
            guillemets = !guillemets;
        else if (ligne[i] == ':' && !guillemets) {
            fin = i;
            break;
        }
    }
    if (fin <= 0)
        return std::nullopt;
    LigneContenu l;
    l.numero = numero;
    l.valeur = ligne.mid(fin + 1);
    const QList<QByteArray> parts = couper(ligne.left(fin), ';');
    QByteArray nom = parts.first().trimmed();
    // Only the first dot separates the group.
    if (const qsizetype point = nom.indexOf('.'); point >= 0) {
        l.groupe = nom.left(point);
        nom = nom.mid(point + 1);
    }
    if (nom.isEmpty())
        return std::nullopt;
    for (char c : nom)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return std::nullopt;
    l.nom = nom.toUpper();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray& p = parts[i];
        const qsizetype egal = p.indexOf('=');
        Parametre param;
        // A bare parameter, as in TEL;WORK;VOICE:, is classed by its word. The four encoding words
        // become ENCODING; anything else becomes TYPE.
        if (egal < 0) {
            param.valeur = p.trimmed();
            const QByteArray haut = param.valeur.toUpper();
            param.nom = haut == "QUOTED-PRINTABLE" || haut == "BASE64" || haut == "8BIT" || haut == "7BIT"
                            ? QByteArray("ENCODING")
                            : QByteArray("TYPE");
        } else {
            param.nom = p.left(egal).trimmed().toUpper();
            param.valeur = p.mid(egal + 1).trimmed();
        }
        // Quotes are removed only after splitting, so a quoted value keeps its separators.
        param.valeur.replace('"', QByteArray());
        l.parametres.push_back(param);
    }
    return l;
}

} // namespace

// A physical line ends at LF, and a trailing CR is dropped. Without ignorees, the first overlong
// or unreadable line sets erreur and the result is empty. With ignorees, each such line is
// recorded there and reading goes on.
std::vector<LigneContenu> fctLignesContenu(const QByteArray& contenu, std::optional<ErreurFichier>& erreur,
                                           std::vector<ErreurFichier>* ignorees, bool avecBrut)
{
    std::vector<LigneContenu> lignes;
    QByteArray courante;
    int debut = 0;
    bool tropLongue = false;
    qsizetype longueur = 0;
    // Closes the current logical line. It returns false only for a bad line when ignorees is null,
    // and it drops blank lines without any error.
    auto finir = [&]() -> bool {
        if (tropLongue) {
            ErreurFichier e{QStringLiteral("ligne trop longue (%1 octets)").arg(longueur), debut};
            if (!ignorees) {
                erreur = e;
                return false;
            }
            ignorees->push_back(e);
            return true;
        }
        if (courante.trimmed().isEmpty())
            return true;
        std::optional<LigneContenu> l = analyser(courante, debut);
        if (!l) {
            ErreurFichier e{QStringLiteral("ligne illisible, ni nom ni « : »"), debut};
            if (!ignorees) {
                erreur = e;
                return false;
            }
            ignorees->push_back(e);
            return true;
        }
        if (avecBrut)
            l->brut = std::move(courante);
        lignes.push_back(std::move(*l));
        return true;
    };
    // Each physical line is added once: the quoted-printable mark is read
    // from the line's start only, so a long folded line costs its length.
    auto ajouter = [&](QByteArrayView morceau) {
        // All bytes are counted even past the limit, so the message reports the full size. From
        // then on, pieces are counted but not kept.
        longueur += morceau.size();
        if (longueur > LONGUEUR_MAX_LIGNE) {
            tropLongue = true;
            courante.clear();
            return;
        }
        if (!tropLongue)
            courante += morceau;
    };
    int numero = 0;
    qsizetype pos = 0;
    bool suiteQP = false;
    bool estQP = false;
    while (pos < contenu.size()) {
        qsizetype fin = contenu.indexOf('\n', pos);
        if (fin < 0)
            fin = contenu.size();
        QByteArrayView physique = QByteArrayView(contenu).sliced(pos, fin - pos);
        pos = fin + 1;
        ++numero;
        if (physique.endsWith('\r'))
            physique.chop(1);
        // After a soft break, the previous line's '=' is removed and the next physical line is
        // appended whole, even if it starts with a blank.
        if (suiteQP) {
            courante.chop(1);  // the soft line break's "="
            --longueur;
            ajouter(physique);
        } else if (!physique.isEmpty() && (physique[0] == ' ' || physique[0] == '\t') && (!courante.isEmpty() || tropLongue)) {
            ajouter(physique.sliced(1));
        } else {
            if (!finir())
                return {};
            courante.clear();
            tropLongue = false;
            longueur = 0;
            debut = numero;
            // The mark is looked for in at most the first 4096 bytes, so a huge line is scanned
            // only once, in ajouter.
            estQP = quotedPrintable(physique.first(std::min<qsizetype>(physique.size(), 4096)).toByteArray());
            ajouter(physique);
        }
        suiteQP = estQP && !tropLongue && courante.endsWith('=');
    }
    if (!finir())
        return {};
    return lignes;
}

std::optional<ErreurFichier> fctVerifierOctets(const QByteArray& contenu, bool utf8Exige)
{
    if (contenu.trimmed().isEmpty())
        return ErreurFichier{QStringLiteral("le fichier est vide"), 1};
    if (const qsizetype nul = contenu.indexOf('\0'); nul >= 0)
        return ErreurFichier{QStringLiteral("le fichier contient des données binaires"),
                             static_cast<int>(contenu.left(nul).count('\n')) + 1};
    if (!utf8Exige)
        return std::nullopt;
    int numero = 0;
    qsizetype pos = 0;
    while (pos < contenu.size()) {
        qsizetype fin = contenu.indexOf('\n', pos);
        if (fin < 0)
            fin = contenu.size();
        ++numero;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        (void)utf8.decode(QByteArrayView(contenu).sliced(pos, fin - pos)).operator QString();
        if (utf8.hasError())
            return ErreurFichier{QStringLiteral("texte mal encodé, l'UTF-8 est attendu"), numero};
        pos = fin + 1;
    }
    return std::nullopt;
}

// A backslash followed by n or N gives a newline, and any other escaped character stands for
// itself. A lone backslash at the end is kept.
QString fctDesechapper(const QString& texte)
{
    QString r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c != u'\\' || i + 1 == texte.size()) {
            r += c;
            continue;
        }
        const QChar s = texte[++i];
        if (s == u'n' || s == u'N')
            r += u'\n';
        else
            r += s;  // \, \; \\ and any other escaped character stand for themselves
    }
    return r;
}

// CR, LF and CRLF each become one \n. For example, "a,b" CRLF "c" gives a\,b\nc.
QString fctEchapper(const QString& brut)
{
    // A control character of an old record never goes out: the file must read back.
    const QString texte = fctTexteStockable(brut);
    QString r;
    r.reserve(texte.size() + 8);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte[i];
        if (c == u'\\' || c == u',' || c == u';') {
            r += u'\\';
            r += c;
        } else if (c == u'\r') {
            r += QStringLiteral("\\n");
            if (i + 1 < texte.size() && texte[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            r += QStringLiteral("\\n");
        } else {
            r += c;
        }
    }
    return r;
}

// Escaped pairs are kept whole while scanning and unescaped only per part, so a\;b;c gives "a;b"
// and "c". There is always at least one part.
QStringList fctDecouper(const QString& brut, QChar separateur)
{
    QStringList parts;
    QString courant;
    for (qsizetype i = 0; i < brut.size(); ++i) {
        const QChar c = brut[i];
        if (c == u'\\' && i + 1 < brut.size()) {
            courant += c;
            courant += brut[++i];
        } else if (c == separateur) {
            parts << fctDesechapper(courant);
            courant.clear();
        } else {
            courant += c;
        }
    }
    parts << fctDesechapper(courant);
    return parts;
}

// The first piece is at most 75 octets; later pieces are at most 74 plus the leading space. The
// cut backs off over UTF-8 continuation bytes. For example, 160 ASCII bytes give 75, 74 and 11.
void fctAjouterLigne(QByteArray& sortie, const QString& ligne)
{
    const QByteArray utf8 = ligne.toUtf8();
    qsizetype pos = 0;
    int place = 75;
    while (utf8.size() - pos > place) {
        qsizetype coupe = pos + place;
        while (coupe > pos && (static_cast<unsigned char>(utf8[coupe]) & 0xC0) == 0x80)
            --coupe;  // never inside a character
        sortie += utf8.mid(pos, coupe - pos);
        sortie += "\r\n ";
        pos = coupe;
        place = 74;
    }
    sortie += utf8.mid(pos);
    sortie += "\r\n";
}

QString fctMessageRefus(const QString& nomFichier, const ErreurFichier& e)
{
    return QStringLiteral("Le fichier « %1 » ne peut pas être importé : %2 (ligne %3).\n"
                          "Rien n'a été importé.")
        .arg(nomFichier, e.raison)
        .arg(e.ligne);
}

} // namespace echange
