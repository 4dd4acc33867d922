#pragma once

#include <QCollator>
#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;

namespace platform {

// A text box: one line, or several with a vertical scroll bar; an optional
// length limit and a read-only state.
class ZoneTexte : public QWidget {
    Q_OBJECT
public:
    ZoneTexte(QWidget* parent, bool multiLigne);

    QString texte() const;
    void setTexte(const QString& texte);
    void setMaxLength(int longueur);
    void setReadOnly(bool lectureSeule);
    bool isReadOnly() const;
    QWidget* editeur() const;

private:
    void limiter();
    QLineEdit* ligne_ = nullptr;
    QPlainTextEdit* zone_ = nullptr;
    int maximum_ = 0;
};

// Date and time fields take typed digits from their first part ("1430" gives
// 14:30) however they got the focus: Tab selects the first part, and so does
// the click that brings the focus, instead of leaving the cursor where the
// mouse fell (typing into the minutes did nothing visible). A click into a
// field that already has the focus places the cursor as usual.
//
// A date picker that gives and takes the date text form dd/mm/yyyy.
class SelecteurDate : public QDateEdit {
    Q_OBJECT
public:
    explicit SelecteurDate(QWidget* parent);
    QString texte() const;
    void setTexte(const QString& texte);

protected:
    void focusInEvent(QFocusEvent* evenement) override;
};

// A date picker that may also hold no date: it then shows its text for
// "none" (the earliest date it can hold stands for it). Delete empties it.
class SelecteurDateFacultative : public SelecteurDate {
    Q_OBJECT
public:
    SelecteurDateFacultative(QWidget* parent, const QString& texteAucune);
    // Invalid when it holds none.
    QDate dateChoisie() const;
    void setDateChoisie(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// A time picker that gives hh:mm:ss and takes hh:mm:ss, hh:mm or h:mm:ss;
// its hour and minute can be set on their own.
class SelecteurHeure : public QTimeEdit {
    Q_OBJECT
public:
    explicit SelecteurHeure(QWidget* parent);
    QString texte() const;
    void setTexte(const QString& texte);
    int heure() const { return time().hour(); }
    int minute() const { return time().minute(); }
    void setHeure(int heure);
    void setMinute(int minute);

protected:
    void focusInEvent(QFocusEvent* evenement) override;
};

// A one-line list box (shown as a drop-down): a list index of -1 means no
// selection; a sorted one keeps French alphabetical order without regard to
// case.
class ListeLigne : public QComboBox {
    Q_OBJECT
public:
    ListeLigne(QWidget* parent, bool triee);
    // The item may carry a number (donnee) naming what it stands for.
    void ajouter(const QString& texte, int donnee = 0);
    void vider();
    int donnee(int index) const { return itemData(index).toInt(); }
    int listIndex() const { return currentIndex(); }
    void setListIndex(int index) { setCurrentIndex(index); }
    QString element(int index) const { return itemText(index); }
    int nombre() const { return count(); }

private:
    bool triee_;
};

} // namespace platform
