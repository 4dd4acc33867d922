#include "settings/parametres.h"

#include "agenda/vue.h"

void subChargerParametres()
{
    subCreerLignes();
}
