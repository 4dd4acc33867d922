// One two-way run, in three steps. First the server's changes are read
// (nothing written anywhere). Then, without any request, each side is
// compared with the state of the last agreement (an item's ETag, a record's
// fingerprint) and the server's changes are applied to the diary in one
// batch, saved with the new state in one transaction. Last the diary's own
// changes are written to the server, each with If-Match or If-None-Match,
// the state following each answer and saved as it goes. A run cut anywhere
// leaves a diary and a state that agree; the next run finds an item written
// but not yet noted to be the same on both sides and only notes it.
#include "synchro/synchroniseur.h"

#include "persistence/transfert.h"
#include "store/changements.h"
#include "store/occurrences.h"
#include "store/regles.h"
#include "store/state.h"
#include "exchange/objets.h"
#include "synchro/client_bloquant.h"
#include "synchro/dernier_bilan.h"
#include "synchro/empreintes.h"
#include "synchro/etat_diaire.h"
#include "synchro/fiches_locales.h"
#include "synchro/reception.h"
#include "synchro/trousseau.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>
#include <optional>

namespace synchro {

namespace {

QPointer<Synchroniseur>& premier()
{
    static QPointer<Synchroniseur> p;
    return p;
}

// How many writes go between two saves of the state: a run cut short then
// redoes at most these.
constexpr int ECRITURES_PAR_ENREGISTREMENT = 100;

struct Cote {
    Collection collection;
    bool carte = false;
    EtatCollection lu;
    QList<ElementDistant> recus;
};

QString cleConflit(const QString& uid, bool carte)
{
    return (carte ? QStringLiteral("c:") : QStringLiteral("r:")) + uid;
}

QString nomDeAdresse(const QUrl& url)
{
    QString nom = url.path().section(u'/', -1);
    for (const char* extension : {".ics", ".vcf"})
        if (nom.endsWith(QLatin1String(extension)))
            nom.chop(4);
    return QUrl::fromPercentEncoding(nom.toUtf8());
}

QString resumeRendezvous(const Rendezvous& rv)
{
    const std::optional<QDateTime> debut = fctDebutRendezvous(rv);
    if (!debut)
        return QStringLiteral("« %1 »").arg(rv.Titre);
    return QStringLiteral("« %1 », le %2 à %3")
        .arg(rv.Titre, debut->toString(QStringLiteral("dd/MM/yyyy")), debut->toString(QStringLiteral("hh:mm")));
}

QString resumeContact(const Contact& c)
{
    return (c.Prenom + u' ' + c.Nom).trimmed();
}

QString resumeLocal(const QString& uid, bool carte, const FichesLocales& fiches)
{
    if (carte)
        return fiches.contact(uid) ? resumeContact(tabContact[fiches.contact(uid)]) : QString();
    const std::vector<int>& cases = fiches.rendezvous(uid);
    return cases.empty() ? QString() : resumeRendezvous(tabRendezvous[cases.front()]);
}

QString resumeServeur(const ObjetRecu& objet)
{
    if (objet.carte)
        return objet.contact ? resumeContact(objet.contact->record) : QString();
    return objet.rendezvous.empty() ? QString() : resumeRendezvous(objet.rendezvous.front().record);
}

QByteArray empreinteLocale(const QString& uid, bool carte, const FichesLocales& fiches)
{
    return carte ? fiches.empreinteContact(uid) : fiches.empreinteRendezvous(uid);
}

} // namespace

struct ConflitGarde {
    QUrl collection;
    bool carte = false;
    ElementDistant element;
    ObjetRecu objet;
};

struct Synchroniseur::Execution {
    bool enCours = false;
    bool abandon = false;
    quint64 numero = 0;  // of the run going on or last run: a limit set for one never stops the next
    ModeConflits mode = ModeConflits::Copies;
    std::optional<Compte> compteImpose;
    CompteEnregistre collectionsImposees;
    QHash<QString, ConflitGarde> conflits;

    std::unique_ptr<ClientBloquant> clientGarde;
    Compte compteGarde;

