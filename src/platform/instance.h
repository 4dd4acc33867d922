#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// One running instance per user: a lock file in a folder only this user
// can write (XDG_RUNTIME_DIR, or a private folder of our own in the temp
// folder). A lock left by a crashed instance is taken over.
class VerrouInstance {
public:
    // False when our own instance holds the lock. Any other failure (a
    // folder someone else owns or can write, a lock that cannot be made)
    // is said in French and ends the program.
    bool prendre();
    void liberer();
    static QString dossier();
    static QString chemin();

private:
    std::unique_ptr<QLockFile> verrou_;
};

VerrouInstance& verrouInstance();

} // namespace platform
