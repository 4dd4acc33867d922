#include "exchange/ligne_commande.h"

#include "exchange/caracteres.h"
#include "exchange/ecriture_export.h"
#include "exchange/echange.h"
#include "exchange/lecture_base.h"
#include "persistence/emplacement.h"
#include "persistence/reprise.h"
#include "persistence/transfert.h"
#include "platform/canal_instance.h"
#include "platform/instance.h"
#include "platform/options.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "store/state.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// A file's own text (a title, a name) goes into the messages: its control
// characters must not reach the terminal, where an escape sequence would act.
void dire(FILE* flux, const QString& texte)
{
    std::fputs(fctTexteAffichable(texte).toLocal8Bit().constData(), flux);
    std::fputc('\n', flux);
}

bool ecrire(const QString& chemin, const QByteArray& contenu)
{
    if (const std::optional<QString> refus = fctEcrireExport(chemin, contenu)) {
        dire(stderr, *refus);
        return false;
    }
    return true;
}

// Held by a command-line import from its start to its end: another one
// started meanwhile finds it and waits, where a running window would be
// handed the file.
QString cheminVerrouImport()
{
    return platform::VerrouInstance::dossier() + QStringLiteral("/corvane-importation.lock");
}

bool importEnCours()
{
    QLockFile essai(cheminVerrouImport());
    essai.setStaleLockTime(0);
    if (essai.tryLock(0)) {
        essai.unlock();
        return false;
    }
    return essai.error() == QLockFile::LockFailedError;
}

// How long a command-line import waits for another one to end.
constexpr int ATTENTE_IMPORT_MS = 120000;

bool attendreAutreImport()
{
    dire(stderr, QStringLiteral("Une autre importation est en cours : celle-ci attend qu'elle se termine."));
    for (int attendu = 0; attendu < ATTENTE_IMPORT_MS; attendu += 100) {
        if (platform::verrouInstance().prendre())
            return true;
        if (!importEnCours())
            return platform::verrouInstance().prendre();
        QThread::msleep(100);
    }
    return false;
}

int exporter(const QString& chemin, bool agenda, bool vcard3)
{
    QString raison;
    if (!fctChargerLectureSeule(raison)) {
        dire(stderr, raison);
        return 1;
    }
    const ResultatExport r = agenda ? fctExporterAgenda() : fctExporterContacts(vcard3);
    if (!ecrire(chemin, r.contenu))
        return 1;
    for (const QString& remarque : r.remarques)
        dire(stderr, remarque);
    dire(stdout, fctResumeExport(r, agenda, chemin));
    return 0;
}

int importer(const QString& chemin)
{
    bool libre = platform::verrouInstance().prendre();
    if (!libre && importEnCours())
        libre = attendreAutreImport();
    if (!libre) {
        // The running program owns the tables; writing behind its back would
        // lose changes, so the file is handed to it and it imports it itself.
        if (platform::CanalInstance::transmettre({QStringLiteral("--importer"), chemin})) {
            dire(stdout, QStringLiteral("Corvane est déjà lancé : il importe « %1 » et affiche le résumé.")
                             .arg(chemin));
            return 0;
        }
        if (importEnCours() && attendreAutreImport())
            return importer(chemin);
        dire(stderr, QStringLiteral("Corvane est déjà lancé mais ne répond pas : importez « %1 » depuis son"
                                    " menu « Importer… », ou quittez-le puis recommencez.")
                         .arg(chemin));
        return 2;
    }
    QLockFile verrouImport(cheminVerrouImport());
    verrouImport.setStaleLockTime(0);
    verrouImport.tryLock(0);
    // Messages of the load's own ends go to the terminal.
    platform::services().messageBox = [](const platform::DemandeMessage& d) {
        dire(stderr, d.texte);
        return platform::Reponse::OK;
    };
    resetProgramState();
    strAujourdhui = platform::maintenant().date().toString(QStringLiteral("dd/MM/yyyy"));
    subPreparerBase();  // --base NEW --importer F: the diary is made first, as a start would
    subTransfert(false);
    const ResultatImport r = fctImporterFichier(chemin);
    if (!r.reussi) {
        dire(stderr, r.message);
        return 1;
    }
    dire(stdout, r.message);
    const ResultatTransfert sauvegarde = subTransfert(true);
    if (!sauvegarde.reussi) {
        QString raison;
        const QString copie = fctEcrireRecuperation(&raison);
        dire(stderr, QStringLiteral("La base de données a refusé l'enregistrement : %1").arg(sauvegarde.raison));
        dire(stderr, copie.isEmpty() ? QStringLiteral("Même la copie de secours a échoué : %1").arg(raison)
                                     : QStringLiteral("Tout a été gardé dans « %1 ».").arg(copie));
        return 1;
    }
    platform::verrouInstance().liberer();
    return 0;
}

} // namespace

std::optional<int> fctLigneCommandeEchange(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const platform::OptionsLancement o = platform::analyserArguments(arguments);
    if (o.exporterAgenda.isEmpty() && o.exporterContacts.isEmpty() && o.importer.isEmpty())
        return std::nullopt;
    // Past a file-size limit a write must fail and be reported, not end the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    // The same diary a start with this line would open.
    subChoisirBase(!o.base.isEmpty() ? o.base : fctBaseParametres());
    if (!o.importer.isEmpty())
        return importer(o.importer);
    int fin = 0;
    if (!o.exporterAgenda.isEmpty())
        fin = exporter(o.exporterAgenda, true, o.vcard3);
    if (fin == 0 && !o.exporterContacts.isEmpty())
        fin = exporter(o.exporterContacts, false, o.vcard3);
    return fin;
}
