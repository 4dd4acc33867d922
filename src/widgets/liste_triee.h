#pragma once

#include <QCollator>
#include <QListWidget>

namespace platform {

// French alphabetical order without regard to case, shared by the sorted
// lists; made on first use (it loads the collation tables).
const QCollator& ordreAlphabetique();

// A sorted list box: items stay in French alphabetical order without regard
// to case, so " Aucun contact" (leading space) stays first. The list index
// of the selection is -1 when nothing is selected.
class ListeTriee : public QListWidget {
    Q_OBJECT
public:
    explicit ListeTriee(QWidget* parent = nullptr);

    void ajouter(const QString& texte);
    // Replaces the items by these texts, sorted once; equal texts keep their
    // given order. Each item may carry a number (donnee) that names what it
    // stands for, since two items may read the same.
    void remplir(QStringList textes, const QList<int>& donnees = {});
    void vider();
    int listIndex() const;
    void setListIndex(int index);
    QString element(int index) const;
    // The number carried by an item; 0 for none.
    int donnee(int index) const;
    int nombre() const { return count(); }

signals:
    void mouseDown(Qt::MouseButton bouton);

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

} // namespace platform
