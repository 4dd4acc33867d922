#include "synchro/etat_diaire.h"

#include "persistence/ecritures_annexes.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "store/state.h"

#include <QFileInfo>

namespace synchro {

namespace {

struct EtatOuvert {
    EtatSynchro etat;
    QString chemin;  // the diary it was read from; empty: not read yet
};

EtatOuvert& ouvert()
{
    static EtatOuvert o;
    return o;
}

// The tables were put back to nothing (a test, another diary): so is the state.
const bool remise = subEnregistrerRemise([] { ouvert() = EtatOuvert{}; });

void lire(EtatOuvert& o)
{
    o.etat = EtatSynchro();
    o.chemin = cheminBase();
    if (!QFileInfo::exists(o.chemin))
        return;
    try {
        platform::Base base(o.chemin, platform::Base::Mode::LectureSeule);
        QString erreur;
        o.etat.charger(base, erreur);  // unreadable: empty, and the next run matches items again by UID
    } catch (const platform::ErreurBase&) {
        // Not readable now: the state starts empty, and a new run reads it again.
        o.chemin.clear();
    }
}

} // namespace

EtatSynchro& etatDuDiaire()
{
    static const bool inscrit = [] {
        subAjouterEcritureAnnexe({[] { return ouvert().etat.aDesChangements(); },
                                  [](platform::Base& base) { ouvert().etat.enregistrer(base); },
                                  [] { ouvert().etat.enregistrementValide(); }});
        return true;
    }();
    (void)inscrit;
    (void)remise;
    EtatOuvert& o = ouvert();
    if (o.chemin != cheminBase() && !o.etat.aDesChangements())
        lire(o);
    return o.etat;
}

} // namespace synchro
