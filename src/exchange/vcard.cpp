// vCard: a small strict writer (4.0, or 3.0 for older phones) and a reader
// for 2.1, 3.0 and 4.0 (quoted-printable and charsets of 2.1, groups, TEL
// types, several EMAILs).
#include "exchange/caracteres.h"
#include "exchange/echange.h"
#include "exchange/objets.h"
#include "exchange/lecture.h"
#include "exchange/proprietes_gardees.h"
#include "store/regles.h"
#include "store/state.h"

#include <QStringDecoder>

namespace echange {

QString fctUidPourContact(const Contact& c)
{
    // A record's own UID; a record with none yet (a test's, a file's row
    // read without identities) gets the one the exports have always given:
    // a stored contact keeps its key for good; one not yet saved is known by its name.
    if (!c.identite.Uid.isEmpty())
        return c.identite.Uid;
    return c.Id_contact > 0 ? fctUidDerive("contact", c.Id_contact)
                            : fctUidDeTexte(QStringLiteral("contact/") + c.Nom + u'\n' + c.Prenom);
}

QString uidRendezvous(const Rendezvous& rv)
{
    if (!rv.identite.Uid.isEmpty())
        return rv.identite.Uid;
    return rv.Id_rendezvous > 0 ? fctUidDerive("rendezvous", rv.Id_rendezvous)
                                : fctUidDeTexte(QStringLiteral("rendezvous/") + rv.Date + u'\n' + rv.Heure_debut
                                                + u'\n' + rv.Titre);
}

namespace {

QByteArray decoderQP(const QByteArray& brut)
{
    QByteArray octets;
    for (qsizetype i = 0; i < brut.size(); ++i) {
        if (brut[i] == '=' && i + 2 < brut.size()) {
            bool ok = false;
            const int v = brut.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                octets += static_cast<char>(v);
                i += 2;
                continue;
            }
        }
        octets += brut[i];
    }
    return octets;
}

struct Decodage {
    QString texte;
    bool illisible = false;
};

// Each value on its own: a CHARSET parameter names its encoding; without
// one it must be UTF-8, except in 2.1 where a phone may have written its own
// 8-bit code page (read as Windows-1252, which covers Latin-1).
Decodage decoder(const LigneContenu& l, bool version21)
{
    QByteArray octets = l.valeur;
    if (l.parametre("ENCODING").toUpper() == "QUOTED-PRINTABLE")
        octets = decoderQP(l.valeur);
    const QByteArray charset = l.parametre("CHARSET");
    Decodage r;
    QStringDecoder d(charset.isEmpty() ? "UTF-8" : charset.constData(), QStringDecoder::Flag::Stateless);
    if (!d.isValid())
        return {{}, true};
    r.texte = d.decode(octets);
    r.illisible = d.hasError();
    if (r.illisible && charset.isEmpty() && version21) {
        QStringDecoder ansi("windows-1252");
        r.texte = ansi.decode(octets);
        r.illisible = false;
    }
    return r;
}

void ajouterNote(Contact& c, const QString& texte)
{
    if (!c.Note.isEmpty())
        c.Note += u'\n';
    c.Note += texte;
}

// Corvane once wrote a card's extra phones and e-mails as the last lines of
// its note, in these words; a file exported then gives them back as lines
// of their own, so its note is the user's again.
const QString AUTRE_TELEPHONE = QStringLiteral("Autre téléphone : ");
const QString AUTRE_EMAIL = QStringLiteral("Autre adresse électronique : ");

QStringList extrairesAnciennesLignes(QString& note)
{
    QStringList lignes = note.split(u'\n');
    QStringList gardees;
    while (!lignes.isEmpty()) {
        const QString& derniere = lignes.constLast();
        if (derniere.startsWith(AUTRE_TELEPHONE))
            gardees.prepend(QStringLiteral("TEL:") + fctEchapper(derniere.mid(AUTRE_TELEPHONE.size()).trimmed()));
        else if (derniere.startsWith(AUTRE_EMAIL))
            gardees.prepend(QStringLiteral("EMAIL:") + fctEchapper(derniere.mid(AUTRE_EMAIL.size()).trimmed()));
        else
            break;
        lignes.removeLast();
    }
    if (!gardees.isEmpty())
        note = lignes.join(u'\n');
    return gardees;
}

} // namespace

