#include "exchange/commandes_echange.h"

#include "exchange/echange.h"
#include "platform/services.h"
#include "ui/frm_menu.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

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
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(r.contenu) != r.contenu.size() || !f.commit()) {
        platform::messageBox(QStringLiteral("Impossible d'écrire « %1 » :\n%2").arg(chemin, f.errorString()),
                             platform::Boutons::OK, platform::Icone::Critique, QStringLiteral("Attention !"));
        return;
    }
    QString texte = fctResumeExport(r, agenda, chemin);
    if (!r.remarques.isEmpty())
        texte += QStringLiteral("\n\n") + r.remarques.mid(0, 10).join(u'\n')
                 + (r.remarques.size() > 10 ? QStringLiteral("\n…") : QString());
    platform::messageBox(texte, platform::Boutons::OK, platform::Icone::Information, TITRE);
}

void subImporter(const QString& chemin)
{
    const ResultatImport r = fctImporterFichier(chemin);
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
