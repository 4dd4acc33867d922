// The database read without changing it, for an export from the command
// line: a read-only connection, so it can run beside the program.
#include "exchange/lecture_base.h"

#include "store/textes.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/state.h"

#include <limits>

namespace {

template <typename T>
bool entier(const platform::Requete& r, int colonne, T& valeur)
{
    qint64 v = 0;
    if (r.estVide(colonne) || !r.entier(colonne, v) || v < std::numeric_limits<T>::min()
        || v > std::numeric_limits<T>::max())
        return false;
    valeur = static_cast<T>(v);
    return true;
}

} // namespace

bool fctChargerLectureSeule(QString& raison)
{
    resetProgramState();
    if (!fctBaseExiste()) {
        raison = QStringLiteral("La base de données « %1 » est introuvable.").arg(cheminBase());
        return false;
    }
    try {
        platform::Base base(cheminBase(), platform::Base::Mode::LectureSeule);
        base.delaiOccupation(3000);
        platform::Transaction t(base);
        platform::Requete c = base.preparer(
            "SELECT Id_contact, Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
            " Telecopie, Societe, Portable, Email, Note FROM contact ORDER BY rowid");
        while (c.suivante()) {
            Contact k;
            if (!entier(c, 0, k.Id_contact) || k.Id_contact <= 0)
                continue;
            QString* champs[] = {&k.Nom, &k.Prenom, &k.Adresse1, &k.Adresse2, &k.CP, &k.Ville, &k.Pays,
                                 &k.Telephone, &k.Telecopie, &k.Societe, &k.Portable, &k.Email, &k.Note};
            for (int i = 0; i < 13; ++i)
                *champs[i] = c.texte(i + 1);
            tabContact[++dernierContact] = k;
        }
        platform::Requete r = base.preparer(
            "SELECT Id_rendezvous, Date, Heure_debut, Heure_fin, Titre, Description, Priorite,"
            " Id_contact FROM rendezvous ORDER BY rowid");
        while (r.suivante()) {
            Rendezvous rv;
            if (r.estVide(1) || r.estVide(2) || r.estVide(4) || !entier(r, 0, rv.Id_rendezvous)
                || rv.Id_rendezvous <= 0)
                continue;
            rv.Date = r.texte(1);
            rv.Heure_debut = r.texte(2);
            rv.Heure_fin = r.texte(3);
            rv.Titre = fctCouperTitre(r.texte(4));
            rv.Description = r.texte(5);
            if (!entier(r, 6, rv.Priorite))
                rv.Priorite = 0;
            if (!entier(r, 7, rv.Id_contact))
                rv.Id_contact = 0;
            tabRendezvous[++dernierRendezvous] = rv;
        }
        t.valider();
    } catch (const platform::ErreurBase& e) {
        raison = QStringLiteral("Impossible de lire la base de données « %1 » : %2")
                     .arg(cheminBase(), fctRaisonErreur(e.code(), e.message()));
        resetProgramState();
        return false;
    }
    return true;
}
