#include "ui/navigation.h"

#include "store/occurrences.h"
#include "store/occurrences_agenda.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"

void Navigation::setJour(const QDate& jour)
{
    if (jour == jour_)
        return;
    jour_ = jour;
    emit change();
}

void Navigation::setPanneau(int panneau)
{
    if (panneau == panneau_)
        return;
    panneau_ = panneau;
    emit change();
}

void Navigation::setHeure(int heure)
{
    if (heure == heure_)
        return;
    heure_ = heure;
    emit change();
}

void Navigation::setSelection(const Selection& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    emit change();
}

void Navigation::setDecalage(int decalage)
{
    if (decalage == decalage_)
        return;
    decalage_ = decalage;
    emit change();
}

void Navigation::setContact(int slot)
{
    if (slot == contact_)
        return;
    contact_ = slot;
    emit change();
}

void Navigation::choisir(int slot)
{
    if (slot == 0 || !fctRendezvousVivant(slot)) {
        // Kept as given: each command checks for itself that it is still there.
        setSelection({slot, QDate()});
        return;
    }
    // Its occurrence on the day shown; one shown away from it (a planning
    // cell of another day) is taken on its own first day.
    for (const Occurrence& o : occurrencesDuJour(jour_))
        if (o.slot == slot) {
            setSelection({slot, o.jour});
            return;
        }
    setSelection({slot, fctJourRendezvous(tabRendezvous[slot])});
}

void Navigation::remettre()
{
    panneau_ = PANNEAU_AUCUN;
    heure_ = 0;
    selection_ = {};
    decalage_ = 0;
    contact_ = 0;
    emit change();
}

Navigation& navigation()
{
    static Navigation instance;
    return instance;
}
