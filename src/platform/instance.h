#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace platform {

// One running instance per user: a lock file in XDG_RUNTIME_DIR. A lock left
// by a crashed instance is taken over.
class VerrouInstance {
public:
    bool prendre();
    void liberer();
    static QString chemin();

private:
    std::unique_ptr<QLockFile> verrou_;
};

VerrouInstance& verrouInstance();

} // namespace platform
