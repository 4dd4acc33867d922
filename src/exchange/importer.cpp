// One import: the file read whole into plain records, then every valid one
// added through the core operations. A file that cannot be read adds nothing.
#include "store/textes.h"
#include "exchange/echange.h"
#include "exchange/fichier_import.h"
#include "exchange/import_differe.h"
#include "exchange/import_uid.h"
#include "exchange/lecture.h"
#include "exchange/lignes_ignorees.h"
#include "exchange/proprietes_gardees.h"
#include "platform/services.h"
#include "store/operations.h"
#include "store/changements.h"
#include "store/regles.h"
#include "store/state.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

using namespace echange;

namespace {

QString pluriel(int n, const QString& singulier, const QString& plurielTexte)
{
    // Only n above 1 takes the plural: pluriel(0, "tâche", "tâches") gives "0 tâche", pluriel(3,
    // …) gives "3 tâches".
    return QStringLiteral("%1 %2").arg(n).arg(n > 1 ? plurielTexte : singulier);
}

QString raisons(const QStringList& liste)
{
    if (liste.isEmpty())
        return {};
    // At most three reasons are shown; five give "(a ; b ; c ; …)". An empty list adds nothing,
    // not even parentheses.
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
    // accord(2, "ignoré") gives "2 ignorés". The "déjà présent" and "ignoré" parts always appear,
    // even at 0, while "mis à jour" appears only when nonzero.
    const auto accord = [](int n, const QString& mot) { return QString::number(n) + u' ' + mot + (n > 1 ? QStringLiteral("s") : QString()); };
    return QString::number(r.ajoutes) + u' ' + (r.ajoutes > 1 ? plurielNom : singulier) + QStringLiteral(" importé")
           + (r.ajoutes > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(", ")
           + (r.misAJour ? QString::number(r.misAJour) + QStringLiteral(" mis à jour, ") : QString())
           + accord(r.dejaPresents, QStringLiteral("déjà présent")) + QStringLiteral(", ")
           + accord(r.ignores, QStringLiteral("ignoré")) + raisons(ignores);
}

// "3 propriétés non affichées gardées avec les fiches (BDAY, PHOTO, URL)":
// what the records brought that no shown field holds is counted, not lost.
QString gardees(const QStringList& noms)
{
    if (noms.isEmpty())
        return {};
    // The count includes repeats but the list does not: ["BDAY", "BDAY", "URL"] gives "3
    // propriétés … (BDAY, URL)".
    QStringList distincts = noms;
    distincts.removeDuplicates();
    const bool plusieurs = noms.size() > 1;
    return QStringLiteral(".\n%1 propriété%2 non affichée%2 gardée%2 avec les fiches (%3)")
        .arg(noms.size())
        .arg(plusieurs ? QStringLiteral("s") : QString())
        .arg(distincts.join(QStringLiteral(", ")));
}

Contact avecUid(Contact c, const QString& uid)
{
    // Taking the contact by value leaves the record read from the file unchanged.
    c.identite.Uid = uid;
    return c;
}

QString cleRendezvous(const Rendezvous& rv)
{
    // Two appointments with the same date, the same trimmed start time and the same cut title
    // count as one. End time and description play no part.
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
    // Checks run in this order: refused by the reader, then matched by UID and reconciled, then an
    // identical name and first name (counted as present, never updated), then added.
    IndexUid parUid = IndexUid::contacts();
    QStringList noms;
    for (const Lu<Contact>& lu : lecture.contacts) {
        if (!lu.ignore.isEmpty()) {
            ++r.ignores;
            ignores << lu.ignore;
        } else if (const int k = parUid.slot(lu.uidContact)) {
            // Increments whichever counter the reconciliation result selects.
            ++(fctRapprocherContact(k, lu.record) == Rapprochement::MisAJour ? r.misAJour : r.dejaPresents);
        } else if (presents.contains(cle(lu.record))) {
            ++r.dejaPresents;
        } else if (const ResultatAjout a = fctAjouterContactVerifie(avecUid(lu.record, lu.uidContact)); a.reussi()) {
            // Both indexes learn the new card, so a later card in the same file with the same name
            // or UID is not added a second time.
            presents.insert(cle(lu.record));
            parUid.ajouter(lu.uidContact, a.slot);
            noms << fctNomsProprietes(lu.record.identite.Proprietes);
            ++r.ajoutes;
        } else {
            ++r.ignores;
            // A card the checked add refuses is listed as ignored under its name and first name.
            ignores << QStringLiteral("fiche incomplète : %1 %2").arg(lu.record.Nom, lu.record.Prenom);
        }
    }
    // Reported as a success even when every card was ignored; the message carries the counts.
    r.reussi = true;
    r.message = resume(r, QStringLiteral("contact"), QStringLiteral("contacts"), ignores) + gardees(noms) + u'.'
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
        // insert replaces, so when two contacts share a name, a UID or an e-mail, the one visited
        // last is linked.
        parUid.insert(fctUidPourContact(c), k);
        parNom.insert(fctTexteNom(k), k);
        if (!c.Email.isEmpty())
            parEmail.insert(c.Email.trimmed().toLower(), k);
    });
    IndexUid rendezvousParUid = IndexUid::rendezvous();
    QStringList noms;
    for (const Lu<Rendezvous>& lu : lecture.rendezvous) {
        if (!lu.ignore.isEmpty()) {
            ++r.ignores;
            ignores << lu.ignore;
            continue;
        }
        // An event without a title is ignored before any UID match is attempted.
        if (lu.record.Titre.isEmpty()) {
            ++r.ignores;
            ignores << QStringLiteral("sans titre, le %1").arg(lu.record.Date);
            continue;
        }
        // Matches on the event's own UID, not on the linked contact's.
        if (const int k = rendezvousParUid.slot(lu.record.identite.Uid)) {
            ++(fctRapprocherRendezvous(k, lu.record) == Rapprochement::MisAJour ? r.misAJour : r.dejaPresents);
            continue;
        }
        const QString cle = cleRendezvous(lu.record);
        if (presents.contains(cle)) {
            ++r.dejaPresents;
            continue;
        }
        Rendezvous rv = lu.record;
        // The UID is tried first, then the name, then the e-mail, and 0 means no link. All three
        // lookups are evaluated, because each one is the default of the previous one.
        const int lie = parUid.value(lu.uidContact, parNom.value(lu.nomContact, parEmail.value(lu.emailContact, 0)));
        // The link is given by slot: the add keeps the contact's key, or its slot
        // while it has none (added in this run, by hand or by an earlier import).
        rv.Id_contact = 0;
        rv.slotContactAjoute = lie;
        if (const ResultatAjout a = fctAjouterRendezvous(rv); a.reussi()) {
            // Indexed at once, so a repeated UID later in the same file reconciles with this new
            // record instead of adding another.
            rendezvousParUid.ajouter(rv.identite.Uid, a.slot);
            noms << fctNomsProprietes(rv.identite.Proprietes);
            presents.insert(cle);
            ++r.ajoutes;
        }
    }
    r.reussi = true;
    r.message = resume(r, QStringLiteral("rendez-vous"), QStringLiteral("rendez-vous"), ignores);
    if (lecture.repetitions > 0)
        r.message += QStringLiteral(".\nDont %1, gardé%2 entier%2 avec %3 règle%2")
                         .arg(pluriel(lecture.repetitions, QStringLiteral("événement répété"),
                                      QStringLiteral("événements répétés")),
                              lecture.repetitions > 1 ? QStringLiteral("s") : QString(),
                              lecture.repetitions > 1 ? QStringLiteral("leurs") : QStringLiteral("sa"));
    if (!lecture.reglesRefusees.isEmpty())
        r.message += QStringLiteral(".\nRègles de répétition non suivies, seule la première date est gardée : %1")
                         .arg(lecture.reglesRefusees.mid(0, 5).join(QStringLiteral(" ; ")));
    if (lecture.taches + lecture.journaux > 0)
        r.message += QStringLiteral(".\nNon importés : %1 et %2 de journal")
                         .arg(pluriel(lecture.taches, QStringLiteral("tâche"), QStringLiteral("tâches")),
                              pluriel(lecture.journaux, QStringLiteral("note"), QStringLiteral("notes")));
    if (lecture.annules > 0)
        r.message += QStringLiteral(".\n%1, non %2")
                         .arg(pluriel(lecture.annules, QStringLiteral("événement annulé"), QStringLiteral("événements annulés")),
                              lecture.annules > 1 ? QStringLiteral("importés") : QStringLiteral("importé"));
    // Added even when nothing else reports a problem, so an empty calendar does not read as a
    // plain success.
    if (lecture.evenements == 0)
        r.message += QStringLiteral(".\nLe fichier ne contient aucun événement");
    if (!lecture.zonesInconnues.isEmpty())
        r.message += QStringLiteral(".\nFuseaux horaires inconnus, lus en heure locale : %1")
                         .arg(lecture.zonesInconnues.mid(0, 5).join(QStringLiteral(", ")));
    // The properties note and the closing period come before the summary of ignored lines, in the
    // same order as for contacts.
    r.message += gardees(noms) + u'.';
    r.message += fctResumeLignesIgnorees(lecture.lignesIgnorees);
    return r;
}

