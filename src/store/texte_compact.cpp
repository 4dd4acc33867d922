/*
 * Makes and frees TexteCompact's blocks, each a single malloc holding a count-and-length header
 * followed directly by the UTF-8 bytes. The header is built and destroyed by hand.
 */
#include "store/texte_compact.h"

#include <QStringEncoder>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

TexteCompact::Bloc* TexteCompact::nouveau(std::string_view utf8)
{
    if (utf8.empty())
        return nullptr;
    // The length must fit the int taille field.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw std::bad_alloc();
    void* memoire = std::malloc(sizeof(Bloc) + utf8.size());
    if (!memoire)
        throw std::bad_alloc();
    Bloc* b = new (memoire) Bloc{};
    // A new block has one holder: the TexteCompact that gets it.
    b->nb.storeRelaxed(1);
    b->taille = static_cast<int>(utf8.size());
    std::memcpy(b->octets(), utf8.data(), utf8.size());
    return b;
}

void TexteCompact::liberer(Bloc* b)
{
    b->~Bloc();
    std::free(b);
}

TexteCompact::TexteCompact(QStringView texte)
{
    if (texte.isEmpty())
        return;
    // Encoded first, then held in a block of just its size: a block cut
    // down afterwards would leave a hole beside every text.
    constexpr qsizetype COURT = 256;
    if (texte.size() <= COURT) {
        // UTF-8 needs at most three bytes per UTF-16 unit (a surrogate pair takes two units and
        // four bytes), so 256 units fit in 768 bytes. The text is then copied into one block of
        // exact size.
        char tampon[COURT * 3];
        QStringEncoder encodeur(QStringEncoder::Utf8);
        char* const fin = encodeur.appendToBuffer(tampon, texte);
        d_ = nouveau(std::string_view(tampon, static_cast<std::size_t>(fin - tampon)));
        return;
    }
    const QByteArray utf8 = texte.toUtf8();
    d_ = nouveau(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}
