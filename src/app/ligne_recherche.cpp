#include "app/ligne_recherche.h"

#include "exchange/lecture_base.h"
#include "persistence/emplacement.h"
#include "platform/options.h"
#include "platform/services.h"
#include "settings/parametres.h"
#include "store/recherche.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

std::optional<int> fctLigneCommandeRecherche(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const platform::OptionsLancement o = platform::analyserArguments(arguments);
    if (!o.rechercheDemandee)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Corvane"));
    QCoreApplication::setOrganizationName(QStringLiteral("Corvane"));
    // The same diary a start with this line would open, read without a
    // change and beside a running program.
    subChoisirBase(!o.base.isEmpty() ? o.base : fctBaseParametres());
    QString raison;
    if (!fctChargerPourRecherche(raison)) {
        std::fprintf(stderr, "%s\n", raison.toLocal8Bit().constData());
        return 2;
    }
    const std::vector<Trouvaille> trouvees = fctRechercher(o.rechercher, platform::maintenant().date());
    QByteArray sortie;
    for (const Trouvaille& t : trouvees) {
        sortie += fctLigneTrouvaille(t).toLocal8Bit();
        sortie += '\n';
    }
    std::fwrite(sortie.constData(), 1, static_cast<std::size_t>(sortie.size()), stdout);
    std::fflush(stdout);
    // The tables and the index go back to the system whole: freeing 100 000
    // records one by one takes longer than the search itself.
    std::_Exit(trouvees.empty() ? 1 : 0);
}
