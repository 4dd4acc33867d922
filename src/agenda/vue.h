#pragma once

#include "agenda/agenda_jour.h"
#include "agenda/jour_selectionne.h"
#include "agenda/planning.h"

// The views of the main window: the one refresh, and the contacts list.

// Redraws the view in front (contacts, agenda or planning) and the counts.
void subRafraichirVue();
void subRemplirContacts();
