/*
 * Summarises skipped lines for an import message: the count, singular or plural, and the first
 * three reasons, each with its line when above zero, then " ; …" past three. Five entries give
 * "\n5 lignes ignorées : a (ligne 4) ; b ; c ; …".
 */
#include "exchange/lignes_ignorees.h"

#include <QStringList>

namespace echange {

QString fctResumeLignesIgnorees(const std::vector<ErreurFichier>& lignes)
{
    if (lignes.empty())
        return {};
    QStringList premieres;
    for (size_t i = 0; i < lignes.size() && i < 3; ++i)
        premieres << (lignes[i].ligne > 0 ? QStringLiteral("%1 (ligne %2)").arg(lignes[i].raison).arg(lignes[i].ligne)
                                          : lignes[i].raison);
    const qsizetype n = static_cast<qsizetype>(lignes.size());
    return QStringLiteral("\n%1 %2 : %3%4")
        .arg(n)
        .arg(n > 1 ? QStringLiteral("lignes ignorées") : QStringLiteral("ligne ignorée"),
             premieres.join(QStringLiteral(" ; ")), n > 3 ? QStringLiteral(" ; …") : QString());
}

} // namespace echange
