/*
 * Shows a French month grid, weeks starting on Monday, that is built only the first time the
 * widget is shown. The chosen day lives in jour_ whether or not the grid exists yet, and the grid
 * takes it when it is built. A predicate decides which days are drawn in bold, and it is read
 * again on every show and every change of month. Clicks, Return and mouse moves over any part of
 * the grid come out as this widget's dateClick and mouseMove signals.
 */
#include "widgets/calendrier_mois.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace platform {

CalendrierMois::CalendrierMois(QWidget* parent) : QWidget(parent)
{
    // Moves without a pressed button reach mouseMoveEvent as well.
    setMouseTracking(true);
    setAccessibleName(QStringLiteral("Calendrier"));
}

void CalendrierMois::setSelectedDate(const QDate& jour)
{
    // Kept even before the grid exists: construireGrille hands it to the grid when it builds it.
    jour_ = jour;
    if (grille_)
        grille_->setSelectedDate(jour);
}

void CalendrierMois::showEvent(QShowEvent* e)
{
    if (!grille_)
        construireGrille();
    // Runs on every show, not only the first, so marks changed while the widget was hidden are
    // redrawn.
    actualiserMarques();
    QWidget::showEvent(e);
}

void CalendrierMois::setJoursMarques(std::function<bool(const QDate&)> marque)
{
    marque_ = std::move(marque);
    actualiserMarques();
}

void CalendrierMois::actualiserMarques()
{
    if (!grille_ || !marque_)
        return;
    // The grid shows six weeks around its month: the days before the 1st
    // and after the last are read as well.
    const QDate premier(grille_->yearShown(), grille_->monthShown(), 1);
    const QDate debut = premier.addDays(-7);
    // For March 2024 the range runs from 23 February to 15 April, covering every day six grid rows
    // can show.
    const QDate fin = premier.addMonths(1).addDays(14);
    QTextCharFormat gras;
    gras.setFontWeight(QFont::Bold);
    for (QDate d = debut; d <= fin; d = d.addDays(1)) {
        const bool marque = marque_(d);
        // A format is only written when the wanted boldness differs from the current one, and an
        // unmarked day gets the default format, which clears an earlier bold.
        if (marque != (grille_->dateTextFormat(d).fontWeight() == QFont::Bold))
            grille_->setDateTextFormat(d, marque ? gras : QTextCharFormat());
    }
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
    // Only the children that exist at this point get tracking and the filter.
    for (QWidget* w : grille_->findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    const auto choisir = [this](const QDate& jour) {
        // Set before the signal, so a handler that reads selectedDate sees the new day.
        jour_ = jour;
        emit dateClick();
    };
    connect(grille_, &QCalendarWidget::clicked, this, choisir);
    connect(grille_, &QCalendarWidget::activated, this, choisir);  // Return on the keyboard
    connect(grille_, &QCalendarWidget::currentPageChanged, this, [this] { actualiserMarques(); });
}

bool CalendrierMois::eventFilter(QObject* objet, QEvent* e)
{
    if (e->type() == QEvent::MouseMove)
        emit mouseMove();
    // Mouse moves are only reported and never consumed, so the grid still handles them.
    return QWidget::eventFilter(objet, e);
}

void CalendrierMois::mouseMoveEvent(QMouseEvent*)
{
    emit mouseMove();
}

} // namespace platform
