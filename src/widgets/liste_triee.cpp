#include "widgets/liste_triee.h"

#include <QMouseEvent>
#include <algorithm>
#include <vector>

namespace platform {

const QCollator& ordreAlphabetique()
{
    static const QCollator collateur = [] {
        QCollator c(QLocale(QLocale::French));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        c.setIgnorePunctuation(false);
        return c;
    }();
    return collateur;
}

ListeTriee::ListeTriee(QWidget* parent) : QListWidget(parent)
{
    setMouseTracking(true);
    // Every row is one line of the same font: the view need not measure each.
    setUniformItemSizes(true);
}

void ListeTriee::ajouter(const QString& texte)
{
    // Binary search for the place after every item that sorts before or equal.
    int bas = 0, haut = count();
    while (bas < haut) {
        const int milieu = (bas + haut) / 2;
        if (ordreAlphabetique().compare(item(milieu)->text(), texte) <= 0)
            bas = milieu + 1;
        else
            haut = milieu;
    }
    insertItem(bas, texte);
}

void ListeTriee::remplir(QStringList textes, const QList<int>& donnees)
{
    std::vector<std::pair<QCollatorSortKey, int>> cles;
    cles.reserve(textes.size());
    for (int i = 0; i < textes.size(); ++i)
        cles.emplace_back(ordreAlphabetique().sortKey(textes[i]), i);
    std::stable_sort(cles.begin(), cles.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    clear();
    for (const auto& c : cles) {
        auto* element = new QListWidgetItem(textes[c.second]);
        if (c.second < donnees.size())
            element->setData(Qt::UserRole, donnees[c.second]);
        addItem(element);
    }
}

void ListeTriee::vider()
{
    clear();
}

int ListeTriee::listIndex() const
{
    return currentRow();
}

void ListeTriee::setListIndex(int index)
{
    setCurrentRow(index);
}

QString ListeTriee::element(int index) const
{
    const QListWidgetItem* i = item(index);
    return i ? i->text() : QString();
}

int ListeTriee::donnee(int index) const
{
    const QListWidgetItem* i = item(index);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

// A right press leaves the selection alone, so a menu acts on the item
// that was already selected.
void ListeTriee::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton)
        QListWidget::mousePressEvent(e);
    emit mouseDown(e->button());
}

} // namespace platform
