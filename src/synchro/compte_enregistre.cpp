/*
 * Saves, reads and erases the synchronisation account in the INI settings file, under the
 * Synchronisation section. Each call opens its own QSettings on the path the platform gives.
 * Trusted certificates are stored as one comma-separated list of hex strings. Saving and erasing
 * sync at once and hand back a French reason when the file's status is not NoError. Reading
 * returns nothing when the address or the user is unusable.
 */
#include "synchro/compte_enregistre.h"

#include "platform/configuration.h"

#include <QSettings>

namespace synchro {

namespace {

const QString SECTION = QStringLiteral("Synchronisation/");

// The reason follows QSettings's status after sync: FormatError means the file could not be
// parsed, and any other failure is put down to rights or a full disk.
QString raisonEcriture(const QSettings& s)
{
    return QStringLiteral("Impossible d'écrire le fichier de réglages « %1 »%2.")
        .arg(s.fileName(), s.status() == QSettings::FormatError ? QStringLiteral(" (fichier illisible)")
                                                                 : QStringLiteral(" (droits ou disque plein ?)"));
}

} // namespace

bool enregistrerCompte(const CompteEnregistre& compte, QString& erreur)
{
    QSettings s(platform::cheminParametres(), QSettings::IniFormat);
    s.setValue(SECTION + QStringLiteral("Adresse"), compte.adresse.toString());
    s.setValue(SECTION + QStringLiteral("Utilisateur"), compte.utilisateur);
    s.setValue(SECTION + QStringLiteral("Agenda"), compte.agenda.toString());
    s.setValue(SECTION + QStringLiteral("NomAgenda"), compte.nomAgenda);
    s.setValue(SECTION + QStringLiteral("Carnet"), compte.carnet.toString());
    s.setValue(SECTION + QStringLiteral("NomCarnet"), compte.nomCarnet);
    QStringList certificats;
    for (const QByteArray& c : compte.certificatsApprouves)
        certificats << QString::fromLatin1(c.toHex());
    // Example: two 32-byte fingerprints become two 64-character hex strings joined by a single
    // comma.
    s.setValue(SECTION + QStringLiteral("CertificatsApprouves"), certificats.join(QLatin1Char(',')));
    // sync forces the write now, so the status checked next reflects this save.
    s.sync();
    if (s.status() != QSettings::NoError) {
        erreur = raisonEcriture(s);
        return false;
    }
    return true;
}

std::optional<CompteEnregistre> lireCompte()
{
    const QSettings s(platform::cheminParametres(), QSettings::IniFormat);
    CompteEnregistre c;
    c.adresse = QUrl(s.value(SECTION + QStringLiteral("Adresse")).toString());
    c.utilisateur = s.value(SECTION + QStringLiteral("Utilisateur")).toString();
    // An account needs a valid, non-empty address and a user; without them nothing is returned,
    // whatever else the section holds.
    if (!c.adresse.isValid() || c.adresse.isEmpty() || c.utilisateur.isEmpty())
        return std::nullopt;
    c.agenda = QUrl(s.value(SECTION + QStringLiteral("Agenda")).toString());
    c.nomAgenda = s.value(SECTION + QStringLiteral("NomAgenda")).toString();
    c.carnet = QUrl(s.value(SECTION + QStringLiteral("Carnet")).toString());
    c.nomCarnet = s.value(SECTION + QStringLiteral("NomCarnet")).toString();
    for (const QString& hex :
         s.value(SECTION + QStringLiteral("CertificatsApprouves")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QByteArray c2 = QByteArray::fromHex(hex.toLatin1()); c2.size() == 32)
            c.certificatsApprouves << c2;
    return c;
}

bool oublierCompte(QString& erreur)
{
    QSettings s(platform::cheminParametres(), QSettings::IniFormat);
    // Removing the group erases every key of the section at once, including the last run's result
    // kept under the same section.
    s.remove(QStringLiteral("Synchronisation"));
    s.sync();
    if (s.status() != QSettings::NoError) {
        erreur = raisonEcriture(s);
        return false;
    }
    return true;
}

} // namespace synchro
