#pragma once

#include <functional>

namespace platform {
class Base;
}

// What another part of the core keeps in the diary beside the records (the
// synchronisation's state: which version of each record the server holds)
// is written in the records' own save transaction: a crash or a refused save
// leaves both as they were, a committed one both as they are, so the two
// never disagree.
struct EcritureAnnexe {
    std::function<bool()> enAttente;              // something to write
    std::function<void(platform::Base&)> ecrire;  // inside the transaction; throws platform::ErreurBase
    std::function<void()> validee;                // that transaction was committed
};

// Registered once for the run.
void subAjouterEcritureAnnexe(EcritureAnnexe ecriture);

bool fctAnnexesEnAttente();
void subEcrireAnnexes(platform::Base& base);
void subAnnexesValidees();