    // The diary's change sets not made by a run, counted: a run that found
    // the server unchanged and nothing counted since the last run that left
    // nothing to send to the same collections has nothing to send either,
    // and skips comparing every record (most of a run with no change).
    quint64 changementsLocaux = 0;
    // The runs' own change sets: a conflict's copy made after the send pass
    // (a write refused with 412, the read after the writes) waits for the
    // next whole run.
    quint64 changementsDesRuns = 0;
    std::optional<quint64> rienAEnvoyerDepuis;  // the count when the last run left nothing to send
    QList<QUrl> rienAEnvoyerVers;
    bool serveurAChange = false;  // this run read something new from the server

    // One run's work.
    BilanSynchro bilan;
    std::optional<FichesLocales> fiches;

    bool echouer(const QString& message)
    {
        bilan.reussi = false;
        bilan.message = message;
        return false;
    }
    bool enregistrer()
    {
        const ResultatTransfert r = subTransfert(true);
        if (!r.reussi)
            return echouer(QStringLiteral("La synchronisation n'a pas pu enregistrer l'agenda : %1").arg(r.raison));
        return true;
    }
    void traiterRecu(const Cote& cote, const ElementDistant& element);
    void reussir();
    bool executer();
    bool lire(ClientBloquant& client, Cote& cote);
    bool envoyer(ClientBloquant& client, Cote& cote);
    bool reprendre(ClientBloquant& client, Cote& cote, const QList<QUrl>& urls);
    bool recevoir(ClientBloquant& client, std::vector<Cote>& cotes);
};

// A server's item new or changed since the last agreement, compared with the
// diary's record of the same UID.
void Synchroniseur::Execution::traiterRecu(const Cote& cote, const ElementDistant& element)
{
    EtatSynchro& etat = etatDuDiaire();
    FichesLocales& f = *fiches;
    const QUrl& col = cote.collection.url;
    const std::optional<ObjetRecu> objet = lireObjet(element.donnees, cote.carte, nomDeAdresse(element.url));
    if (!objet || !objet->gardable()) {
        // Nothing Corvane can hold: left on the server as it is, and not read again until it changes.
        const QString uid = objet ? objet->uid : nomDeAdresse(element.url);
        if (!empreinteLocale(uid, cote.carte, f).isEmpty())
            return;  // a record of ours has that UID: it decides at the next change
        etat.definir(col, {uid, element.url, element.etag, EMPREINTE_NON_GARDE});
        return;
    }
    const QString& uid = objet->uid;
    const std::optional<EtatElement> connu = etat.parUid(col, uid);
    const QByteArray local = empreinteLocale(uid, cote.carte, f);
    const QByteArray serveur = empreinteObjet(*objet, f);
    const bool memesProprietes = proprietesLocales(uid, cote.carte, f) == objet->proprietes;
    if (local.isEmpty()) {
        // New on the server, or deleted here and changed there: the changed one stays.
        appliquerObjet(*objet, f);
        ++bilan.recus;
    } else if (connu && connu->empreinte == local) {
        // Changed on the server only.
        if (serveur != local || !memesProprietes) {
            appliquerObjet(*objet, f);
            ++bilan.recus;
        }
    } else if (serveur == local) {
        // Both sides say the same: a write whose answer was lost, or the same change made twice.
        if (!memesProprietes)
            appliquerObjet(*objet, f);
    } else {
        ++bilan.conflits;
        if (mode == ModeConflits::Demander) {
            bilan.conflitsEnAttente << ConflitSynchro{uid, cote.carte, resumeLocal(uid, cote.carte, f),
                                                      resumeServeur(*objet)};
            conflits.insert(cleConflit(uid, cote.carte), {col, cote.carte, element, *objet});
            return;  // both sides stay as they are until the user chooses
        }
        copierEnConflit(uid, cote.carte, f);
        appliquerObjet(*objet, f);
        ++bilan.recus;
    }
    etat.definir(col, {uid, element.url, element.etag, empreinteLocale(uid, cote.carte, f)});
}

bool Synchroniseur::Execution::lire(ClientBloquant& client, Cote& cote)
{
    EtatSynchro& etat = etatDuDiaire();
    const std::optional<EtatCollectionConnue> connue = etat.collection(cote.collection.url);
    const Resultat<EtatCollection> r =
        client.lireCollection(cote.collection, connue ? connue->jetonSynchro : QString(), connue ? connue->ctag : QString());
    if (!r.reussi()) {
        if (r.erreur.genre == GenreErreur::Certificat)
            bilan.certificatNonApprouve = r.erreur.empreinteCertificat;
        return echouer(r.erreur.message);
    }
    cote.lu = r.valeur;
    if (cote.lu.inchange)
        return true;
    QList<QUrl> aLire;
    for (const VersionElement& v : std::as_const(cote.lu.presents)) {
        const std::optional<EtatElement> e = etat.parUrl(cote.collection.url, v.url);
        if (!e || v.etag.isEmpty() || e->etag != v.etag)
            aLire << v.url;
    }
    if (aLire.isEmpty())
        return true;
    const Resultat<QList<ElementDistant>> contenus = client.recuperer(cote.collection, aLire);
    if (!contenus.reussi())
        return echouer(contenus.erreur.message);
    cote.recus = contenus.valeur;
    return true;
}

// Items refused with 412 (changed on the server since read, or already
// there): read now and settled as received ones.
bool Synchroniseur::Execution::reprendre(ClientBloquant& client, Cote& cote, const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return true;
    const Resultat<QList<ElementDistant>> contenus = client.recuperer(cote.collection, urls);
    if (!contenus.reussi())
        return echouer(contenus.erreur.message);
    QSet<QString> trouves;
    {
        const LotChangements lot(Origine::Synchronisation);
        for (const ElementDistant& e : contenus.valeur) {
            trouves.insert(cleAdresse(e.url));
            traiterRecu(cote, e);
        }
    }
    // Gone meanwhile: the next full listing settles it.
    for (const QUrl& url : urls)
        if (!trouves.contains(cleAdresse(url)))
            if (const auto e = etatDuDiaire().parUrl(cote.collection.url, url))
                etatDuDiaire().definir(cote.collection.url, {e->uid, url, {}, e->empreinte});
    return true;
}

bool Synchroniseur::Execution::envoyer(ClientBloquant& client, Cote& cote)
{
    EtatSynchro& etat = etatDuDiaire();
    FichesLocales& f = *fiches;
    const QUrl& col = cote.collection.url;
    QList<QUrl> refuses;
    int depuisEnregistrement = 0;
    const auto noterEcriture = [&]() -> bool {
        if (++depuisEnregistrement < ECRITURES_PAR_ENREGISTREMENT)
            return true;
        depuisEnregistrement = 0;
        return enregistrer();
    };
    const auto reponse = [&](const Erreur& e) {
        return echouer(e.message.isEmpty() ? QStringLiteral("La synchronisation a échoué.") : e.message);
    };
    const QList<QString> uids = cote.carte ? f.uidsContacts() : f.uidsRendezvous();
    for (const QString& uid : uids) {
        if (abandon)
            return echouer(QStringLiteral("La synchronisation a été interrompue avant la fin : le reste se fera à la "
                                          "prochaine."));
        if (conflits.contains(cleConflit(uid, cote.carte)))
            continue;
        const QByteArray local = empreinteLocale(uid, cote.carte, f);
        const std::optional<EtatElement> connu = etat.parUid(col, uid);
        if (local.isEmpty() || (connu && (connu->empreinte == local || connu->empreinte == EMPREINTE_NON_GARDE)))
            continue;
        const QByteArray donnees =
            cote.carte ? echange::fctObjetCarte(f.contact(uid)) : echange::fctObjetEvenement(f.rendezvous(uid));
        if (donnees.isEmpty())
            continue;
        const QUrl url = connu ? connu->url : ClientDav::adresseNouvelElement(cote.collection, uid, cote.carte);
        const Resultat<QByteArray> r = client.ecrire(url, donnees, cote.carte, connu ? connu->etag : QByteArray());
        if (r.conflit) {
            if (!connu)
                etat.definir(col, {uid, url, {}, {}});
            refuses << url;
            continue;
        }
        if (!r.reussi())
            return reponse(r.erreur);
        etat.definir(col, {uid, url, r.valeur, local});
        ++bilan.envoyes;
        if (!noterEcriture())
            return false;
    }
    for (const EtatElement& e : etat.elements(col)) {
        if (abandon)
            return echouer(QStringLiteral("La synchronisation a été interrompue avant la fin : le reste se fera à la "
                                          "prochaine."));
        const bool present = cote.carte ? f.contact(e.uid) != 0 : !f.rendezvous(e.uid).empty();
        if (e.empreinte == EMPREINTE_NON_GARDE || present || conflits.contains(cleConflit(e.uid, cote.carte)))
            continue;
        const Resultat<bool> r = client.supprimer(e.url, e.etag);
        if (r.conflit) {
            refuses << e.url;
            continue;
        }
        if (!r.reussi() && r.erreur.statutHttp != 404)
            return reponse(r.erreur);
        etat.oublier(col, e.uid);
        ++bilan.supprimes;
        if (!noterEcriture())
            return false;
    }
    return reprendre(client, cote, refuses);
}

// 1. What changed on the server; 2. each side against the last agreement,
// and the server's changes into the diary, saved with the state.
bool Synchroniseur::Execution::recevoir(ClientBloquant& client, std::vector<Cote>& cotes)
{
    EtatSynchro& etat = etatDuDiaire();
    // 1. What changed on the server.
    for (Cote& cote : cotes) {
        cote.recus.clear();
        cote.lu = {};
        if (!lire(client, cote))
            return false;
    }

    // 2. Each side against the last agreement; the server's changes into the diary.
    fiches = FichesLocales::lire();
    {
        const LotChangements lot(Origine::Synchronisation);
        for (Cote& cote : cotes) {
            const QUrl& col = cote.collection.url;
            if (!cote.lu.inchange) {
                QList<EtatElement> partis;
                if (cote.lu.complet) {
                    QSet<QString> presents;
                    for (const VersionElement& v : std::as_const(cote.lu.presents))
                        presents.insert(cleAdresse(v.url));
                    for (const EtatElement& e : etat.elements(col))
                        if (!presents.contains(cleAdresse(e.url)))
                            partis << e;
                } else {
                    for (const QUrl& url : std::as_const(cote.lu.supprimes))
                        if (const auto e = etat.parUrl(col, url))
                            partis << *e;
                }
                for (const EtatElement& e : std::as_const(partis)) {
                    const QByteArray local = empreinteLocale(e.uid, cote.carte, *fiches);
                    // Changed here and deleted there: the changed one stays, and goes back as new.
                    if (!local.isEmpty() && local == e.empreinte) {
                        supprimerLocal(e.uid, cote.carte, *fiches);
                        ++bilan.supprimes;
                    }
                    etat.oublier(col, e.uid);
                }
                for (const ElementDistant& element : std::as_const(cote.recus))
                    traiterRecu(cote, element);
                if (!partis.isEmpty() || !cote.recus.isEmpty())
                    serveurAChange = true;
            }
            // Written only when it moved: a run with nothing new writes nothing.
            const std::optional<EtatCollectionConnue> avant = etat.collection(col);
            if (!avant || avant->jetonSynchro != cote.lu.jetonSynchro || avant->ctag != cote.lu.ctag)
                etat.definirCollection({col, cote.lu.jetonSynchro, cote.lu.ctag});
        }
    }
    return enregistrer();
}

bool Synchroniseur::Execution::executer()
{
    bilan = BilanSynchro{};
    fiches.reset();
    serveurAChange = false;
    const quint64 changementsAuDebut = changementsLocaux;
    Compte compte;
    CompteEnregistre enregistre;
    if (compteImpose) {
        compte = *compteImpose;
        enregistre = collectionsImposees;
    } else {
        const std::optional<CompteEnregistre> lu = lireCompte();
        if (!lu || lu->adresse.isEmpty())
            return echouer(QStringLiteral("Aucun compte de synchronisation n'est réglé : donnez-le avec « corvane "
                                          "--synchro-compte URL UTILISATEUR » ou dans le panneau Synchronisation."));
        enregistre = *lu;
        QString erreur;
        const std::optional<QString> motDePasse =
            lireMotDePasse(cleTrousseau(enregistre.adresse.toString(), enregistre.utilisateur), erreur);
        if (!motDePasse)
            return echouer(QStringLiteral("Le mot de passe du compte n'a pas pu être lu : %1.").arg(erreur));
        compte.adresse = enregistre.adresse;
        compte.utilisateur = enregistre.utilisateur;
        compte.motDePasse = *motDePasse;
        compte.certificatsApprouves = enregistre.certificatsApprouves;
    }
    std::vector<Cote> cotes;
    // The address book first: an appointment received finds its contact.
    if (!enregistre.carnet.isEmpty())
        cotes.push_back({Collection{enregistre.carnet, enregistre.nomCarnet, false, true, false, true, {}, {}}, true, {}, {}});
    if (!enregistre.agenda.isEmpty())
        cotes.push_back({Collection{enregistre.agenda, enregistre.nomAgenda, true, false, true, true, {}, {}}, false, {}, {}});
    if (cotes.empty())
        return echouer(QStringLiteral("Le compte de synchronisation n'a ni agenda ni carnet d'adresses choisi."));

    // Kept from one run to the next while the account stays: its
    // connection to the server is open already.
    const auto memeCompte = [](const Compte& a, const Compte& b) {
        return a.adresse == b.adresse && a.utilisateur == b.utilisateur && a.motDePasse == b.motDePasse
               && a.certificatsApprouves == b.certificatsApprouves && a.delaiSecondes == b.delaiSecondes;
    };
    if (!clientGarde || !memeCompte(compteGarde, compte)) {
        clientGarde = std::make_unique<ClientBloquant>(compte);
        clientGarde->interrompreSi([this] { return abandon; });
        compteGarde = compte;
        rienAEnvoyerDepuis.reset();
    }
    ClientBloquant& client = *clientGarde;
    struct Compteur {
        BilanSynchro& bilan;
        ClientBloquant& client;
        int avant;
        ~Compteur() { bilan.requetes = client.client().requetesEnvoyees() - avant; }
    } compteur{bilan, client, client.client().requetesEnvoyees()};
    if (!recevoir(client, cotes)) {
        rienAEnvoyerDepuis.reset();
        return false;
    }

    QList<QUrl> collections;
    for (const Cote& cote : cotes)
        collections << cote.collection.url;
    if (!serveurAChange && conflits.isEmpty() && rienAEnvoyerDepuis == changementsAuDebut
        && rienAEnvoyerVers == collections) {
        reussir();
        return true;
    }
    rienAEnvoyerDepuis.reset();
    const quint64 changementsAvantEnvoi = changementsDesRuns;

    // 3. The diary's changes to the server.
    const int supprimesRecus = bilan.supprimes;
    for (Cote& cote : cotes)
        if (!envoyer(client, cote)) {
            enregistrer();  // what was written is noted
            return false;
        }
    if (!enregistrer())
        return false;
    // A token read before our own writes: an item we added and someone
    // deleted since would be in no later delta (it neither was nor is).
    // One more read from that token takes our writes in, and moves it past them.
    const int envoisSupprimes = bilan.supprimes - supprimesRecus;
    if (bilan.envoyes + envoisSupprimes > 0 && !recevoir(client, cotes))
        return false;
    // Nothing left to send, unless the diary changed meanwhile (the event
    // loop turns while the server answers), the run changed it after its
    // send pass, or a conflict waits for its answer.
    if (conflits.isEmpty() && changementsDesRuns == changementsAvantEnvoi) {
        rienAEnvoyerDepuis = changementsAuDebut;
        rienAEnvoyerVers = collections;
    }
    reussir();
    return true;
}

void Synchroniseur::Execution::reussir()
{
    bilan.reussi = true;
    bilan.message = QStringLiteral("Synchronisation terminée : %1 reçu(s), %2 envoyé(s), %3 supprimé(s), %4 conflit(s).")
                        .arg(bilan.recus)
                        .arg(bilan.envoyes)
                        .arg(bilan.supprimes)
                        .arg(bilan.conflits);
    if (!bilan.conflitsEnAttente.isEmpty())
        bilan.message += QStringLiteral(" %1 en attente de votre choix.").arg(bilan.conflitsEnAttente.size());
}

Synchroniseur::Synchroniseur(QObject* parent) : QObject(parent), execution_(new Execution)
{
    connect(&changements(), &Changements::changementFait, this, [this](const Changement& c) {
        if (c.vide())
            return;
        if (c.origine == Origine::Synchronisation)
            ++execution_->changementsDesRuns;
        else
            ++execution_->changementsLocaux;
    });
    if (!premier())
        premier() = this;
}

Synchroniseur::~Synchroniseur()
{
    delete execution_;
}

Synchroniseur* Synchroniseur::principal()
{
    return premier().data();
}

void Synchroniseur::utiliserCompte(const Compte& compte, const CompteEnregistre& collections)
{
    // Another account or other collections do a whole run: see executer().
    execution_->compteImpose = compte;
    execution_->collectionsImposees = collections;
}

bool Synchroniseur::lancer(ModeConflits mode)
{
    if (execution_->enCours)
        return false;
    if (!execution_->compteImpose) {
        const std::optional<CompteEnregistre> compte = lireCompte();
        if (!compte || compte->adresse.isEmpty())
            return false;
    }
    execution_->enCours = true;
    execution_->abandon = false;
    ++execution_->numero;
    execution_->mode = mode;
    execution_->conflits.clear();
    QTimer::singleShot(0, this, [this] {
        execution_->executer();
        execution_->bilan.fin = QDateTime::currentDateTimeUtc();
        // The saved account's runs only: a run on an account being tried is no one's last result.
        if (!execution_->compteImpose)
            enregistrerDernierBilan(execution_->bilan);
        execution_->fiches.reset();
        execution_->enCours = false;
        emit termine(execution_->bilan);
    });
    return true;
}

bool Synchroniseur::enCours() const
{
    return execution_->enCours;
}

void Synchroniseur::attendre(int limiteMs)
{
    if (!execution_->enCours)
        return;
    QEventLoop boucle;
    const QMetaObject::Connection fin = connect(this, &Synchroniseur::termine, &boucle, &QEventLoop::quit);
    limiter(limiteMs);
    if (execution_->enCours)
        boucle.exec();
    disconnect(fin);
}

void Synchroniseur::limiter(int limiteMs)
{
    if (!execution_->enCours)
        return;
    QTimer::singleShot(limiteMs, this, [this, numero = execution_->numero] {
        if (execution_->enCours && execution_->numero == numero)
            execution_->abandon = true;
    });
}

void Synchroniseur::resoudreConflit(const QString& uid, ChoixConflit choix)
{
    Execution& x = *execution_;
    QString cle = cleConflit(uid, false);
    if (!x.conflits.contains(cle))
        cle = cleConflit(uid, true);
    const auto it = x.conflits.constFind(cle);
    if (it == x.conflits.constEnd())
        return;
    const ConflitGarde c = *it;
    x.conflits.erase(it);
    x.rienAEnvoyerDepuis.reset();  // "mine" goes to the server at the next run
    EtatSynchro& etat = etatDuDiaire();
    FichesLocales fiches = FichesLocales::lire();
    {
        const LotChangements lot(Origine::Synchronisation);
        if (choix == ChoixConflit::GarderLesDeux)
            copierEnConflit(c.objet.uid, c.carte, fiches);
        if (choix != ChoixConflit::GarderLaMienne)
            appliquerObjet(c.objet, fiches);
    }
    // Mine: the server's version is the one it replaces at the next run
    // (If-Match on its ETag); the server's: both sides now agree.
    const QByteArray local = empreinteLocale(c.objet.uid, c.carte, fiches);
    etat.definir(c.collection, {c.objet.uid, c.element.url, c.element.etag,
                                choix == ChoixConflit::GarderLaMienne ? QByteArray() : local});
    subTransfert(true);
}

} // namespace synchro
