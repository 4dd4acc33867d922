/*
 * Runs the synchronisation account dialog. The constructor builds every control, lays them out in
 * one grid plus a bottom row, and ends with remplir(std::nullopt) so the dialog starts empty. Four
 * flags (testValide_, testEnCours_, compteEnregistre_, synchroEnCours_) and the two combo choices
 * decide, in actualiserBoutons, which buttons are enabled; remplir, setCompteEnregistre, the test
 * methods, montrerSynchroEnCours and saisieModifiee call it after changing them. A test goes
 * montrerTestEnCours, then montrerDecouverte or montrerEchecTest. Typing in any account field
 * voids the last test. Because the wrapped labels change height, ajuster resizes the window and
 * keeps its bottom edge in place.
 */
#include "ui/panneau_synchro.h"

#include "ui/couleurs_panneaux.h"
#include "widgets/controles.h"
#include "widgets/palette.h"

#include <QComboBox>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::police;

namespace {

// A wrapping plain-text label, created hidden; callers show it once there is something to say.
// Plain text keeps any markup in a server message from being rendered. The default size is 8.5;
// the fingerprint line uses 8.
QLabel* ligneTexte(QWidget* parent, qreal taille = 8.5)
{
    auto* l = new QLabel(parent);
    l->setFont(police(QStringLiteral("Verdana"), taille));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    // A fingerprint or a message can be copied; Tab goes from control to
    // control, not through the texts (a screen reader reads them all).
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only dernier_ is shown at once (see the constructor); the others wait for montrer… calls.
    l->hide();
    return l;
}

QLabel* intertitre(QWidget* parent, const QString& texte)
{
    auto* l = new QLabel(texte, parent);
    l->setFont(police(QStringLiteral("Verdana"), 8.5, true));
    platform::colorer(l, QPalette::WindowText, couleurs::TITRE);
    return l;
}

QLineEdit* champ(QWidget* parent, const QString& nom, const QString& description)
{
    auto* c = new QLineEdit(parent);
    c->setFont(police(QStringLiteral("Verdana"), 9));
    c->setAccessibleName(nom);
    c->setAccessibleDescription(description);
    return c;
}

QPushButton* bouton(QWidget* parent, const QString& texte, const QString& description)
{
    auto* b = new QPushButton(texte, parent);
    b->setFont(police(QStringLiteral("Verdana"), 8.5));
    b->setAccessibleName(texte);
    b->setAccessibleDescription(description);
    // With autoDefault off, the dialog does not make the focused button the default for Return;
    // Return in the fields is wired to Tester instead (see the constructor).
    b->setAutoDefault(false);
    return b;
}

QComboBox* choix(QWidget* parent, const QString& nom, const QString& description)
{
    auto* c = new QComboBox(parent);
    c->setFont(police(QStringLiteral("Verdana"), 9));
    c->setAccessibleName(nom);
    c->setAccessibleDescription(description);
    // The width comes from 18 characters, not from the longest collection name, so long names
    // cannot push past the dialog's fixed 470-pixel width.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(18);
    return c;
}

// The entry that means "no collection". It carries an empty QUrl, which agendaChoisi and
// carnetChoisi turn into std::nullopt.
const QString AUCUN = QStringLiteral("Aucun");

} // namespace

