/*
 * Two filters for control characters in text: fctTexteStockable drops them except tab and line
 * feed and turns a lone CR or a CR LF pair into one line feed; fctTexteAffichable swaps each of
 * them, tab and line feed aside, for U+FFFD.
 */
#include "exchange/caracteres.h"

namespace {

// C0 codes below 0x20, DEL (0x7F) and the C1 range 0x80 to 0x9F.
bool controle(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString fctTexteStockable(const QString& texte)
{
    qsizetype i = 0;
    // Stops at the first character that must change; CR is a control code, so it stops there too.
    while (i < texte.size() && (!controle(texte[i].unicode()) || texte[i] == u'\n' || texte[i] == u'\t'))
        ++i;
    if (i == texte.size())
        return texte;  // the usual case, without a copy
    QString r = texte.left(i);
    r.reserve(texte.size());
    for (; i < texte.size(); ++i) {
        const char16_t c = texte[i].unicode();
        // "a\r\nb" gives "a\nb", "a\rb" gives "a\nb", and "a\r\r\n" gives "a\n\n".
        if (c == u'\r') {
            r += u'\n';
            if (i + 1 < texte.size() && texte[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || !controle(c)) {
            r += QChar(c);
        }
    }
    return r;
}

QString fctTexteAffichable(const QString& texte)
{
    // Works on UTF-16 units one for one, so the result keeps the input's length.
    QString r = texte;
    for (QChar& c : r)
        if (controle(c.unicode()) && c != u'\n' && c != u'\t')
            c = QChar(0xFFFD);
    return r;
}
