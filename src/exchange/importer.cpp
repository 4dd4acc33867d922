// One import: the file read whole into plain records, then every valid one
// added through the core operations. A file that cannot be read adds nothing.
#include "store/textes.h"
#include "exchange/echange.h"
#include "exchange/fichier_import.h"
#include "exchange/import_differe.h"
#include "exchange/lecture.h"
#include "exchange/lignes_ignorees.h"
#include "platform/services.h"
#include "store/ajouts.h"
#include "store/changements.h"
#include "store/regles.h"
#include "store/state.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSignalBlocker>

using namespace echange;

namespace {

QString pluriel(int n, const QString& singulier, const QString& plurielTexte)
{
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? plurielTexte : singulier);
}

QString raisons(const QStringList& liste)
{
    if (liste.isEmpty())
        return {};
    QStringList premieres = liste.mid(0, 3);
    QString t = premieres.join(QStringLiteral(" ; "));
    if (liste.size() > 3)
        t += QStringLiteral(" ; …");
    return QStringLiteral(" (%1)").arg(t);
}

// "12 rendez-vous importés, 3 déjà présents, 1 ignoré (date illisible : …)"
QString resume(const ResultatImport& r, const QString& singulier, const QString& plurielNom,
               const QStringList& ignores)
{
    const auto accord = [](int n, const QString& mot) { return QString::number(n) + u' ' + mot + (n > 1 ? QStringLiteral("s") : QString()); };
    return QString::number(r.ajoutes) + u' ' + (r.ajoutes > 1 ? plurielNom : singulier) + QStringLiteral(" importé")
           + (r.ajoutes > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(", ")
           + accord(r.dejaPresents, QStringLiteral("déjà présent")) + QStringLiteral(", ")
           + accord(r.ignores, QStringLiteral("ignoré")) + raisons(ignores);
}

QString cleRendezvous(const Rendezvous& rv)
{
    return rv.Date + u'\n' + rv.Heure_debut.trimmed() + u'\n' + fctCouperTitre(rv.Titre);
}

ResultatImport ajouterContacts(const LectureVCard& lecture)
{
    ResultatImport r;
    QStringList ignores;
    // The names already there, looked up in a set: each card costs the same
    // whatever the size of the address book.
    const auto cle = [](const Contact& c) { return c.Nom + u'\n' + c.Prenom; };
    QSet<QString> presents;
    pourChaqueContact([&](int k) { presents.insert(cle(tabContact[k])); });
    for (const Lu<Contact>& lu : lecture.contacts) {
        if (!lu.ignore.isEmpty()) {
            ++r.ignores;
            ignores << lu.ignore;
        } else if (presents.contains(cle(lu.record))) {
            ++r.dejaPresents;
        } else if (fctAjouterContactVerifie(lu.record).reussi()) {
            presents.insert(cle(lu.record));
            ++r.ajoutes;
        } else {
            ++r.ignores;
            ignores << QStringLiteral("fiche incomplète : %1 %2").arg(lu.record.Nom, lu.record.Prenom);
        }
    }
    r.reussi = true;
    r.message = resume(r, QStringLiteral("contact"), QStringLiteral("contacts"), ignores) + u'.'
                + fctResumeLignesIgnorees(lecture.lignesIgnorees);
    return r;
}

ResultatImport ajouterRendezvous(const LectureAgenda& lecture)
{
    ResultatImport r;
    QStringList ignores;
    QSet<QString> presents;
    pourChaqueRendezvous([&](int k) { presents.insert(cleRendezvous(tabRendezvous[k])); });
    // A linked contact is found by the UID we gave it, else by its name, else
    // by its e-mail; one added in this run is linked by its slot until the save.
    QHash<QString, int> parUid, parNom, parEmail;
    pourChaqueContact([&](int k) {
        const Contact& c = tabContact[k];
        parUid.insert(fctUidPourContact(c), k);
        parNom.insert(fctTexteNom(k), k);
        if (!c.Email.isEmpty())
            parEmail.insert(c.Email.trimmed().toLower(), k);
    });
    for (const Lu<Rendezvous>& lu : lecture.rendezvous) {
        if (!lu.ignore.isEmpty()) {
            ++r.ignores;
            ignores << lu.ignore;
            continue;
        }
        if (lu.record.Titre.isEmpty()) {
            ++r.ignores;
            ignores << QStringLiteral("sans titre, le %1").arg(lu.record.Date);
            continue;
        }
        const QString cle = cleRendezvous(lu.record);
        if (presents.contains(cle)) {
            ++r.dejaPresents;
            continue;
        }
        Rendezvous rv = lu.record;
        const int lie = parUid.value(lu.uidContact, parNom.value(lu.nomContact, parEmail.value(lu.emailContact, 0)));
        // The link is given by slot: the add keeps the contact's key, or its slot
        // while it has none (added in this run, by hand or by an earlier import).
        rv.Id_contact = 0;
        rv.slotContactAjoute = lie;
        if (fctAjouterRendezvous(rv).reussi()) {
            presents.insert(cle);
            ++r.ajoutes;
        }
    }
    r.reussi = true;
    r.message = resume(r, QStringLiteral("rendez-vous"), QStringLiteral("rendez-vous"), ignores);
    if (lecture.repetitions > 0)
        r.message += QStringLiteral(".\nLes événements répétés ont donné %1, du %2 au %3")
                         .arg(pluriel(lecture.repetitions, QStringLiteral("rendez-vous"), QStringLiteral("rendez-vous")),
                              fctDateTexte(lecture.repetitionsDebut), fctDateTexte(lecture.repetitionsFin));
    if (lecture.taches + lecture.journaux > 0)
        r.message += QStringLiteral(".\nNon importés : %1 et %2 de journal")
                         .arg(pluriel(lecture.taches, QStringLiteral("tâche"), QStringLiteral("tâches")),
                              pluriel(lecture.journaux, QStringLiteral("note"), QStringLiteral("notes")));
    if (lecture.annules > 0)
        r.message += QStringLiteral(".\n%1, non %2")
                         .arg(pluriel(lecture.annules, QStringLiteral("événement annulé"), QStringLiteral("événements annulés")),
                              lecture.annules > 1 ? QStringLiteral("importés") : QStringLiteral("importé"));
    if (lecture.seriesHorsPeriode + lecture.modifieesHorsPeriode > 0) {
        // Only the period is imported: a file of old series says so rather than "0".
        QStringList hors;
        if (lecture.seriesHorsPeriode > 0)
            hors << pluriel(lecture.seriesHorsPeriode, QStringLiteral("événement répété sans occurrence"),
                            QStringLiteral("événements répétés sans occurrence"));
        if (lecture.modifieesHorsPeriode > 0)
            hors << pluriel(lecture.modifieesHorsPeriode, QStringLiteral("occurrence modifiée"),
                            QStringLiteral("occurrences modifiées"));
        r.message += QStringLiteral(".\nHors de la période importée (du %1 au %2) : %3")
                         .arg(fctDateTexte(lecture.repetitionsDebut), fctDateTexte(lecture.repetitionsFin),
                              hors.join(QStringLiteral(" et ")));
    }
    if (lecture.evenements == 0)
        r.message += QStringLiteral(".\nLe fichier ne contient aucun événement");
    if (!lecture.repetitionsArretees.isEmpty())
        r.message += QStringLiteral(".\nRépétitions arrêtées (%1) : les suivantes ne sont pas importées")
                         .arg(lecture.repetitionsArretees);
    if (!lecture.zonesInconnues.isEmpty())
        r.message += QStringLiteral(".\nFuseaux horaires inconnus, lus en heure locale : %1")
                         .arg(lecture.zonesInconnues.mid(0, 5).join(QStringLiteral(", ")));
    r.message += u'.';
    r.message += fctResumeLignesIgnorees(lecture.lignesIgnorees);
    return r;
}

ResultatImport refus(const QString& message)
{
    ResultatImport r;
    r.message = message;
    return r;
}

} // namespace

