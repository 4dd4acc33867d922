#pragma once

#include <QDate>
#include <QObject>

// What the main window shows and what is selected in it, held apart from
// the widgets that show it: the calendar shows the day, the menu strip the
// panel, the row arrows the hour, the planning's focus the cell, the
// contacts list's line the contact. Commands read the selection here
// instead of reading it back from a widget, and listen to change() for
// their enabled state.

// An appointment chosen in the window: its slot, and the day of the
// occurrence chosen, since a repeating series is one slot on many days.
struct Selection {
    int slot = 0;  // 0: no appointment
    QDate date;
    bool operator==(const Selection&) const = default;
};

// The main panels, as the menu strip numbers them.
inline constexpr int PANNEAU_AUCUN = 0;
inline constexpr int PANNEAU_CONTACTS = 1;
inline constexpr int PANNEAU_AGENDA = 2;
inline constexpr int PANNEAU_PLANNING = 3;

class Navigation : public QObject {
    Q_OBJECT
public:
    QDate jour() const { return jour_; }
    int panneau() const { return panneau_; }
    int heure() const { return heure_; }
    Selection selection() const { return selection_; }
    // The planning cell picked: its day's distance from the day shown (-6..6).
    int decalage() const { return decalage_; }
    // The contact on the contacts list's selected line: its slot, 0 for none.
    int contact() const { return contact_; }

    void setJour(const QDate& jour);
    void setPanneau(int panneau);
    void setHeure(int heure);
    void setSelection(const Selection& selection);
    void setDecalage(int decalage);
    void setContact(int slot);
    // The appointment of this slot, on its occurrence of the day shown (a
    // row of the agenda).
    void choisir(int slot);

    // Back to nothing selected (no appointment, cell or contact) and no
    // panel; the day stays the calendar's.
    void remettre();

signals:
    void change();

private:
    // Sets one value; change() only when it really moves.
    template <typename T>
    void changer(T& valeur, const T& nouvelle)
    {
        if (valeur == nouvelle)
            return;
        valeur = nouvelle;
        emit change();
    }

    QDate jour_;
    int panneau_ = PANNEAU_AUCUN;
    int heure_ = 0;
    Selection selection_;
    int decalage_ = 0;
    int contact_ = 0;
};

Navigation& navigation();