PanneauSynchro::PanneauSynchro(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Synchronisation"));
    setAccessibleName(QStringLiteral("Synchronisation"));
    setAccessibleDescription(QStringLiteral("Le compte du serveur d'agendas et de contacts avec lequel Corvane "
                                            "échange les rendez-vous et les contacts."));
    setPalette(platform::paletteClaire());
    platform::colorer(this, QPalette::Window, couleurs::FOND);
    platform::colorer(this, QPalette::WindowText, couleurs::TEXTE);
    platform::colorer(this, QPalette::Highlight, couleurs::SARCELLE);
    platform::colorer(this, QPalette::HighlightedText, Qt::white);
    // Without auto-fill, the FOND colour set on the palette would not be painted behind the
    // controls.
    setAutoFillBackground(true);

    auto* titre = new QLabel(QStringLiteral("Synchronisation"), this);
    titre->setFont(police(QStringLiteral("Verdana"), 9, true));
    titre->setAutoFillBackground(true);
    platform::colorer(titre, QPalette::Window, couleurs::BANDEAU);
    platform::colorer(titre, QPalette::WindowText, couleurs::TITRE);
    titre->setContentsMargins(10, 4, 10, 4);

    adresse_ = champ(this, QStringLiteral("Adresse du serveur"),
                     QStringLiteral("L'adresse du serveur CalDAV et CardDAV, par exemple https://dav.exemple.org/ ; "
                                    "https:// est ajouté à un simple nom de serveur."));
    adresse_->setPlaceholderText(QStringLiteral("https://dav.exemple.org/"));
    utilisateur_ = champ(this, QStringLiteral("Utilisateur"), QStringLiteral("L'identifiant du compte sur ce serveur."));
    motDePasse_ = champ(this, QStringLiteral("Mot de passe"),
                        QStringLiteral("Le mot de passe du compte ; il est gardé dans le trousseau du bureau, "
                                       "jamais dans un fichier."));
    motDePasse_->setEchoMode(QLineEdit::Password);
    tester_ = bouton(this, QStringLiteral("Tester"),
                     QStringLiteral("Se connecte avec l'adresse, l'utilisateur et le mot de passe saisis et cherche "
                                    "les agendas et les carnets d'adresses du compte."));
    resultatTest_ = ligneTexte(this);
    empreinte_ = ligneTexte(this, 8);
    empreinte_->setAccessibleName(QStringLiteral("Empreinte SHA-256 du certificat"));
    approuver_ = bouton(this, QStringLiteral("Faire confiance à ce certificat"),
                        QStringLiteral("Accepte ce certificat précis pour ce serveur, bien qu'aucune autorité ne "
                                       "l'ait signé. Ne le faites que si l'empreinte est celle de votre serveur."));
    // Stays hidden until montrerCertificat is given a non-empty fingerprint.
    approuver_->hide();
    agenda_ = choix(this, QStringLiteral("Agenda"),
                    QStringLiteral("L'agenda du serveur où vont les rendez-vous ; « Aucun » ne les synchronise pas."));
    carnet_ = choix(this, QStringLiteral("Carnet d'adresses"),
                    QStringLiteral("Le carnet d'adresses du serveur où vont les contacts ; « Aucun » ne les "
                                   "synchronise pas."));
    enregistrer_ = bouton(this, QStringLiteral("Enregistrer"),
                          QStringLiteral("Garde ce compte dans les réglages et son mot de passe dans le trousseau "
                                         "du bureau. Possible après un test réussi."));
    message_ = ligneTexte(this);
    dernier_ = ligneTexte(this);
    dernier_->setAccessibleName(QStringLiteral("Dernier résultat"));
    dernier_->show();
    synchroniser_ = bouton(this, QStringLiteral("Synchroniser maintenant"),
                           QStringLiteral("Échange tout de suite les changements avec le serveur du compte "
                                          "enregistré ; sinon Corvane le fait toutes les 15 minutes et peu après "
                                          "chaque changement."));
    fermer_ = bouton(this, QStringLiteral("Fermer"), QStringLiteral("Ferme cette fenêtre (Échap)."));

    // One grid, so that every field and button lines up under the others.
    auto* grille = new QGridLayout;
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(6);
    grille->setColumnStretch(1, 1);
    // Each helper below adds one row and advances rang, so the order of the calls that follow is
    // the row order. ligne puts a label with its buddy in column 0 and the control in column 1,
    // which is the stretching column. boutonSeul puts a left-aligned button in column 1, and
    // pleineLargeur spans both columns.
    int rang = 0;
    auto ligne = [&](const QString& texte, QWidget* w) {
        auto* etiquette = new QLabel(texte, this);
        etiquette->setFont(police(QStringLiteral("Verdana"), 8.5));
        etiquette->setBuddy(w);
        grille->addWidget(etiquette, rang, 0);
        grille->addWidget(w, rang++, 1);
    };
    auto boutonSeul = [&](QPushButton* b) { grille->addWidget(b, rang++, 1, Qt::AlignLeft); };
    auto pleineLargeur = [&](QWidget* w) { grille->addWidget(w, rang++, 0, 1, 2); };
    ligne(QStringLiteral("Adresse du serveur"), adresse_);
    ligne(QStringLiteral("Utilisateur"), utilisateur_);
    ligne(QStringLiteral("Mot de passe"), motDePasse_);
    boutonSeul(tester_);
    pleineLargeur(resultatTest_);
    pleineLargeur(empreinte_);
    boutonSeul(approuver_);
    ligne(QStringLiteral("Agenda"), agenda_);
    ligne(QStringLiteral("Carnet d'adresses"), carnet_);
    boutonSeul(enregistrer_);
    pleineLargeur(message_);

    auto* separation = new QFrame(this);
    separation->setFrameShape(QFrame::HLine);
    separation->setFrameShadow(QFrame::Plain);
    platform::colorer(separation, QPalette::WindowText, couleurs::BANDEAU.darker(115));
    auto* fin = new QHBoxLayout;
    fin->setSpacing(8);
    fin->addStretch(1);
    fin->addWidget(synchroniser_);
    fin->addWidget(fermer_);

    auto* contenu = new QVBoxLayout;
    contenu->setContentsMargins(12, 4, 12, 0);
    contenu->setSpacing(6);
    contenu->addWidget(intertitre(this, QStringLiteral("Compte")));
    contenu->addLayout(grille);
    contenu->addWidget(separation);
    contenu->addWidget(intertitre(this, QStringLiteral("Dernier résultat")));
    contenu->addWidget(dernier_);
    contenu->addStretch(1);
    contenu->addLayout(fin);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 10);
    disposition->setSpacing(6);
    disposition->addWidget(titre);
    disposition->addLayout(contenu, 1);
    // Only the width is fixed; the height follows the content through ajuster.
    setFixedWidth(470);

    // Reading order for Tab, whatever the order the controls were made in.
    QWidget* ordre[] = {adresse_, utilisateur_, motDePasse_, tester_, approuver_,
                        agenda_, carnet_, enregistrer_, synchroniser_, fermer_};
    // Chains each control to the next in the array, so Tab follows it exactly. approuver_ is
    // passed over while hidden, because hidden widgets take no focus.
    for (std::size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);

    for (QLineEdit* c : {adresse_, utilisateur_, motDePasse_}) {
        // textEdited fires only on the user's typing, not on setText, so remplir filling the
        // fields does not run saisieModifiee.
        connect(c, &QLineEdit::textEdited, this, [this] { saisieModifiee(); });
        // Return in a field tests what is typed.
        connect(c, &QLineEdit::returnPressed, tester_, &QPushButton::click);
    }
    connect(tester_, &QPushButton::clicked, this, [this] { emit tester(); });
    // Sends the fingerprint kept when it was shown, not the label's formatted text.
    connect(approuver_, &QPushButton::clicked, this, [this] { emit approuverCertificat(empreinteMontree_); });
    connect(enregistrer_, &QPushButton::clicked, this, [this] { emit enregistrer(); });
    connect(synchroniser_, &QPushButton::clicked, this, [this] { emit synchroniser(); });
    // reject is also what Escape calls in a QDialog, so Fermer and Escape close the same way.
    connect(fermer_, &QPushButton::clicked, this, &QDialog::reject);
    // Enregistrer needs at least one choice other than "Aucun", so every change of selection
    // re-evaluates the buttons.
    connect(agenda_, &QComboBox::currentIndexChanged, this, [this] { actualiserBoutons(); });
    connect(carnet_, &QComboBox::currentIndexChanged, this, [this] { actualiserBoutons(); });
    remplir(std::nullopt);
}

