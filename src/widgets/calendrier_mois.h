#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QCalendarWidget;

namespace platform {

// The month calendar: holds the selected day and gives its weekday the way
// the program counts them (1 Sunday .. 7 Saturday). The calendar grid itself
// is only built the first time it is shown, which keeps the start quick.
class CalendrierMois : public QWidget {
    Q_OBJECT
public:
    explicit CalendrierMois(QWidget* parent = nullptr);

    QDate selectedDate() const { return jour_; }
    void setSelectedDate(const QDate& jour);
    int dayOfWeek() const { return jour_.dayOfWeek() % 7 + 1; }
    QCalendarWidget* grille() const { return grille_; }

    // The days written in bold (those holding something), asked for the
    // days the grid shows whenever it shows another month or is shown.
    void setJoursMarques(std::function<bool(const QDate&)> marque);
    // The marked days may have changed: the grid reads them again.
    void actualiserMarques();

signals:
    void dateClick();
    void mouseMove();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void construireGrille();
    QDate jour_;
    QCalendarWidget* grille_ = nullptr;
    std::function<bool(const QDate&)> marque_;
};

} // namespace platform
