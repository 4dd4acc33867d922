#include "editing/panneaux_rv.h"

void subVoirRV(int)
{
}
