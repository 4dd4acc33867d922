// The database read without changing it, for an export from the command
// line: a read-only connection, so it can run beside the program.
#include "exchange/lecture_base.h"

#include "store/textes.h"
#include "persistence/requetes.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/fichier_ordinaire.h"
#include "store/state.h"

bool fctChargerLectureSeule(QString& raison)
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
        t.valider();
    } catch (const platform::ErreurBase& e) {
        raison = QStringLiteral("Impossible de lire la base de données « %1 » : %2")
                     .arg(cheminBase(), fctRaisonErreur(e.code(), e.message()));
        resetProgramState();
        return false;
    }
    return true;
}