ImportPrepare fctPreparerContenu(const QByteArray& brut, const QString& nomFichier, const QDate& aujourdhui,
                                 const std::atomic<bool>* annule)
{
    ImportPrepare p;
    p.nomFichier = nomFichier;
    // Shared, not copied, unless a byte-order mark must go.
    const QByteArray octets = brut.startsWith("\xEF\xBB\xBF") ? brut.mid(3) : brut;
    if (auto e = fctVerifierOctets(octets, false)) {
        p.refus = fctMessageRefus(nomFichier, *e);
        return p;
    }
    // Told apart by the content: the first line that is not blank.
    const QByteArray debut = octets.left(4096).trimmed().toUpper();
    p.carnet = debut.startsWith("BEGIN:VCARD");
    if (!debut.startsWith("BEGIN:VCALENDAR") && !p.carnet) {
        p.refus = fctMessageRefus(
            nomFichier, {QStringLiteral("ce n'est ni un agenda iCalendar (.ics) ni un carnet de contacts vCard (.vcf)"),
                         static_cast<int>(octets.left(octets.size() - octets.trimmed().size()).count('\n')) + 1});
        return p;
    }
    std::optional<ErreurFichier> e = p.carnet ? fctLireVCard(octets, p.contacts, annule)
                                              : fctLireAgenda(octets, aujourdhui, p.agenda, annule);
    if (e)
        p.refus = fctMessageRefus(nomFichier, *e);
    p.annule = (annule && annule->load()) || p.agenda.annule;
    return p;
}

