/*
 * Checks that the window's menus carry the export and import commands and that those commands act
 * end to end. A file-dialog hook, installed after the window starts, records each request and
 * answers with `reponseDialogue`. `SetUp` fills a base with one contact (Zola) and one appointment
 * (Dentiste), so exports have something to write and imports can meet a duplicate. Tests trigger
 * the actions found by their text, or call `subImporter` directly, then check the file written,
 * the last message, the contact journal and the redrawn list.
 */
#include "exchange/commandes_echange.h"
#include "widgets/liste_triee.h"
#include "store/journal.h"
#include "support/fenetre.h"
#include "tray/commandes.h"
#include "ui/frm_menu.h"
#include "ui/frm_principal.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

class MenusEchangeTest : public FenetreTest {
protected:
    void SetUp() override
    {
        FenetreTest::SetUp();
        creerBase();
        sql("INSERT INTO contact (Nom, Prenom) VALUES ('Zola', 'Emile')");
        sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre) VALUES ('05/03/2004', '10:00', '11:00', 'Dentiste')");
        demarrer();
        // Every request is kept so a test can check its title and whether it is a save dialog; the
        // preset answer is returned, and an empty one stands for a cancelled dialog.
        dialogueFichier() = [this](const DemandeFichier& d) {
            demandes.push_back(d);
            return reponseDialogue;
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it is reset before the fixture goes; otherwise a
        // later dialog would call into a destroyed object.
        dialogueFichier() = nullptr;
        FenetreTest::TearDown();
    }
    // Matches the visible text exactly, ellipsis included. The first match wins, and null comes
    // back when no action has that text.
    QAction* commande(QMenu* menu, const QString& texte)
    {
        for (QAction* a : menu->actions())
            if (a->text() == texte)
                return a;
        return nullptr;
    }
    std::vector<DemandeFichier> demandes;
    QString reponseDialogue;
};

TEST_F(MenusEchangeTest, EveryMenuOffersExportAndImport)
{
    // The tray menu and the four window menus must each offer both commands.
    for (QMenu* m : {frmMenu->rubSystray, frmMenu->rubMenu, frmMenu->rubMenu2, frmMenu->rubMenu3, frmMenu->rubMenu3b}) {
        EXPECT_NE(commande(m, QStringLiteral("Exporter…")), nullptr) << m->title().toStdString();
        EXPECT_NE(commande(m, QStringLiteral("Importer…")), nullptr) << m->title().toStdString();
    }
    // The tray's commands come before "Alerte évènement", after the adds.
    const auto actions = frmMenu->rubSystray->actions();
    EXPECT_LT(actions.indexOf(frmMenu->menSystrayAjouterContact),
              actions.indexOf(commande(frmMenu->rubSystray, QStringLiteral("Exporter…"))));
    EXPECT_LT(actions.indexOf(commande(frmMenu->rubSystray, QStringLiteral("Importer…"))),
              actions.indexOf(frmMenu->menAlerteRV));
}

TEST_F(MenusEchangeTest, ExportWritesTheChosenFileAndCancelWritesNothing)
{
    reponseDialogue = dossier.filePath(QStringLiteral("contacts.vcf"));
    // The export from `rubMenu3` asks for the contacts file, as the dialog title checked below
    // shows, and writes the one contact as a vCard line.
    commande(frmMenu->rubMenu3, QStringLiteral("Exporter…"))->trigger();
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_TRUE(demandes[0].enregistrer);
    EXPECT_EQ(demandes[0].titre, QStringLiteral("Exporter les contacts"));
    QFile f(reponseDialogue);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("N:Zola;Emile;;;"));
    EXPECT_EQ(messages.back().texte, QStringLiteral("1 contact exporté dans « %1 ».").arg(reponseDialogue));

    // From the tray the name's ending chooses.
    reponseDialogue = dossier.filePath(QStringLiteral("agenda.ics"));
    commande(frmMenu->rubSystray, QStringLiteral("Exporter…"))->trigger();
    QFile a(reponseDialogue);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll().contains("SUMMARY:Dentiste"));

    // A write that fails says why in French, never in Qt's words.
    reponseDialogue = dossier.filePath(QStringLiteral("absent/agenda.ics"));
    commande(frmMenu->rubMenu, QStringLiteral("Exporter…"))->trigger();
    EXPECT_EQ(messages.back().titre, QStringLiteral("Attention !"));
    EXPECT_EQ(messages.back().texte,
              QStringLiteral("Impossible d'écrire « %1 » : le dossier n'existe pas.").arg(reponseDialogue));

    // An empty answer is a cancelled dialog: the count must not move, so nothing is written and
    // nothing is said.
    const auto nbMessages = messages.size();
    reponseDialogue.clear();
    commande(frmMenu->rubMenu, QStringLiteral("Exporter…"))->trigger();
    EXPECT_EQ(messages.size(), nbMessages);
}

