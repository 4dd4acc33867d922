#include "widgets/calendrier_mois.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QVBoxLayout>

namespace platform {

CalendrierMois::CalendrierMois(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Calendrier"));
}

void CalendrierMois::setSelectedDate(const QDate& jour)
{
    jour_ = jour;
    if (grille_)
        grille_->setSelectedDate(jour);
}

void CalendrierMois::showEvent(QShowEvent* e)
{
    if (!grille_)
        construireGrille();
    QWidget::showEvent(e);
}

void CalendrierMois::construireGrille()
{
    grille_ = new QCalendarWidget(this);
    grille_->setLocale(QLocale(QLocale::French, QLocale::France));
    grille_->setFirstDayOfWeek(Qt::Monday);
    grille_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grille_->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    QFont f = font();
    f.setPointSizeF(6.5);
    grille_->setFont(f);
    grille_->setSelectedDate(jour_);
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(grille_);
    for (QWidget* w : grille_->findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    const auto choisir = [this](const QDate& jour) {
        jour_ = jour;
        emit dateClick();
    };
    connect(grille_, &QCalendarWidget::clicked, this, choisir);
    connect(grille_, &QCalendarWidget::activated, this, choisir);  // Return on the keyboard
}

bool CalendrierMois::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::MouseMove)
        emit mouseMove();
    return QWidget::eventFilter(objet, e);
}

void CalendrierMois::mouseMoveEvent(QMouseEvent*)
{
    emit mouseMove();
}

} // namespace platform