// Resets the dialog to a saved account, or to nothing. The password field is always cleared; only
// its placeholder tells that the keyring holds one. RemoveUserInfo keeps any user or password
// embedded in the URL out of the address field. Each combo gets only the saved collection plus
// "Aucun"; for example, a saved calendar gives [its name, Aucun] with index 0 selected.
void PanneauSynchro::remplir(const std::optional<CompteAffiche>& compte)
{
    compteEnregistre_ = compte.has_value();
    adresse_->setText(compte ? compte->adresse.toDisplayString(QUrl::RemoveUserInfo) : QString());
    utilisateur_->setText(compte ? compte->utilisateur : QString());
    motDePasse_->clear();
    motDePasse_->setPlaceholderText(compte ? QStringLiteral("gardé dans le trousseau") : QString());
    // Until a test lists the others, the choices are the saved ones.
    QList<CollectionProposee> agendas, carnets;
    if (compte && compte->agenda)
        agendas << *compte->agenda;
    if (compte && compte->carnet)
        carnets << *compte->carnet;
    remplirChoix(agenda_, agendas, agendas.isEmpty() ? QUrl() : agendas.first().url);
    remplirChoix(carnet_, carnets, carnets.isEmpty() ? QUrl() : carnets.first().url);
    // Even a saved account needs a fresh test before Enregistrer is enabled.
    testValide_ = false;
    resultatTest_->hide();
    message_->hide();
    montrerCertificat({});
    actualiserBoutons();
}

