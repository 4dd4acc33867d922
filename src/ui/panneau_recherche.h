#pragma once

#include "store/recherche.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;

// The search over the main window: a field named "Rechercher" and the list
// of what it finds, redrawn as the user types and when the tables change.
// Return or a double click asks for a result to be opened (ouvrir), Escape
// closes. It only shows; what opening a result does is wired from app/.
class PanneauRecherche : public QWidget {
    Q_OBJECT
public:
    explicit PanneauRecherche(QWidget* parent);

    // Shows the panel in front, the field's text selected and focused.
    void montrer();
    void fermer();
    // Runs the field's search again and redraws the list.
    void actualiser();

    QLineEdit* champ() const { return champ_; }
    QListWidget* liste() const { return liste_; }
    // The matches the list shows, in its order.
    const std::vector<Trouvaille>& trouvailles() const { return trouvailles_; }

    // The rows the list shows at most; the count says how many there are.
    static constexpr std::size_t LIMITE = 100;

signals:
    void ouvrir(const Trouvaille& trouvaille);
    void ferme();

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void ouvrirLigne(int ligne);

    QLabel* titre_;
    QLineEdit* champ_;
    QLabel* compte_;
    QListWidget* liste_;
    std::vector<Trouvaille> trouvailles_;
    RechercheProgressive recherche_;
};

// The main window's search panel, made on first use; nullptr before.
PanneauRecherche* panneauRecherche();
PanneauRecherche* creerPanneauRecherche(QWidget* fenetre);
