#include "ui/navigation.h"

#include "store/occurrences.h"
#include "store/occurrences_agenda.h"
#include "store/regles.h"
#include "store/state.h"
#include "store/textes.h"

void Navigation::setJour(const QDate& jour)
{
    changer(jour_, jour);
}

void Navigation::setPanneau(int panneau)
{
    changer(panneau_, panneau);
}

void Navigation::setHeure(int heure)
{
    changer(heure_, heure);
}

void Navigation::setSelection(const Selection& selection)
{
    changer(selection_, selection);
}

void Navigation::setDecalage(int decalage)
{
    changer(decalage_, decalage);
}

void Navigation::setContact(int slot)
{
    changer(contact_, slot);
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