ResultatImport refus(const QString& message)
{
    ResultatImport r;
    // Only the message is set; the other fields keep their defaults.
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
    // Cancellation is recorded even when a refusal was also set; fctTerminerImport checks
    // cancellation first.
    p.annule = (annule && annule->load()) || p.agenda.annule;
    return p;
}

ImportPrepare fctPreparerImport(const QString& chemin, const QDate& aujourdhui, const std::atomic<bool>* annule,
                                std::atomic<int>* progression)
{
    const QString nom = QFileInfo(chemin).fileName();
    LectureFichier lu = fctLireFichierImport(chemin, TAILLE_MAX_IMPORT, annule, progression);
    // A refused or cancelled read returns without examining the content, carrying only the name,
    // the refusal and the flag.
    if (!lu.refus.isEmpty() || lu.annule) {
        ImportPrepare p;
        p.nomFichier = nom;
        if (!lu.refus.isEmpty())
            p.refus = lu.refus;
        p.annule = lu.annule;
        return p;
    }
    // Moved, not copied, out of the read result.
    const QByteArray contenu = std::move(lu.contenu);
    return fctPreparerContenu(contenu, nom, aujourdhui, annule);
}

ResultatImport fctTerminerImport(const ImportPrepare& p)
{
    // A cancellation is reported before a refusal and adds nothing.
    if (p.annule)
        return refus(QStringLiteral("Importation de « %1 » annulée : rien n'a été importé.").arg(p.nomFichier));
    if (p.refus)
        return refus(*p.refus);
    ResultatImport r;
    // One change set for the whole import, so one redraw, not one per record.
    {
        // The inner block ends the change set before the result is returned, so the whole import
        // is finished as one batch tagged as an import.
        const LotChangements lot(Origine::Import);
        r = p.carnet ? ajouterContacts(p.contacts) : ajouterRendezvous(p.agenda);
    }
    return r;
}

ResultatImport fctImporterContenu(const QByteArray& brut, const QString& nomFichier)
{
    // Both steps run on the calling thread with today's date from the platform, without
    // cancellation or progress.
    return fctTerminerImport(fctPreparerContenu(brut, nomFichier, platform::maintenant().date()));
}

QString fctResumeExport(const ResultatExport& r, bool agenda, const QString& chemin)
{
    const QString s = r.nombre > 1 ? QStringLiteral("s") : QString();
    // "rendez-vous" never takes an "s", while "contact" and "exporté" do for more than one: 2
    // contacts give "2 contacts exportés dans « … »".
    return QStringLiteral("%1 %2 exporté%3 dans « %4 ».")
        .arg(QString::number(r.nombre), agenda ? QStringLiteral("rendez-vous") : QStringLiteral("contact") + s, s, chemin);
}

ResultatImport fctImporterFichier(const QString& chemin)
{
    // Same as fctImporterContenu, but reading from a path, again without cancellation or progress.
    return fctTerminerImport(fctPreparerImport(chemin, platform::maintenant().date()));
}
