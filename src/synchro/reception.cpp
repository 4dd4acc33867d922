/*
 * Turns a server item's bytes into records and folds them into the diary, keeping a FichesLocales
 * index current after each change. lireObjet parses a card or calendar object into an ObjetRecu,
 * naming records without a UID after the item. empreinteObjet and proprietesLocales give what the
 * run compares with the local side. appliquerObjet, supprimerLocal and copierEnConflit change the
 * diary through the core's operations, then report each added slot or re-read the object so later
 * lookups see the change.
 */
#include "synchro/reception.h"

#include "exchange/echange.h"
#include "platform/services.h"
#include "store/horaire.h"
#include "store/horaires.h"
#include "store/operations.h"
#include "store/regles.h"
#include "store/state.h"
#include "synchro/empreintes.h"

#include <QHash>

namespace synchro {

namespace {

QString uidDe(const echange::Lu<Rendezvous>& lu)
{
    return lu.record.identite.Uid;
}

// A title with the conflict's mark, short enough that the title rule does
// not cut the mark away.
QString marque(const QString& texte)
{
    // Keeps at most 59 minus the suffix's 10 characters: a 60-character title becomes its first 49
    // followed by " (conflit)", 59 in all.
    constexpr qsizetype LONGUEUR_TITRE = 59;
    return texte.left(LONGUEUR_TITRE - SUFFIXE_CONFLIT.size()) + SUFFIXE_CONFLIT;
}

} // namespace

std::optional<ObjetRecu> lireObjet(const QByteArray& donnees, bool carte, const QString& nomParDefaut)
{
    ObjetRecu objet;
    objet.carte = carte;
    if (carte) {
        echange::LectureVCard lecture;
        // A non-zero result from the reader, or anything but exactly one card, makes the bytes
        // unusable.
        if (echange::fctLireVCard(donnees, lecture) || lecture.contacts.size() != 1)
            return std::nullopt;
        echange::Lu<Contact>& lu = lecture.contacts.front();
        objet.uid = lu.uidContact.isEmpty() ? nomParDefaut : lu.uidContact;
        lu.record.identite.Uid = objet.uid;
        // A card with an ignored line, or without both names, is still returned with its UID but
        // without a contact, so gardable() is false.
        if (lu.ignore.isEmpty() && !lu.record.Nom.isEmpty() && !lu.record.Prenom.isEmpty()) {
            objet.proprietes = lu.record.identite.Proprietes;
            objet.contact = lu;
        }
        return objet;
    }
    echange::LectureAgenda lecture;
    if (echange::fctLireAgenda(donnees, platform::maintenant().date(), lecture))
        return std::nullopt;
    for (echange::Lu<Rendezvous>& lu : lecture.rendezvous) {
        // A record without a UID takes the item's name; one whose UID starts with "#" gets that
        // name as a prefix: default "abc" and "#2" give "abc#2".
        if (lu.record.identite.Uid.isEmpty())
            lu.record.identite.Uid = nomParDefaut;
        else if (const QString uid = lu.record.identite.Uid; uid.startsWith(u'#'))
            lu.record.identite.Uid = nomParDefaut + uid;
        // The object's UID comes from the first record read, even one skipped below.
        if (objet.uid.isEmpty())
            objet.uid = uidObjet(lu.record.identite.Uid);
        if (!lu.ignore.isEmpty() || lu.record.Titre.trimmed().isEmpty())
            continue;
        // The series first: it carries the rule.
        if (lu.record.identite.Uid.texte().contains(u'#'))
            objet.rendezvous.push_back(lu);
        else
            objet.rendezvous.insert(objet.rendezvous.begin(), lu);
    }
    if (objet.uid.isEmpty())
        objet.uid = nomParDefaut;
    // Each record's kept lines end with U+001F, the same layout proprietesLocales builds from the
    // diary, so a plain string comparison tells a change.
    for (const auto& lu : objet.rendezvous)
        objet.proprietes += lu.record.identite.Proprietes + u'\x1f';
    return objet;
}

QByteArray empreinteObjet(const ObjetRecu& objet, const FichesLocales& fiches)
{
    if (objet.carte)
        return objet.contact ? empreinteContact(objet.contact->record) : QByteArray();
    std::vector<RendezvousLie> parties;
    for (const auto& lu : objet.rendezvous)
        parties.push_back({&lu.record, uidDe(lu), fiches.contact(lu.uidContact) ? lu.uidContact : QString()});
    return parties.empty() ? QByteArray() : empreinteRendezvous(std::move(parties));
}

QString proprietesLocales(const QString& uid, bool carte, const FichesLocales& fiches)
{
    if (carte) {
        const int k = fiches.contact(uid);
        return k ? tabContact[k].identite.Proprietes.texte() : QString();
    }
    QString p;
    for (const int k : fiches.rendezvous(uid))
        p += tabRendezvous[k].identite.Proprietes + u'\x1f';
    return p;
}

void appliquerObjet(const ObjetRecu& objet, FichesLocales& fiches)
{
    if (objet.carte) {
        if (!objet.contact)
            return;
        const Contact& v = objet.contact->record;
        if (const int k = fiches.contact(objet.uid)) {
            fctModifierContact(k, v, &v.identite.Proprietes.texte());
        } else if (const ResultatAjout a = fctAjouterContactVerifie(v); a.reussi()) {
            fiches.ajouterContact(a.slot);
        }
        return;
    }
    // presents maps each local record's UID to its slot. Each received record takes its match out,
    // so what remains are occurrences the server no longer has, and these are deleted afterwards.
    // Local "abc" and "abc#2" with received "abc" and "abc#3" modify abc, add abc#3 and delete
    // abc#2.
    QHash<QString, int> presents;
    for (const int k : fiches.rendezvous(objet.uid))
        presents.insert(fctUidRendezvous(k), k);
    for (const auto& lu : objet.rendezvous) {
        Rendezvous v = lu.record;
        // The link travels as the contact's UID; the contact came first.
        v.Id_contact = 0;
        v.slotContactAjoute = fiches.contact(lu.uidContact);
        const Horaire h = fctLireTexteHoraire(v.identite.Horaire);
        if (const int k = presents.take(uidDe(lu))) {
            fctModifierRendezvous(k, v, &h, &v.identite.Proprietes.texte());
        } else if (const ResultatAjout a = fctAjouterRendezvous(v, &h); a.reussi()) {
            fiches.ajouterRendezvous(a.slot);
        }
    }
    for (const int k : std::as_const(presents))
        fctSupprimerRendezvous(k);
    // Drops the deleted slots from the index.
    fiches.relireRendezvous(objet.uid);
}

void supprimerLocal(const QString& uid, bool carte, FichesLocales& fiches)
{
    if (carte) {
        fctSupprimerContact(fiches.contact(uid));
        fiches.relireContact(uid);
        return;
    }
    for (const int k : std::vector<int>(fiches.rendezvous(uid)))
        fctSupprimerRendezvous(k);
    fiches.relireRendezvous(uid);
}

void copierEnConflit(const QString& uid, bool carte, FichesLocales& fiches)
{
    const QString nouvel = fctNouvelUid();
    if (carte) {
        const int k = fiches.contact(uid);
        if (!k)
            return;
        Contact copie = tabContact[k];
        copie.Nom = marque(copie.Nom);
        copie.identite = Identite{UidCompact(nouvel), 0, copie.identite.Proprietes, {}};
        if (const ResultatAjout a = fctAjouterContactVerifie(copie); a.reussi())
            fiches.ajouterContact(a.slot);
        return;
    }
    // The slots are copied first because ajouterRendezvous inserts into the same index while the
    // loop runs.
    for (const int k : std::vector<int>(fiches.rendezvous(uid))) {
        Rendezvous copie = tabRendezvous[k];
        const QString propre = fctUidRendezvous(k);
        const qsizetype diese = propre.indexOf(u'#');
        // An occurrence keeps its suffix on the new UID, "abc#2" becoming the new UID plus "#2",
        // so the copies form one object of their own.
        copie.identite = Identite{UidCompact(diese > 0 ? nouvel + propre.mid(diese) : nouvel), 0, copie.identite.Proprietes,
                                  copie.identite.Horaire};
        copie.Titre = marque(copie.Titre);
        copie.Id_contact = 0;
        copie.slotContactAjoute = fctSlotContactLie(tabRendezvous[k]);
        // A slot with no horaire gets a default one.
        const Horaire* h = horaireDe(k);
        const Horaire horaire = h ? *h : Horaire{};
        if (const ResultatAjout a = fctAjouterRendezvous(copie, &horaire); a.reussi())
            fiches.ajouterRendezvous(a.slot);
    }
}

} // namespace synchro