TEST_F(MenusEchangeTest, ImportAddsShowsTheSummaryAndRedraws)
{
    const QString chemin = dossier.filePath(QStringLiteral("amis.vcf"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hugo;Victor;;;\r\nFN:Victor Hugo\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Zola;Emile;;;\r\nEND:VCARD\r\n");
    fichier.close();
    subImporter(QString());  // nothing chosen: a clear message, nothing added
    EXPECT_EQ(messages.back().titre, QStringLiteral("Attention !"));
    menPanneau_Click(1);
    reponseDialogue = chemin;
    commande(frmMenu->rubMenu3, QStringLiteral("Importer…"))->trigger();
    // Of the two cards, Zola already exists from `SetUp`. So one is added and one is reported
    // present, the journal counts a single addition, and the list shows two.
    EXPECT_EQ(messages.back().texte, QStringLiteral("1 contact importé, 1 déjà présent, 0 ignoré."));
    EXPECT_EQ(journalContact.ajoute.nb(), 1);
    EXPECT_EQ(f().lstFContact->count(), 2);  // the list redrew
}

TEST_F(MenusEchangeTest, ALongImportShowsABarAndAnnulerAddsNothing)
{
    const QString chemin = dossier.filePath(QStringLiteral("long.vcf"));
    QFile fichier(chemin);
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    // Fifty thousand cards make the read last long enough for the 10 ms timer to fire during it.
    for (int i = 0; i < 50000; ++i)
        fichier.write("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom" + QByteArray::number(i) + ";Jean;;;\r\nEND:VCARD\r\n");
    fichier.close();
    // A zero delay shows the bar at once; the value is put back after the cancelled import.
    delaiBarreImport() = std::chrono::milliseconds(0);
    // While the file is read, the window's loop runs: the bar is there and takes "Annuler".
    QString texteBarre;
    QTimer cliquer;
    // Polls the top-level widgets for a visible progress dialog, records its label and clicks its
    // "Annuler" button. It then stops, so only one import is cancelled.
    QObject::connect(&cliquer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* barre = qobject_cast<QProgressDialog*>(w); barre && barre->isVisible()) {
                texteBarre = barre->labelText();
                for (QPushButton* b : barre->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("Annuler"))
                        b->click();
                cliquer.stop();
            }
    });
    cliquer.start(10);
    subImporter(chemin);
    delaiBarreImport() = std::chrono::milliseconds(1000);
    EXPECT_EQ(texteBarre, QStringLiteral("Importation de « long.vcf »…"));
    EXPECT_EQ(messages.back().texte, QStringLiteral("Importation de « long.vcf » annulée : rien n'a été importé."));
    EXPECT_EQ(journalContact.ajoute.nb(), 0);

    // Not cancelled, the same reading adds its records.
    subImporter(chemin);
    // The names run from `Nom0` to `Nom49999`, none equal to Zola, so every card is added; the
    // last message is printed on failure.
    EXPECT_EQ(journalContact.ajoute.nb(), 50000) << messages.back().texte.toStdString();
}

} // namespace
