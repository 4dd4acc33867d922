/*
 * A search panel stacks a title, a one-line field, a result count and a result list, and it is
 * hidden once built. Editing the field, calling montrer(), or a tablesChangees arriving while the
 * panel is visible each re-runs actualiser, which asks recherche_ for at most LIMITE hits dated
 * today and refills the list. Enter or a double click opens a row: the panel closes first,
 * emitting ferme, then emits ouvrir with a copy of the hit. creerPanneauRecherche builds one only
 * while no earlier one is alive.
 */
#include "ui/panneau_recherche.h"

#include "platform/services.h"
#include "store/changements.h"
#include "ui/couleurs_panneaux.h"
#include "widgets/controles.h"
#include "widgets/palette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

using platform::police;

namespace {

// A QPointer goes null when the panel is destroyed. panneauRecherche() then returns null, and
// creerPanneauRecherche builds a fresh panel.
QPointer<PanneauRecherche> instance;

using couleurs::BANDEAU;
using couleurs::FOND;
using couleurs::SARCELLE;
using couleurs::TEXTE;
using couleurs::TITRE;

} // namespace

PanneauRecherche::PanneauRecherche(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Recherche"));
    setPalette(platform::paletteClaire());
    platform::colorer(this, QPalette::Window, FOND);
    platform::colorer(this, QPalette::WindowText, TEXTE);
    platform::colorer(this, QPalette::Highlight, SARCELLE);
    platform::colorer(this, QPalette::HighlightedText, Qt::white);
    setAutoFillBackground(true);

    titre_ = new QLabel(QStringLiteral("Rechercher"), this);
    titre_->setFont(police(QStringLiteral("Verdana"), 9, true));
    titre_->setAutoFillBackground(true);
    platform::colorer(titre_, QPalette::Window, BANDEAU);
    platform::colorer(titre_, QPalette::WindowText, TITRE);
    titre_->setContentsMargins(10, 3, 10, 3);
    champ_ = new QLineEdit(this);
    champ_->setFont(police(QStringLiteral("Verdana"), 9));
    champ_->setAccessibleName(QStringLiteral("Rechercher"));
    champ_->setAccessibleDescription(
        QStringLiteral("Un nom, un titre ou un mot, sans se soucier des accents : la liste des résultats suit la frappe."
                       " Flèche bas pour la parcourir, Entrée pour ouvrir, Échap pour fermer."));
    champ_->setPlaceholderText(QStringLiteral("Nom, titre, ville, note…"));
    champ_->setClearButtonEnabled(true);
    titre_->setBuddy(champ_);
    compte_ = new QLabel(this);
    compte_->setFont(police(QStringLiteral("Verdana"), 8));
    liste_ = new QListWidget(this);
    liste_->setFont(police(QStringLiteral("Verdana"), 8.5));
    liste_->setAccessibleName(QStringLiteral("Résultats"));
    liste_->setAccessibleDescription(QStringLiteral("Entrée ou un double clic ouvre le contact ou le rendez-vous."));
    liste_->setFrameShape(QFrame::Box);
    liste_->setUniformItemSizes(true);
    liste_->setWordWrap(false);
    liste_->setTextElideMode(Qt::ElideRight);
    platform::colorer(liste_, QPalette::Base, Qt::white);
    platform::colorer(liste_, QPalette::Text, TEXTE);

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 8);
    disposition->setSpacing(6);
    disposition->addWidget(titre_);
    auto* contenu = new QVBoxLayout;
    contenu->setContentsMargins(10, 2, 10, 0);
    contenu->setSpacing(4);
    contenu->addWidget(champ_);
    contenu->addWidget(compte_);
    contenu->addWidget(liste_, 1);
    disposition->addLayout(contenu, 1);

    // Both the field and the list pass their keys through eventFilter, which tells them apart by
    // objet.
    champ_->installEventFilter(this);
    liste_->installEventFilter(this);
    connect(champ_, &QLineEdit::textChanged, this, [this] { actualiser(); });
    connect(liste_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { ouvrirLigne(liste_->row(item)); });
    // A record changed while the list is up: it shows the tables as they are.
    connect(&changements(), &Changements::tablesChangees, this, [this] {
        // A hidden panel is not refilled; montrer() refills it when it is shown.
        if (isVisible())
            actualiser();
    });
    hide();
}

void PanneauRecherche::montrer()
{
    show();
    raise();
    // Selecting the old query lets typing replace it. The refill that follows catches any records
    // changed while the panel was hidden.
    champ_->setFocus(Qt::ShortcutFocusReason);
    champ_->selectAll();
    actualiser();
}

void PanneauRecherche::fermer()
{
    if (isHidden())
        return;
    hide();
    emit ferme();
}

// Updates are held during the refill so the list repaints once, and the first row is made current
// so Enter opens it. For the count: blank text shows plain "Résultats", total 0 shows "aucun", a
// total up to LIMITE shows the total, and a larger one shows LIMITE out of the total.
void PanneauRecherche::actualiser()
{
    const QString texte = champ_->text();
    std::size_t total = 0;
    trouvailles_ = recherche_.chercher(texte, platform::maintenant().date(), LIMITE, &total);
    liste_->setUpdatesEnabled(false);
    liste_->clear();
    for (const Trouvaille& t : trouvailles_)
        liste_->addItem(fctLigneTrouvaille(t));
    if (!trouvailles_.empty())
        liste_->setCurrentRow(0);
    liste_->setUpdatesEnabled(true);
    if (texte.trimmed().isEmpty())
        compte_->setText(QStringLiteral("Résultats"));
    else if (total == 0)
        compte_->setText(QStringLiteral("Résultats : aucun"));
    else if (total <= LIMITE)
        compte_->setText(QStringLiteral("Résultats : %1").arg(total));
    else
        compte_->setText(QStringLiteral("Résultats : les %1 premiers sur %2").arg(LIMITE).arg(total));
}

// A row outside the hits is ignored, as when Enter falls back to row 0 on an empty list. The hit
// is copied before fermer(), so nothing ferme's receivers do can change what ouvrir carries.
void PanneauRecherche::ouvrirLigne(int ligne)
{
    if (ligne < 0 || ligne >= static_cast<int>(trouvailles_.size()))
        return;
    const Trouvaille t = trouvailles_[static_cast<std::size_t>(ligne)];
    fermer();
    emit ouvrir(t);
}

// Non-key events go to the base filter, and any modifier other than keypad leaves the key to the
// widget. Down or PageDown moves from the field into the list only when the list has rows. Up on
// the list's first row, or with no row current, goes back to the field. Returning false lets the
// widget handle the key as usual.
bool PanneauRecherche::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objet, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier)
        return false;
    switch (k->key()) {
    case Qt::Key_Escape:
        fermer();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ouvrirLigne(liste_->currentRow() >= 0 ? liste_->currentRow() : 0);
        return true;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (objet == champ_ && liste_->count() > 0) {
            liste_->setFocus(Qt::OtherFocusReason);
            if (liste_->currentRow() < 0)
                liste_->setCurrentRow(0);
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (objet == liste_ && liste_->currentRow() <= 0) {
            champ_->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// This is null before creerPanneauRecherche has run, or after the panel is destroyed.
PanneauRecherche* panneauRecherche()
{
    return instance.data();
}

// fenetre becomes the parent only on a call that creates the panel; later calls ignore it.
PanneauRecherche* creerPanneauRecherche(QWidget* fenetre)
{
    if (!instance)
        instance = new PanneauRecherche(fenetre);
    return instance.data();
}
