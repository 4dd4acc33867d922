/*
 * Builds SHA-1 fingerprints of contacts and appointments from the trimmed text of their fields.
 * Each field is fed in as its UTF-8 byte length followed by its bytes. Appointment parts are
 * sorted by UID before hashing, so the order the caller gives does not change the result.
 */
#include "synchro/empreintes.h"

#include "store/occurrences.h"
#include "store/textes.h"

#include <QCryptographicHash>

#include <algorithm>

namespace synchro {

namespace {

// An empty name goes out as "-" (a card needs one) and comes back so.
QString nom(const QString& texte)
{
    // Example: "  - " and "" both give an empty name, so a card sent with "-" hashes like the
    // record it came from.
    const QString t = texte.trimmed();
    return t == QLatin1String("-") ? QString() : t;
}

void ajouter(QCryptographicHash& h, const QString& texte)
{
    const QByteArray octets = texte.toUtf8();
    const qint32 n = static_cast<qint32>(octets.size());
    // The length prefix keeps field boundaries in the hash, so "ab","c" and "a","bc" hash
    // differently; the 4-byte count is written in the machine's own byte order.
    h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
    h.addData(octets);
}

} // namespace

QByteArray empreinteContact(const Contact& c)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // Société and Note pass through fctCouperTitre and fctCouperDescription first, so two texts
    // those functions reduce alike hash alike.
    for (const QString& champ : {nom(c.Nom), nom(c.Prenom), c.Adresse1.trimmed(), c.Adresse2.trimmed(), c.CP.trimmed(),
                                 c.Ville.trimmed(), c.Pays.trimmed(), c.Telephone.trimmed(), c.Telecopie.trimmed(),
                                 fctCouperTitre(c.Societe.trimmed()), c.Portable.trimmed(), c.Email.trimmed(),
                                 fctCouperDescription(c.Note.trimmed())})
        ajouter(h, champ);
    return h.result();
}

QByteArray empreinteRendezvous(std::vector<RendezvousLie> parties)
{
    std::sort(parties.begin(), parties.end(), [](const RendezvousLie& a, const RendezvousLie& b) {
        return a.uid < b.uid;
    });
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const RendezvousLie& p : parties) {
        const Rendezvous& rv = *p.rendezvous;
        // Start and end as times, so "9:05" here and "09:05" there are one.
        const std::optional<QDateTime> debut = fctDebutRendezvous(rv);
        const QDateTime fin = fctFinRendezvous(rv);
        // Only the part after the first '#' is hashed, which is empty for the series itself. A
        // missing start hashes as "?" and an invalid end as an empty field, so the two cases stay
        // distinct.
        for (const QString& champ : {p.uid.section(u'#', 1), debut ? debut->toString(Qt::ISODate) : QStringLiteral("?"),
                                     fin.isValid() ? fin.toString(Qt::ISODate) : QString(),
                                     fctCouperTitre(rv.Titre.trimmed()),
                                     fctCouperDescription(rv.Description.trimmed()), QString::number(rv.Priorite),
                                     rv.identite.Horaire.texte(), p.uidContact})
            ajouter(h, champ);
    }
    return h.result();
}

} // namespace synchro
