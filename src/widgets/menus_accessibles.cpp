/*
 * Replaces the accessible interface of the application object with one whose children are the
 * usual top-level windows followed by the popup windows that are open. Children keep that order:
 * window indices first, popups numbered after them. The popup list is gathered afresh on every
 * query, so a menu that opens or closes shows up at once.
 */
#include "widgets/menus_accessibles.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace platform {

namespace {

class ProgrammeAccessible : public QAccessibleApplication {
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(popups().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int fenetres = QAccessibleApplication::childCount();
        if (index < fenetres)
            return QAccessibleApplication::child(index);
        const QList<QWidget*> p = popups();
        // With 2 windows and one open popup, child(2) is the popup and child(3) is null.
        return index - fenetres < p.size() ? QAccessible::queryAccessibleInterface(p[index - fenetres]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* enfant) const override
    {
        const int i = QAccessibleApplication::indexOfChild(enfant);
        // A child already found among the windows, or a null one, needs no popup search.
        if (i >= 0 || !enfant)
            return i;
        const int j = int(popups().indexOf(qobject_cast<QWidget*>(enfant->object())));
        return j < 0 ? -1 : QAccessibleApplication::childCount() + j;
    }

private:
    static QList<QWidget*> popups()
    {
        QList<QWidget*> ouverts;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowType() == Qt::Popup && w->isVisible())
                ouverts << w;
        return ouverts;
    }
};

QAccessibleInterface* fabrique(const QString& classe, QObject* objet)
{
    // Only the application object is served here; returning null for anything else leaves Qt's
    // usual interfaces in place.
    if (objet == qApp && classe == QLatin1String("QApplication"))
        return new ProgrammeAccessible;
    return nullptr;
}

} // namespace

void installerMenusAccessibles()
{
    QAccessible::installFactory(fabrique);
}

} // namespace platform