// When the flag is cleared, the typed password is kept; only the placeholder goes.
void PanneauSynchro::setCompteEnregistre(bool enregistre)
{
    compteEnregistre_ = enregistre;
    // Kept in the keyring now: the field need not hold it any longer.
    if (enregistre)
        motDePasse_->clear();
    motDePasse_->setPlaceholderText(enregistre ? QStringLiteral("gardé dans le trousseau") : QString());
    actualiserBoutons();
}

// Setting testEnCours_ disables both Tester and Enregistrer until a result arrives. Any old
// fingerprint and message are hidden.
void PanneauSynchro::montrerTestEnCours()
{
    testEnCours_ = true;
    testValide_ = false;
    resultatTest_->setText(QStringLiteral("Recherche des agendas et des carnets d'adresses du compte…"));
    resultatTest_->show();
    message_->hide();
    montrerCertificat({});
    actualiserBoutons();
}

// Fills the combos with what the test found, preselecting the wanted URLs when they are present,
// and writes a summary. For example, 2 calendars, 1 address book and 1 task calendar give
// "Connexion réussie : 2 agendas de rendez-vous, 1 carnet d'adresses. (1 agenda de tâches
// seulement, non proposé.) Choisissez ci-dessous, puis « Enregistrer »."; with 3 task calendars,
// the second %2 makes it "agendas … non proposés". A size of 0 takes the plural form.
void PanneauSynchro::montrerDecouverte(const QList<CollectionProposee>& agendas,
                                       const QList<CollectionProposee>& carnets, int agendasDeTaches,
                                       const QUrl& agendaVoulu, const QUrl& carnetVoulu)
{
    testEnCours_ = false;
    remplirChoix(agenda_, agendas, agendaVoulu);
    remplirChoix(carnet_, carnets, carnetVoulu);
    QString texte;
    if (agendas.isEmpty() && carnets.isEmpty()) {
        texte = QStringLiteral("Connexion réussie, mais ce compte n'a ni agenda de rendez-vous ni carnet d'adresses.");
    } else {
        texte = QStringLiteral("Connexion réussie : %1, %2.")
                    .arg(agendas.size() == 1 ? QStringLiteral("1 agenda de rendez-vous")
                                             : QStringLiteral("%1 agendas de rendez-vous").arg(agendas.size()),
                         carnets.size() == 1
                             ? QStringLiteral("1 carnet d'adresses")
                             : QStringLiteral("%1 carnets d'adresses").arg(carnets.size()));
        if (agendasDeTaches > 0)
            texte += QStringLiteral(" (%1 agenda%2 de tâches seulement, non proposé%2.)")
                         .arg(agendasDeTaches)
                         .arg(agendasDeTaches > 1 ? QStringLiteral("s") : QString());
        texte += QStringLiteral(" Choisissez ci-dessous, puis « Enregistrer ».");
    }
    resultatTest_->setText(texte);
    resultatTest_->show();
    // A connection that found nothing does not count as a valid test, so Enregistrer stays
    // disabled.
    testValide_ = !agendas.isEmpty() || !carnets.isEmpty();
    montrerCertificat({});
    actualiserBoutons();
}

// Unlike montrerDecouverte, this leaves the fingerprint and the trust button as they are.
void PanneauSynchro::montrerEchecTest(const QString& message)
{
    testEnCours_ = false;
    testValide_ = false;
    resultatTest_->setText(message);
    resultatTest_->show();
    actualiserBoutons();
}

