#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>

// The hidden menu form: the five popup menus and their actions. What the
// actions do is wired from app/ (installerActions).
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
    // menAjouterRV is the tray's menSystrayInserer: one action in both menus.
    QAction *menVoirRV, *menModifRV, *menSupprimerRV, *menBarre2a, *menAjouterRV, *menRechercherRV, *menSynchronisationRV;

    QMenu* rubMenu2;
    QAction *menVoirRVPlaning, *menAjouterRVPlanning;

    QMenu* rubMenu3;
    QAction *menVoirContact, *menModifContact, *menSupprimerContact, *menAjouterContact, *menEnvoyerMail;

    QMenu* rubMenu3b;
    QAction* menAjouterContact2;

    // Shows a menu at the mouse pointer.
    void afficher(QMenu* menu);
};

extern FrmMenu* frmMenu;

// The agenda menu before it shows: the items on an appointment only when
// one is selected (navigation().selection()); "Ajouter un rendez-vous" always.
void subMenuRendezvous();
