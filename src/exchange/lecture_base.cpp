// The database read without changing it, for an export from the command
// line: a read-only connection, so it can run beside the program.
#include "exchange/lecture_base.h"

#include "store/textes.h"
#include "persistence/identites.h"
#include "persistence/requetes.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/fichier_ordinaire.h"
#include "store/horaires.h"
#include "store/index_recherche.h"
#include "store/state.h"

#include <unordered_map>
#include <variant>

namespace {

// Empties the tables, then runs lire(base) on a read-only connection in one
// read transaction. False, with a French reason and empty tables, when the
// file cannot be read.
template <typename Lire>
bool lireBase(QString& raison, Lire&& lire)
{
    resetProgramState();
    raison = platform::raisonPasUnFichierOrdinaire(cheminBase());
    if (!raison.isEmpty())
        return false;  // a pipe would block the read-only open
    if (!fctBaseExiste()) {
        raison = QStringLiteral("La base de données « %1 » est introuvable.").arg(cheminBase());
        return false;
    }
    try {
        platform::Base base(cheminBase(), platform::Base::Mode::LectureSeule);
        base.delaiOccupation(3000);
        platform::Transaction t(base);
        lire(base);
        t.valider();
    } catch (const platform::ErreurBase& e) {
        raison = QStringLiteral("Impossible de lire la base de données « %1 » : %2")
                     .arg(cheminBase(), fctRaisonErreur(e.code(), e.message()));
        resetProgramState();
        return false;
    }
    return true;
}

} // namespace

bool fctChargerLectureSeule(QString& raison)
{
    return lireBase(raison, [](platform::Base& base) {
        platform::Requete c = base.preparer(sqlLecture(TABLE_CONTACT).constData());
        qint64 cle = 0;
        while (c.suivante())
            if (ligneChargeable<TABLE_CONTACT>(c, cle))
                lireFiche<TABLE_CONTACT>(c, cle, tabContact[++dernierContact]);
        platform::Requete r = base.preparer(sqlLecture(TABLE_RENDEZVOUS).constData());
        while (r.suivante()) {
            if (!ligneChargeable<TABLE_RENDEZVOUS>(r, cle))
                continue;
            Rendezvous& rv = tabRendezvous[++dernierRendezvous];
            lireFiche<TABLE_RENDEZVOUS>(r, cle, rv);
            rv.Titre = fctCouperTitre(rv.Titre);
        }
        // Each record's own UID, as the running program exports it, and how
        // each appointment repeats.
        if (fctExaminerCompagnes(base).toutesPresentes)
            subLireIdentites(base);
        relireHoraires();
    });
}

namespace {

// Where a field's column is in the rows sqlLecture() reads: after the key,
// in the column list's order.
template <typename Fiche, typename Texte>
constexpr int colonne(const TableBase<Fiche>& table, Texte Fiche::*champ)
{
    for (std::size_t i = 0; i < table.colonnes.size(); ++i)
        if (const auto* c = std::get_if<Texte Fiche::*>(&table.colonnes[i].champ); c && *c == champ)
            return static_cast<int>(i) + 1;
    return -1;
}

} // namespace

bool fctChargerPourRecherche(QString& raison)
{
    const auto cc = [](TexteCompact Contact::*champ) { return colonne(TABLE_CONTACT, champ); };
    const auto cr = [](auto Rendezvous::*champ) { return colonne(TABLE_RENDEZVOUS, champ); };
    const int nom = cc(&Contact::Nom), prenom = cc(&Contact::Prenom);
    const int date = cr(&Rendezvous::Date), debut = cr(&Rendezvous::Heure_debut), titre = cr(&Rendezvous::Titre),
              description = cr(&Rendezvous::Description);
    int lienContact = -1;
    for (std::size_t i = 0; i < TABLE_RENDEZVOUS.colonnes.size(); ++i)
        if (const auto* c = std::get_if<qint64 Rendezvous::*>(&TABLE_RENDEZVOUS.colonnes[i].champ);
            c && *c == &Rendezvous::Id_contact)
            lienContact = static_cast<int>(i) + 1;

    std::vector<FicheIndexee> contacts(1);
    std::vector<FicheIndexee> rendezvous(1);
    const bool lu = lireBase(raison, [&](platform::Base& base) {
        // The columns in their list's order, after the key (persistence/colonnes.h).
        platform::Requete c = base.preparer(sqlLecture(TABLE_CONTACT).constData());
        // The columns of the index's entry, in TextesContact's order.
        const int champsFiche[] = {nom, prenom, cc(&Contact::Societe), cc(&Contact::Adresse1),
                                   cc(&Contact::Adresse2), cc(&Contact::CP), cc(&Contact::Ville), cc(&Contact::Pays),
                                   cc(&Contact::Telephone), cc(&Contact::Telecopie), cc(&Contact::Portable),
                                   cc(&Contact::Email), cc(&Contact::Note)};
        std::unordered_map<qint64, int> slotParCle;
        qint64 cle = 0;
        while (c.suivante()) {
            if (!ligneChargeable<TABLE_CONTACT>(c, cle))
                continue;
            Contact& contact = tabContact[++dernierContact];
            contact.Id_contact = cle;
            contact.Nom = TexteCompact::depuisUtf8(c.texteUtf8(nom));
            contact.Prenom = TexteCompact::depuisUtf8(c.texteUtf8(prenom));
            slotParCle.try_emplace(cle, dernierContact);
            const auto u = [&](int i) { return c.texteUtf8(champsFiche[i]); };
            contacts.push_back(fctFicheContact(TextesContact{u(0), u(1), u(2), u(3), u(4), u(5), u(6), u(7), u(8),
                                                             u(9), u(10), u(11), u(12)}));
        }
        platform::Requete r = base.preparer(sqlLecture(TABLE_RENDEZVOUS).constData());
        while (r.suivante()) {
            if (!ligneChargeable<TABLE_RENDEZVOUS>(r, cle))
                continue;
            Rendezvous& rv = tabRendezvous[++dernierRendezvous];
            rv.Id_rendezvous = cle;
            rv.Date = r.texte(date);
            rv.Heure_debut = r.texte(debut);
            rv.Titre = fctCouperTitre(r.texte(titre));
            qint64 lien = 0;
            if (!r.estVide(lienContact) && r.entier(lienContact, lien))
                rv.Id_contact = lien;
            const auto trouve = lien != 0 ? slotParCle.find(lien) : slotParCle.end();
            rendezvous.push_back(
                fctFicheRendezvous(rv, trouve != slotParCle.end() ? trouve->second : 0, r.texteUtf8(description)));
        }
        // How each appointment repeats, so a series is found on its next
        // occurrence, as in the window.
        if (fctExaminerCompagnes(base).toutesPresentes)
            subLireHoraires(base);
        relireHoraires();
    });
    if (lu)
        indexRecherche().remplacer(std::move(contacts), std::move(rendezvous));
    return lu;
}