void PanneauSynchro::montrerCertificat(const QByteArray& empreinte)
{
    empreinteMontree_ = empreinte;
    if (empreinte.isEmpty()) {
        empreinte_->hide();
        approuver_->hide();
        return;
    }
    // Bytes as colon-separated upper-case hex pairs; for example, the bytes 0xab 0x01 show as
    // "AB:01".
    empreinte_->setText(QStringLiteral("Empreinte SHA-256 du certificat :\n%1").arg(QString::fromLatin1(empreinte.toHex(':').toUpper())));
    empreinte_->show();
    approuver_->show();
    ajuster();
}

void PanneauSynchro::montrerMessage(const QString& texte)
{
    message_->setText(texte);
    // An empty text hides the line instead of leaving a blank row.
    message_->setVisible(!texte.isEmpty());
    ajuster();
}

void PanneauSynchro::montrerSynchroEnCours(bool enCours)
{
    synchroEnCours_ = enCours;
    // Turning the flag off leaves this text alone; montrerDernierResultat replaces it.
    if (enCours)
        dernier_->setText(QStringLiteral("Synchronisation en cours…"));
    actualiserBoutons();
}

void PanneauSynchro::montrerDernierResultat(const QString& texte)
{
    dernier_->setText(texte);
    ajuster();
}

QUrl PanneauSynchro::adresse() const
{
    QString texte = adresse_->text().trimmed();
    if (!texte.isEmpty() && !texte.contains(QStringLiteral("://")))
        texte.prepend(QStringLiteral("https://"));
    return QUrl(texte, QUrl::StrictMode);
}

QString PanneauSynchro::utilisateur() const
{
    return utilisateur_->text().trimmed();
}

QString PanneauSynchro::motDePasse() const
{
    // Not trimmed, unlike the user, so spaces count as part of the password.
    return motDePasse_->text();
}

std::optional<CollectionProposee> PanneauSynchro::agendaChoisi() const
{
    // The URL stored as item data tells a collection from "Aucun"; the name is the combo's display
    // text.
    const QUrl url = agenda_->currentData().toUrl();
    if (url.isEmpty())
        return std::nullopt;
    return CollectionProposee{url, agenda_->currentText()};
}

std::optional<CollectionProposee> PanneauSynchro::carnetChoisi() const
{
    const QUrl url = carnet_->currentData().toUrl();
    if (url.isEmpty())
        return std::nullopt;
    return CollectionProposee{url, carnet_->currentText()};
}

void PanneauSynchro::saisieModifiee()
{
    // What the last test found is no longer about what is typed.
    testValide_ = false;
    montrerCertificat({});
    actualiserBoutons();
}

// The signal blocker keeps clear and addItem from firing currentIndexChanged, and so
// actualiserBoutons, while the list is half built; every caller updates the buttons afterwards.
// "Aucun" is always the last item. If voulu is empty or absent, findData gives -1 and index 0 is
// chosen: the first collection, or "Aucun" when the list is empty.
void PanneauSynchro::remplirChoix(QComboBox* choix, const QList<CollectionProposee>& collections, const QUrl& voulu)
{
    const QSignalBlocker bloque(choix);
    choix->clear();
    for (const CollectionProposee& c : collections)
        choix->addItem(c.nom, c.url);
    choix->addItem(AUCUN, QUrl());
    // The one wanted, else the first found: that is the choice proposed.
    const int i = voulu.isEmpty() ? -1 : choix->findData(voulu);
    choix->setCurrentIndex(i >= 0 ? i : 0);
}

void PanneauSynchro::ajuster()
{
    // The geometry of a window that is not shown is not where it will appear, so there is nothing
    // to keep in place.
    if (!isVisible())
        return;
    const int bas = geometry().bottom();
    adjustSize();
    // bottom() is top + height − 1, so the new top is bas − height + 1. For example, a top of 100
    // and a height of 300 give bas = 399; at a new height of 360 the top becomes 40. The clamp at
    // 0 keeps the title bar from going above the screen.
    move(x(), std::max(0, bas - height() + 1));
}

void PanneauSynchro::actualiserBoutons()
{
    tester_->setEnabled(!testEnCours_);
    const bool unChoix = agendaChoisi() || carnetChoisi();
    // Saving needs a valid test with none running and at least one collection chosen.
    // Synchronising needs a saved account and no run going on.
    enregistrer_->setEnabled(testValide_ && !testEnCours_ && unChoix);
    synchroniser_->setEnabled(compteEnregistre_ && !synchroEnCours_);
    ajuster();
}