std::optional<ErreurFichier> fctLireVCard(const QByteArray& contenu, LectureVCard& lecture,
                                          const std::atomic<bool>* annule)
{
    int profondeur = 0;
    int debutFiche = 0;
    QByteArray version;
    Lu<Contact> lu;
    QString nomComplet;
    QStringList gardees;  // what no shown field holds, kept with the record
    bool organisation = false;
    const auto ignorer = [&](const QString& raison, int ligne) { lecture.lignesIgnorees.push_back({raison, ligne}); };
    // A line kept as it came, but never with a control character in it.
    const auto garder = [&](const LigneContenu& l) { gardees << fctTexteStockable(fctLigneBrute(l)); };
    // An extra phone or e-mail is kept as its own line, decoded: its types
    // stay, a 2.1 encoding does not (the export writes UTF-8).
    const auto garderDecodee = [&](const LigneContenu& l, const QString& texte) {
        LigneContenu decodee = l;
        std::erase_if(decodee.parametres, [](const Parametre& p) { return p.nom == "ENCODING" || p.nom == "CHARSET"; });
        decodee.valeur = texte.toUtf8();
        garder(decodee);
    };
    const auto traiter = [&](const LigneContenu& l) -> std::optional<ErreurFichier> {
        const QByteArray valeurHaut = l.valeur.trimmed().toUpper();
        if (l.nom == "BEGIN" && valeurHaut == "VCARD") {
            if (++profondeur > 1)
                return std::nullopt;  // an embedded card (2.1 AGENT) is not a contact of ours
            debutFiche = l.numero;
            lu = {};
            version.clear();
            nomComplet.clear();
            gardees.clear();
            organisation = false;
            return std::nullopt;
        }
        if (profondeur == 0) {
            ignorer(QStringLiteral("« %1 » hors d'une fiche vCard").arg(QString::fromUtf8(l.nom.left(40))), l.numero);
            return std::nullopt;
        }
        if (l.nom == "END") {
            if (valeurHaut != "VCARD") {
                ignorer(QStringLiteral("fin de fiche inattendue"), l.numero);
                return std::nullopt;
            }
            if (--profondeur > 0)
                return std::nullopt;
            Contact& c = lu.record;
            if (c.Nom.isEmpty() && c.Prenom.isEmpty() && !nomComplet.isEmpty()) {
                // No N: the formatted name's last word is taken as the name.
                const QString complet = nomComplet.trimmed();
                const qsizetype espace = complet.lastIndexOf(u' ');
                c.Nom = espace < 0 ? complet : complet.mid(espace + 1);
                c.Prenom = espace < 0 ? QString() : complet.left(espace);
            }
            if (c.Nom.isEmpty() && c.Prenom.isEmpty() && !c.Societe.isEmpty())
                c.Nom = c.Societe;
            if (c.Nom.isEmpty() && c.Prenom.isEmpty()) {
                lu.ignore = QStringLiteral("fiche sans nom, ligne %1").arg(debutFiche);
            } else {
                // The address book needs both parts; a missing one shows as "-".
                if (c.Nom.isEmpty())
                    c.Nom = QStringLiteral("-");
                if (c.Prenom.isEmpty())
                    c.Prenom = QStringLiteral("-");
            }
            QString note = c.Note;
            gardees << extrairesAnciennesLignes(note);
            c.Note = note;
            c.identite.Proprietes = gardees.join(QStringLiteral("\r\n"));
            lecture.contacts.push_back(lu);
            return std::nullopt;
        }
        if (profondeur > 1)
            return std::nullopt;
        if (l.nom == "VERSION") {
            version = l.valeur.trimmed();
            if (version != "2.1" && version != "3.0" && version != "4.0")
                return ErreurFichier{QStringLiteral("version de vCard inconnue (%1)")
                                         .arg(fctTexteStockable(QString::fromUtf8(version.left(20)))),
                                     l.numero};
            return std::nullopt;
        }
        const QByteArray encodage = l.parametre("ENCODING").toUpper();
        if (encodage == "B" || encodage == "BASE64" || l.nom == "PHOTO" || l.nom == "LOGO" || l.nom == "SOUND"
            || l.nom == "KEY") {
            garder(l);  // pictures and keys are not shown, but kept
            return std::nullopt;
        }
        Decodage d = decoder(l, version.isEmpty() || version == "2.1");
        if (d.illisible) {
            ignorer(l.parametre("CHARSET").isEmpty()
                        ? QStringLiteral("texte mal encodé, l'UTF-8 est attendu")
                        : QStringLiteral("jeu de caractères inconnu ou texte mal encodé (%1)")
                              .arg(fctTexteStockable(QString::fromLatin1(l.parametre("CHARSET").left(40)))),
                    l.numero);
            return std::nullopt;
        }
        // A NUL or an escape decoded from quoted-printable never reaches a field.
        d.texte = fctTexteStockable(d.texte);
        Contact& c = lu.record;
        if (l.nom == "N") {
            const QStringList n = fctDecouper(d.texte, u';');
            c.Nom = fctTexteStockable(n.value(0));
            c.Prenom = fctTexteStockable(n.value(1));
        } else if (l.nom == "FN") {
            nomComplet = fctTexteStockable(fctDesechapper(d.texte));
        } else if (l.nom == "ORG") {
            if (organisation)
                return std::nullopt;  // the first organisation is kept, as the first address is
            organisation = true;
            c.Societe = fctTexteStockable(fctDecouper(d.texte, u';').value(0));
        } else if (l.nom == "ADR") {
            if (!c.Adresse1.isEmpty() || !c.Ville.isEmpty() || !c.CP.isEmpty()) {
                garder(l);  // the first address is shown, the others kept
                return std::nullopt;
            }
            QStringList a = fctDecouper(d.texte, u';');
            for (QString& partie : a)
                partie = fctTexteStockable(partie);
            c.Adresse1 = a.value(2);
            c.Adresse2 = a.value(1);
            if (c.Adresse2.isEmpty())
                c.Adresse2 = a.value(0);
            c.Ville = a.value(3);
            c.CP = a.value(5);
            c.Pays = a.value(6);
        } else if (l.nom == "TEL") {
            QString numero = fctTexteStockable(fctDesechapper(d.texte)).trimmed();
            if (numero.startsWith(QLatin1String("tel:")))
                numero = numero.mid(4);
            TexteCompact* place = l.aType("fax") ? &c.Telecopie
                             : l.aType("cell") || l.aType("mobile") ? &c.Portable
                                                                    : &c.Telephone;
            if (place->isEmpty())
                *place = numero;
            else
                garderDecodee(l, d.texte);  // the fields show one of each kind
        } else if (l.nom == "EMAIL") {
            const QString adresse = fctTexteStockable(fctDesechapper(d.texte)).trimmed();
            if (c.Email.isEmpty())
                c.Email = adresse;
            else
                garderDecodee(l, d.texte);
        } else if (l.nom == "NOTE") {
            ajouterNote(c, fctTexteStockable(fctDesechapper(d.texte)));
        } else if (l.nom == "UID") {
            lu.uidContact = fctTexteStockable(fctDesechapper(d.texte)).trimmed();
        } else if (!fctProprieteCarteLue(l.nom)) {
            garder(l);
        }
        return std::nullopt;
    };
    // The file is read in slices cut at the start of a card, so the lines of
    // a large address book are never all held at once.
    constexpr qsizetype TRANCHE = 4 * 1024 * 1024;
    qsizetype pos = 0;
    int decalage = 0;  // the lines before the slice
    int lues = 0;
    while (pos < contenu.size()) {
        qsizetype fin = contenu.size();
        if (contenu.size() - pos > TRANCHE)
            if (const qsizetype carte = contenu.indexOf("\nBEGIN:VCARD", pos + TRANCHE); carte >= 0)
                fin = carte + 1;
        const QByteArray tranche = QByteArray::fromRawData(contenu.constData() + pos, fin - pos);
        const size_t avant = lecture.lignesIgnorees.size();
        std::optional<ErreurFichier> erreur;
        std::vector<LigneContenu> lignes = fctLignesContenu(tranche, erreur, &lecture.lignesIgnorees);
        for (size_t i = avant; i < lecture.lignesIgnorees.size(); ++i)
            lecture.lignesIgnorees[i].ligne += decalage;
        if (erreur) {
            erreur->ligne += decalage;
            return erreur;
        }
        for (LigneContenu& l : lignes) {
            if (annule && (++lues & 4095) == 0 && annule->load())
                return std::nullopt;  // the caller sees the cancel and adds nothing
            l.numero += decalage;
            if (auto e = traiter(l))
                return e;
        }
        decalage += static_cast<int>(tranche.count('\n'));
        pos = fin;
    }
    if (profondeur > 0)
        return ErreurFichier{QStringLiteral("fichier tronqué : la fiche commencée n'a pas de fin"), debutFiche};
    if (lecture.contacts.empty())
        return ErreurFichier{QStringLiteral("aucune fiche vCard"), 1};
    return std::nullopt;
}

} // namespace echange

