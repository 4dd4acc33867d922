/*
 * Keeps the run's registered extra writes in one list: a save asks whether any has something
 * pending, writes only those inside its own transaction, then tells every registered write that
 * the commit took place.
 */
#include "persistence/ecritures_annexes.h"

#include <vector>

namespace {

std::vector<EcritureAnnexe>& annexes()
{
    static std::vector<EcritureAnnexe> liste;
    return liste;
}

} // namespace

void subAjouterEcritureAnnexe(EcritureAnnexe ecriture)
{
    annexes().push_back(std::move(ecriture));
}

bool fctAnnexesEnAttente()
{
    for (const EcritureAnnexe& a : annexes())
        if (a.enAttente())
            return true;
    return false;
}

void subEcrireAnnexes(platform::Base& base)
{
    for (const EcritureAnnexe& a : annexes())
        if (a.enAttente())
            a.ecrire(base);
}

void subAnnexesValidees()
{
    for (const EcritureAnnexe& a : annexes())
        a.validee();
}
