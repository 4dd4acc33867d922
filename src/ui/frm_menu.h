#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>

// The hidden menu form: the five popup menus and their commands.
class FrmMenu : public QObject {
    Q_OBJECT
public:
    FrmMenu();
    ~FrmMenu() override;

    QMenu* rubSystray;
    QAction *menOuvrirLogiciel, *menMescontact, *menuRendezvous, *menPlanning, *menRechercher, *menSynchronisation, *menSystrayInserer,
        *menSystrayAjouterContact, *menAlerteRV, *menDemarrerwin, *menAproposde, *menVoirsiteweb,
        *menSystrayQuitter;

    QMenu* rubMenu;
    QAction *menVoirRV, *menModifRV, *menSupprimerRV, *menBarre2a, *menAjouterRV, *menRechercherRV, *menSynchronisationRV;

    QMenu* rubMenu2;
    QAction *menVoirRVPlaning, *menAjouterRVPlanning;

    QMenu* rubMenu3;
    QAction *menVoirContact, *menModifContact, *menSupprimerContact, *menAjouterContact, *menEnvoyerMail;

    QMenu* rubMenu3b;
    QAction* menAjouterContact2;

    // Shows a menu at the mouse pointer.
    void afficher(QMenu* menu);

    void subOuvrirAjoutRV(bool depuisPlanning);
    void menVoirRVPlaning_Click();
    void menPanneau_Click(int numero);
    void menOuvrirLogiciel_Click();
    void menSystrayQuitter_Click();

private:
    void connecterCommandes();
};

extern FrmMenu* frmMenu;
