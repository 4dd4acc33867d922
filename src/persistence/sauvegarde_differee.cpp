#include "persistence/sauvegarde_differee.h"

#include "persistence/ecriture_journaux.h"
#include "persistence/emplacement.h"
#include "platform/database.h"
#include "store/state.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <sqlite3.h>

#include <memory>
#include <thread>

using platform::Base;
using platform::ErreurBase;

namespace {

// The save whose commit runs. Only this thread touches it, except the
// connection and the outcome, which the commit's thread has until it ends.
struct EnCours {
    std::unique_ptr<Base> base;
    RetourBilan retour;
    std::thread fil;
    int code = 0;  // the commit's error, 0 once committed
    QString message;
    std::function<void(const ResultatTransfert&)> quandFinie;
    quint64 numero = 0;
    // An end of the program that does not wait (a fatal end) still lets the
    // commit finish rather than abort beneath it.
    ~EnCours()
    {
        if (fil.joinable())
            fil.join();
    }
};

std::unique_ptr<EnCours>& enCours()
{
    static std::unique_ptr<EnCours> e;
    return e;
}

quint64 dernierNumero = 0;

// Joins the commit's thread and takes its outcome; a failed commit gives
// the records and journals back.
ResultatTransfert recueillir(EnCours& e)
{
    e.fil.join();
    e.base.reset();  // closed here: a failed commit was rolled back on its thread
    if (e.code == 0)
        return {};
    subReprendreBilan(std::move(e.retour));
    return {false, fctRaisonErreur(e.code, e.message)};
}

void valider(EnCours* e)
{
    try {
        e->base->executer("COMMIT");
    } catch (const ErreurBase& erreur) {
        e->code = erreur.code();
        e->message = QString::fromUtf8(erreur.what());
        // A commit refused while busy leaves the transaction open.
        sqlite3_exec(e->base->brut(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

[[maybe_unused]] const bool remiseEnregistree = subEnregistrerRemise([] { subAttendreSauvegarde(); });

} // namespace

bool fctSauvegardeEnCours()
{
    return enCours() != nullptr;
}

ResultatTransfert subAttendreSauvegarde()
{
    std::unique_ptr<EnCours> e = std::move(enCours());
    return e ? recueillir(*e) : ResultatTransfert{};
}

ResultatTransfert subLancerSauvegarde(std::function<void(const ResultatTransfert&)> quandFinie)
{
    if (const ResultatTransfert avant = subAttendreSauvegarde(); !avant.reussi)
        return avant;
    if (journauxVides())
        return {};
    auto e = std::make_unique<EnCours>();
    try {
        e->base = std::make_unique<Base>(fctCheminBase(), Base::Mode::LectureEcriture);
        e->base->delaiOccupation(DELAI_VERROU_MS);
        // Closing the connection rolls back whatever is refused here.
        e->base->executer("BEGIN IMMEDIATE");
        const BilanEcriture bilan = subEcrireJournaux(*e->base);
        e->retour = subAppliquerBilan(bilan);
    } catch (const ErreurBase& erreur) {
        return {false, fctRaisonErreur(erreur.code(), QString::fromUtf8(erreur.what()))};
    } catch (const ConflitSauvegarde& c) {
        return {false, c.raison};
    }
    e->quandFinie = std::move(quandFinie);
    e->numero = ++dernierNumero;
    const quint64 numero = e->numero;
    EnCours* brut = e.get();
    enCours() = std::move(e);
    QCoreApplication* application = QCoreApplication::instance();
    brut->fil = std::thread([brut, numero, application] {
        valider(brut);
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [numero] {
                // Taken already by a save or the quit that waited for it.
                if (!enCours() || enCours()->numero != numero)
                    return;
                std::unique_ptr<EnCours> fini = std::move(enCours());
                const ResultatTransfert r = recueillir(*fini);
                if (fini->quandFinie)
                    fini->quandFinie(r);
            },
            Qt::QueuedConnection);
    });
    if (!application)
        return subAttendreSauvegarde();
    return {};
}
