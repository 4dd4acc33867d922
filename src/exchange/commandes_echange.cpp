#include "exchange/commandes_echange.h"

#include "exchange/echange.h"
#include "exchange/ecriture_export.h"
#include "exchange/import_differe.h"
#include "platform/services.h"
#include "ui/frm_menu.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

const QString FILTRE_AGENDA = QStringLiteral("Agenda iCalendar (*.ics)");
const QString FILTRE_CONTACTS = QStringLiteral("Contacts vCard (*.vcf)");
const QString TITRE = QStringLiteral("Corvane");

QString dialogueQt(const DemandeFichier& d)
{
    QFileDialog dialogue(nullptr, d.titre, QString(), d.filtres);
    dialogue.setAcceptMode(d.enregistrer ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialogue.setFileMode(d.enregistrer ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialogue.setOption(QFileDialog::DontUseNativeDialog);  // its texts follow our French labels
    dialogue.setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
    dialogue.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialogue.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialogue.setLabelText(QFileDialog::Accept, d.enregistrer ? QStringLiteral("Exporter") : QStringLiteral("Importer"));
    dialogue.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return {};
    QString chemin = dialogue.selectedFiles().first();
    // A name typed without its ending takes the one of the chosen type.
    if (d.enregistrer && QFileInfo(chemin).suffix().isEmpty())
        chemin += dialogue.selectedNameFilter() == FILTRE_CONTACTS ? QStringLiteral(".vcf") : QStringLiteral(".ics");
    return chemin;
}

} // namespace

std::function<QString(const DemandeFichier&)>& dialogueFichier()
{
    static std::function<QString(const DemandeFichier&)> f = dialogueQt;
    return f;
}

void subExporter(Quoi quoi)
{
    DemandeFichier d;
    d.enregistrer = true;
    d.titre = quoi == Quoi::Contacts ? QStringLiteral("Exporter les contacts")
              : quoi == Quoi::Agenda ? QStringLiteral("Exporter l'agenda")
                                     : QStringLiteral("Exporter");
    d.filtres = quoi == Quoi::Contacts ? FILTRE_CONTACTS
                : quoi == Quoi::Agenda ? FILTRE_AGENDA
                                       : FILTRE_AGENDA + QStringLiteral(";;") + FILTRE_CONTACTS;
    const QString chemin = dialogueFichier()(d);
    if (chemin.isEmpty())
        return;
    const bool agenda = quoi == Quoi::Agenda
                        || (quoi == Quoi::Choisir && QFileInfo(chemin).suffix().toLower() != QLatin1String("vcf"));
    const ResultatExport r = agenda ? fctExporterAgenda() : fctExporterContacts();
    if (const std::optional<QString> refus = fctEcrireExport(chemin, r.contenu)) {
        platform::messageBox(*refus, platform::Boutons::OK, platform::Icone::Critique, QStringLiteral("Attention !"));
        return;
    }
    QString texte = fctResumeExport(r, agenda, chemin);
    if (!r.remarques.isEmpty())
        texte += QStringLiteral("\n\n") + r.remarques.mid(0, 10).join(u'\n')
                 + (r.remarques.size() > 10 ? QStringLiteral("\n…") : QString());
    platform::messageBox(texte, platform::Boutons::OK, platform::Icone::Information, TITRE);
}

namespace {

// The import under way, if any: a second one waits for its end.
std::atomic<bool>* importEnCours = nullptr;

} // namespace

std::chrono::milliseconds& delaiBarreImport()
{
    static std::chrono::milliseconds delai{1000};
    return delai;
}

void annulerImportEnCours()
{
    if (importEnCours)
        importEnCours->store(true);
}

void subImporter(const QString& chemin)
{
    // The reading runs on a worker thread, so the window keeps drawing and a
    // stop signal is still heard; past a second a bar with "Annuler" shows.
    // The records are added here, on the tables' thread, once it is read.
    auto annule = std::make_shared<std::atomic<bool>>(false);
    auto progression = std::make_shared<std::atomic<int>>(0);
    auto prepare = std::make_shared<ImportPrepare>();
    const QDate aujourdhui = platform::maintenant().date();
    std::atomic<bool>* precedent = importEnCours;
    importEnCours = annule.get();
    QThread* lecteur = QThread::create([=] { *prepare = fctPreparerImport(chemin, aujourdhui, annule.get(), progression.get()); });
    QEventLoop boucle;
    QObject::connect(lecteur, &QThread::finished, &boucle, &QEventLoop::quit);
    // The end of the session stops the reading: what the user typed is saved, the file is not half added.
    QMetaObject::Connection fin = QObject::connect(qApp, &QCoreApplication::aboutToQuit, &boucle, [&] {
        annule->store(true);
        boucle.quit();
    });
    QPointer<QProgressDialog> barre;
    bool parUtilisateur = false;
    QTimer montrer;
    montrer.setSingleShot(true);
    QObject::connect(&montrer, &QTimer::timeout, &boucle, [&] {
        barre = new QProgressDialog(QStringLiteral("Importation de « %1 »…").arg(QFileInfo(chemin).fileName()),
                                    QStringLiteral("Annuler"), 0, 1000);
        barre->setWindowTitle(TITRE);
        barre->setAccessibleName(barre->labelText());
        barre->setAccessibleDescription(QStringLiteral("Lecture du fichier à importer ; « Annuler » l'arrête sans rien ajouter."));
        barre->setMinimumDuration(0);
        barre->setAutoClose(false);
        barre->setAutoReset(false);
        QObject::connect(barre, &QProgressDialog::canceled, &boucle, [&] {
            parUtilisateur = true;
            annule->store(true);
            barre->setLabelText(QStringLiteral("Annulation…"));
        });
        barre->show();
    });
    QTimer suivre;
    QObject::connect(&suivre, &QTimer::timeout, &boucle, [&] {
        if (!barre)
            return;
        // The bar follows the reading of the file; the reading of its records then shows as busy.
        if (progression->load() >= 1000)
            barre->setRange(0, 0);
        else
            barre->setValue(progression->load());
    });
    lecteur->start();
    montrer.start(delaiBarreImport());
    suivre.start(100);
    if (!lecteur->isFinished())
        boucle.exec();
    suivre.stop();
    montrer.stop();
    QObject::disconnect(fin);
    // The loop ends before the reading only when the program is ending (a
    // quit from the tray, a stop signal): the save has run or will run
    // without this file.
    const bool interrompu = !lecteur->isFinished();
    if (interrompu) {
        annule->store(true);
        lecteur->wait();  // the reading looks at "annule" between blocks, events and cards: it ends soon
    }
    delete lecteur;
    delete barre.data();
    importEnCours = precedent;
    // Stopped by the end of the session, not by "Annuler": nothing to say, nothing to add.
    if (interrompu || (annule->load() && !parUtilisateur))
        return;
    const ResultatImport r = fctTerminerImport(*prepare);
    platform::messageBox(r.message, platform::Boutons::OK,
                         r.reussi ? platform::Icone::Information : platform::Icone::Critique,
                         r.reussi ? TITRE : QStringLiteral("Attention !"));
}

void subImporterDialogue()
{
    DemandeFichier d;
    d.titre = QStringLiteral("Importer un agenda ou des contacts");
    d.filtres = QStringLiteral("Agenda ou contacts (*.ics *.vcf *.ical *.vcard);;Tous les fichiers (*)");
    const QString chemin = dialogueFichier()(d);
    if (!chemin.isEmpty())
        subImporter(chemin);
}

void installerMenusEchange(FrmMenu& m)
{
    auto ajouter = [&m](QMenu* menu, QAction* avant, Quoi quoi) {
        QAction* exporter = new QAction(QStringLiteral("Exporter…"), menu);
        QAction* importer = new QAction(QStringLiteral("Importer…"), menu);
        menu->insertAction(avant, exporter);
        menu->insertAction(avant, importer);
        if (avant)
            menu->insertSeparator(avant);
        QObject::connect(exporter, &QAction::triggered, &m, [quoi] { subExporter(quoi); });
        QObject::connect(importer, &QAction::triggered, &m, [] { subImporterDialogue(); });
    };
    // In the tray menu, after the two "add" commands.
    QAction* apres = nullptr;
    const auto actions = m.rubSystray->actions();
    for (qsizetype i = actions.indexOf(m.menSystrayAjouterContact) + 1; i < actions.size(); ++i)
        if (actions[i]->isSeparator()) {
            apres = i + 1 < actions.size() ? actions[i + 1] : nullptr;
            break;
        }
    ajouter(m.rubSystray, apres, Quoi::Choisir);
    for (QMenu* agenda : {m.rubMenu, m.rubMenu2}) {
        agenda->addSeparator();
        ajouter(agenda, nullptr, Quoi::Agenda);
    }
    for (QMenu* contacts : {m.rubMenu3, m.rubMenu3b}) {
        contacts->addSeparator();
        ajouter(contacts, nullptr, Quoi::Contacts);
    }
}
