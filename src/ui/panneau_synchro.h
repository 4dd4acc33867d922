#pragma once

#include <QDialog>
#include <QList>
#include <QUrl>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A calendar or an address book the panel offers.
struct CollectionProposee {
    QUrl url;
    QString nom;
};

// The saved account as the panel shows it (never its password).
struct CompteAffiche {
    QUrl adresse;
    QString utilisateur;
    std::optional<CollectionProposee> agenda;
    std::optional<CollectionProposee> carnet;
};

// The synchronisation account in a window of its own beside the main one:
// the server's address, the user, the password, "Tester" (looking for the
// account's calendars and address books with what is typed), the calendar
// and the address book to synchronise, "Enregistrer", "Synchroniser
// maintenant" and the last result with its time. A certificate no authority
// signs shows its SHA-256 fingerprint and an offer to trust it.
// It only shows and says what the user asked (its signals); the network,
// the keyring and the settings are handled from app/, which alone knows the
// engine's types.
class PanneauSynchro : public QDialog {
    Q_OBJECT
public:
    explicit PanneauSynchro(QWidget* parent = nullptr);

    // The saved account (nothing: none yet). The password is never shown:
    // its field stays empty and says that the keyring keeps it.
    void remplir(const std::optional<CompteAffiche>& compte);
    // The account just saved: the runs may be asked for.
    void setCompteEnregistre(bool enregistre);

    // The test: going on, then what it found or why it failed.
    void montrerTestEnCours();
    // agendas: those that take events; agendasDeTaches: how many calendars
    // of tasks only were left out.
    void montrerDecouverte(const QList<CollectionProposee>& agendas, const QList<CollectionProposee>& carnets,
                           int agendasDeTaches, const QUrl& agendaVoulu, const QUrl& carnetVoulu);
    void montrerEchecTest(const QString& message);
    // The certificate the user may trust for this server; empty hides it.
    void montrerCertificat(const QByteArray& empreinte);
    // A line under the account's fields: saved, or why not.
    void montrerMessage(const QString& texte);

    // The runs: one going on (the button waits), or the last one's line.
    void montrerSynchroEnCours(bool enCours);
    void montrerDernierResultat(const QString& texte);

    // What is typed: the address as the engine takes it ("https://" added
    // to a bare server name), the user, the password (empty: the saved one).
    QUrl adresse() const;
    QString utilisateur() const;
    QString motDePasse() const;
    // The calendar and the address book chosen; nothing for "Aucun".
    std::optional<CollectionProposee> agendaChoisi() const;
    std::optional<CollectionProposee> carnetChoisi() const;
    // Whether the typed values are the ones the last test succeeded with.
    bool testValide() const { return testValide_; }

    QLineEdit* champAdresse() const { return adresse_; }
    QLineEdit* champUtilisateur() const { return utilisateur_; }
    QLineEdit* champMotDePasse() const { return motDePasse_; }
    QPushButton* boutonTester() const { return tester_; }
    QLabel* resultatTest() const { return resultatTest_; }
    QLabel* empreinte() const { return empreinte_; }
    QPushButton* boutonApprouver() const { return approuver_; }
    QComboBox* choixAgenda() const { return agenda_; }
    QComboBox* choixCarnet() const { return carnet_; }
    QPushButton* boutonEnregistrer() const { return enregistrer_; }
    QPushButton* boutonSynchroniser() const { return synchroniser_; }
    QLabel* dernierResultat() const { return dernier_; }

signals:
    void tester();
    void enregistrer();
    void synchroniser();
    void approuverCertificat(const QByteArray& empreinte);

private:
    void saisieModifiee();
    void remplirChoix(QComboBox* choix, const QList<CollectionProposee>& collections, const QUrl& voulu);
    void actualiserBoutons();
    // The texts wrap: the window takes the height they need, its bottom
    // edge staying where it was.
    void ajuster();

    QLineEdit* adresse_;
    QLineEdit* utilisateur_;
    QLineEdit* motDePasse_;
    QPushButton* tester_;
    QLabel* resultatTest_;
    QLabel* empreinte_;
    QPushButton* approuver_;
    QComboBox* agenda_;
    QComboBox* carnet_;
    QPushButton* enregistrer_;
    QLabel* message_;
    QLabel* dernier_;
    QPushButton* synchroniser_;
    QPushButton* fermer_;
    QByteArray empreinteMontree_;
    bool testValide_ = false;
    bool testEnCours_ = false;
    bool compteEnregistre_ = false;
    bool synchroEnCours_ = false;
};