using namespace echange;

QString fctUidContact(int slot)
{
    return fctUidPourContact(tabContact[slot]);
}

namespace {

void ecrireCarte(QByteArray& s, const Contact& c, bool vcard3)
{
    {
        auto ligne = [&](const QString& nom, const QString& valeur) { fctAjouterLigne(s, nom + u':' + valeur); };
        auto siPresent = [&](const QString& nom, const QString& valeur) {
            if (!valeur.isEmpty())
                ligne(nom, fctEchapper(valeur));
        };
        ligne(QStringLiteral("BEGIN"), QStringLiteral("VCARD"));
        ligne(QStringLiteral("VERSION"), vcard3 ? QStringLiteral("3.0") : QStringLiteral("4.0"));
        ligne(QStringLiteral("UID"), fctUidPourContact(c));
        const QString complet = (c.Prenom + u' ' + c.Nom).trimmed();
        ligne(QStringLiteral("FN"), fctEchapper(complet.isEmpty() ? c.Societe.texte() : complet));
        ligne(QStringLiteral("N"), fctEchapper(c.Nom) + u';' + fctEchapper(c.Prenom) + QStringLiteral(";;;"));
        siPresent(QStringLiteral("ORG"), c.Societe);
        if (!(c.Adresse1.isEmpty() && c.Adresse2.isEmpty() && c.CP.isEmpty() && c.Ville.isEmpty() && c.Pays.isEmpty()))
            ligne(vcard3 ? QStringLiteral("ADR;TYPE=WORK") : QStringLiteral("ADR;TYPE=work"),
                  u';' + fctEchapper(c.Adresse2) + u';' + fctEchapper(c.Adresse1) + u';' + fctEchapper(c.Ville)
                      + u';' + u';' + fctEchapper(c.CP) + u';' + fctEchapper(c.Pays));
        siPresent(vcard3 ? QStringLiteral("TEL;TYPE=WORK,VOICE") : QStringLiteral("TEL;TYPE=work,voice"), c.Telephone);
        siPresent(vcard3 ? QStringLiteral("TEL;TYPE=WORK,FAX") : QStringLiteral("TEL;TYPE=work,fax"), c.Telecopie);
        siPresent(vcard3 ? QStringLiteral("TEL;TYPE=CELL") : QStringLiteral("TEL;TYPE=cell"), c.Portable);
        siPresent(vcard3 ? QStringLiteral("EMAIL;TYPE=INTERNET") : QStringLiteral("EMAIL"), c.Email);
        siPresent(QStringLiteral("NOTE"), c.Note);
        fctEcrireProprietesCarte(s, c.identite.Proprietes);
        ligne(QStringLiteral("END"), QStringLiteral("VCARD"));
    }
}

} // namespace

ResultatExport fctExporterContacts(bool vcard3)
{
    ResultatExport r;
    pourChaqueContact([&](int k) {
        ecrireCarte(r.contenu, tabContact[k], vcard3);
        ++r.nombre;
    });
    return r;
}

QByteArray echange::fctObjetCarte(int slot)
{
    QByteArray s;
    ecrireCarte(s, tabContact[slot], false);
    return s;
}
