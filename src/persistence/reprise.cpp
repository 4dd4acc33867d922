#include "persistence/reprise.h"

#include "persistence/schema.h"
#include "persistence/transfert.h"
#include "platform/database.h"
#include "platform/services.h"
#include "store/state.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

bool quitterSansQuestion = false;

namespace {

const QString TITRE = QStringLiteral("Attention !");

void copierTables(platform::Base& base)
{
    platform::Requete contact = base.preparer(
        "INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone,"
        " Telecopie, Societe, Portable, Email, Note) VALUES (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13)");
    for (int k = 1; k <= dernierContact; ++k)
        if (!tabContact[k].estSupprime) {
            subEcrireContact(contact, k);
            contact.executer();
        }
    platform::Requete rdv = base.preparer(
        "INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite,"
        " Id_contact) VALUES (?1,?2,?3,?4,?5,?6,?7)");
    for (int k = 1; k <= dernierRendezvous; ++k)
        if (!tabRendezvous[k].estSupprime) {
            subEcrireRendezvous(rdv, k);
            rdv.executer();
        }
}

} // namespace

namespace {

bool ecrireCopie(const QString& chemin, QString* raison)
{
    try {
        creerBaseVide(chemin);
        platform::Base copie(chemin, platform::Base::Mode::LectureEcriture);
        copie.executer("BEGIN");
        copierTables(copie);
        copie.executer("COMMIT");
        return true;
    } catch (const platform::ErreurBase& e) {
        if (raison)
            *raison = fctRaisonErreur(e.code(), e.message());
        QFile::remove(chemin);
        return false;
    }
}

QString cheminLibre(const QString& dossier, const QString& horodatage)
{
    QString chemin = dossier + QStringLiteral("/bdd-recuperation-%1.mdb").arg(horodatage);
    for (int n = 2; QFileInfo::exists(chemin); ++n)
        chemin = dossier + QStringLiteral("/bdd-recuperation-%1-%2.mdb").arg(horodatage).arg(n);
    return chemin;
}

} // namespace

QString fctEcrireRecuperation(QString* raison)
{
    const QString horodatage = platform::maintenant().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString secours = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (secours.isEmpty())
        secours = QDir::homePath();
    secours += QStringLiteral("/Corvane");
    for (const QString& dossier : {QFileInfo(cheminBase()).absolutePath(), secours}) {
        QDir().mkpath(dossier);
        const QString chemin = cheminLibre(dossier, horodatage);
        if (ecrireCopie(chemin, raison))
            return chemin;
    }
    return {};
}

void subSauvegarderSansPerte()
{
    for (int essai = 1;; ++essai) {
        const ResultatTransfert r = subTransfert(true);
        if (r.reussi)
            return;
        if (quitterSansQuestion) {
            if (essai < 3)
                continue;  // a lock may be gone by now; each try waits for it
            fctEcrireRecuperation();
            return;
        }
        const auto reponse = platform::messageBox(
            QStringLiteral("Vos modifications n'ont pas pu être enregistrées dans la base de données :\n"
                           "%1\n\n%2\n\nLe fichier n'a pas été modifié. Voulez-vous réessayer ?")
                .arg(cheminBase(), r.raison),
            platform::Boutons::OuiNon, platform::Icone::Critique, TITRE);
        if (reponse == platform::Reponse::Oui)
            continue;
        QString raison;
        const QString copie = fctEcrireRecuperation(&raison);
        if (!copie.isEmpty())
            platform::messageBox(
                QStringLiteral("Toutes vos données ont été enregistrées dans le fichier de secours :\n%1\n\n"
                               "Pour les retrouver, remplacez la base de données\n%2\n"
                               "par ce fichier (renommé %3).")
                    .arg(copie, cheminBase(), QFileInfo(cheminBase()).fileName()),
                platform::Boutons::OK, platform::Icone::Information, platform::TITRE_APPLICATION);
        else
            platform::messageBox(
                QStringLiteral("Le fichier de secours n'a pas pu être écrit non plus :\n%1\n\n"
                               "Vos modifications de cette session sont perdues.")
                    .arg(raison),
                platform::Boutons::OK, platform::Icone::Critique, TITRE);
        return;
    }
}