ImportPrepare fctPreparerImport(const QString& chemin, const QDate& aujourdhui, const std::atomic<bool>* annule,
                                std::atomic<int>* progression)
{
    const QString nom = QFileInfo(chemin).fileName();
    LectureFichier lu = fctLireFichierImport(chemin, TAILLE_MAX_IMPORT, annule, progression);
    if (!lu.refus.isEmpty() || lu.annule) {
        ImportPrepare p;
        p.nomFichier = nom;
        if (!lu.refus.isEmpty())
            p.refus = lu.refus;
        p.annule = lu.annule;
        return p;
    }
    const QByteArray contenu = std::move(lu.contenu);
    return fctPreparerContenu(contenu, nom, aujourdhui, annule);
}

ResultatImport fctTerminerImport(const ImportPrepare& p)
{
    if (p.annule)
        return refus(QStringLiteral("Importation de « %1 » annulée : rien n'a été importé.").arg(p.nomFichier));
    if (p.refus)
        return refus(*p.refus);
    ResultatImport r;
    // One redraw for the whole import, not one per record.
    {
        const QSignalBlocker silence(&changements());
        r = p.carnet ? ajouterContacts(p.contacts) : ajouterRendezvous(p.agenda);
    }
    if (r.ajoutes > 0)
        signalerChangement();
    return r;
}

ResultatImport fctImporterContenu(const QByteArray& brut, const QString& nomFichier)
{
    return fctTerminerImport(fctPreparerContenu(brut, nomFichier, platform::maintenant().date()));
}

QString fctResumeExport(const ResultatExport& r, bool agenda, const QString& chemin)
{
    const QString s = r.nombre > 1 ? QStringLiteral("s") : QString();
    return QStringLiteral("%1 %2 exporté%3 dans « %4 ».")
        .arg(QString::number(r.nombre), agenda ? QStringLiteral("rendez-vous") : QStringLiteral("contact") + s, s, chemin);
}

ResultatImport fctImporterFichier(const QString& chemin)
{
    return fctTerminerImport(fctPreparerImport(chemin, platform::maintenant().date()));
}
