// corvane_mkdb PATH: creates an empty Corvane database at PATH.
// Refuses to touch an existing file.
#include "persistence/schema.h"
#include "platform/database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane_mkdb PATH\n");
        return 2;
    }
    const QString chemin = QString::fromLocal8Bit(argv[1]);
    if (QFileInfo::exists(chemin)) {
        std::fprintf(stderr, "corvane_mkdb: %s already exists, left as it is\n", argv[1]);
        return 1;
    }
    try {
        creerBaseVide(chemin);
    } catch (const platform::ErreurBase& e) {
        std::fprintf(stderr, "corvane_mkdb: %s\n", e.what());
        return 1;
    }
    return 0;
}
