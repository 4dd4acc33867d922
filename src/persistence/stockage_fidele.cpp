#include "persistence/stockage_fidele.h"

#include "persistence/requetes.h"

using platform::Base;
using platform::Requete;

namespace {

enum class Affinite { Entier, Texte, Aucune, Reel, Numerique };

// The rules by which the engine gives a column its affinity from its
// declared type, in their order.
Affinite affinite(const QString& type)
{
    const QString t = type.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Affinite::Entier;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Affinite::Texte;
    if (t.contains(QLatin1String("BLOB")) || t.isEmpty())
        return Affinite::Aucune;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Affinite::Reel;
    return Affinite::Numerique;
}

// A text stays the same text only where no affinity turns it into a number;
// an integer stays an integer unless it becomes a real or a text.
template <typename Fiche>
bool garde(const ChampColonne<Fiche>& champ, Affinite a)
{
    const bool texte = std::visit(
        [](auto Fiche::*c) { return CHAMP_TEXTE<std::remove_cvref_t<decltype(std::declval<Fiche>().*c)>>; }, champ);
    if (texte)
        return a == Affinite::Texte || a == Affinite::Aucune;
    return a == Affinite::Entier || a == Affinite::Numerique || a == Affinite::Aucune;
}

} // namespace

template <typename Fiche>
bool fctStockageFidele(Base& base, const TableBase<Fiche>& table)
{
    {
        Requete r = base.preparer("PRAGMA encoding");
        if (!r.suivante() || r.texte(0) != QLatin1String("UTF-8"))
            return false;
    }
    // A key that is not the row's number has an index of its own (so has a
    // table without row numbers).
    {
        Requete r = base.preparer((QByteArray("PRAGMA index_list(\"") + table.nom + "\")").constData());
        while (r.suivante())
            if (r.texte(3) == QLatin1String("pk"))
                return false;
    }
    Requete r = base.preparer((QByteArray("PRAGMA table_xinfo(\"") + table.nom + "\")").constData());
    int clesPrimaires = 0;
    bool cleEntiere = false;
    size_t vues = 0;
    while (r.suivante()) {
        const QString nom = r.texte(1);
        const QString type = r.texte(2);
        qint64 pk = 0, cachee = 0;
        r.entier(5, pk);
        r.entier(6, cachee);
        if (pk != 0)
            ++clesPrimaires;
        if (nom.compare(QLatin1String(table.cle), Qt::CaseInsensitive) == 0) {
            cleEntiere = pk == 1 && cachee == 0 && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
            continue;
        }
        for (const Colonne<Fiche>& c : table.colonnes) {
            if (nom.compare(QLatin1String(c.nom), Qt::CaseInsensitive) != 0)
                continue;
            if (cachee != 0 || !garde(c.champ, affinite(type)))
                return false;  // a computed column, or one that changes what it is given
            ++vues;
        }
    }
    return cleEntiere && clesPrimaires == 1 && vues == table.colonnes.size();
}

template bool fctStockageFidele(Base&, const TableBase<Contact>&);
template bool fctStockageFidele(Base&, const TableBase<Rendezvous>&);
