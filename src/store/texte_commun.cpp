#include "store/texte_commun.h"

#include <array>
#include <cstddef>

namespace {

// A text up to this many characters is looked for among the last ones made
// on the thread: a day or an hour, never a long text worth comparing.
constexpr qsizetype COURT = 16;
constexpr std::size_t RECENTS = 16;

} // namespace

TexteCommun::TexteCommun(const QString& texte)
{
    if (texte.isEmpty())
        return;
    if (texte.size() > COURT) {
        d_ = new Bloc(texte);
        return;
    }
    // Records are made one after another (an import, a series, the user's
    // adds), and the days and hours they hold repeat within a few records.
    thread_local std::array<QExplicitlySharedDataPointer<Bloc>, RECENTS> recents;
    thread_local std::size_t prochain = 0;
    for (const auto& b : recents)
        if (b && b->texte == texte) {
            d_ = b;
            return;
        }
    d_ = new Bloc(texte);
    recents[prochain] = d_;
    prochain = (prochain + 1) % RECENTS;
}
