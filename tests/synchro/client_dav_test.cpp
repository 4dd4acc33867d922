// The CalDAV/CardDAV engine against real servers on loopback (Radicale with
// authentication, Xandikos), with python3-caldav acting as a second client,
// and against a server that answers badly.
#include "serveurs.h"

#include "synchro/client_bloquant.h"

#include <QProcess>
#include <QSslCertificate>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

using namespace synchro;

namespace {

// The account for a test server has a ten-second timeout; the error tests lower it to two so that
// a silent server fails quickly.
Compte compteDe(const ServeurEssai& s)
{
    Compte c;
    c.adresse = s.adresse;
    c.utilisateur = s.utilisateur;
    c.motDePasse = s.motDePasse;
    c.delaiSecondes = 10;
    return c;
}

// A minimal iCalendar event with fixed stamp and times, where only the UID and summary vary. Its
// lines end with CRLF, as that format requires.
QByteArray evenement(const QString& uid, const QString& titre)
{
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Corvane//Essai//FR\r\nBEGIN:VEVENT\r\n"
                          "UID:%1\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:20261215T090000Z\r\nDTEND:20261215T100000Z\r\n"
                          "SUMMARY:%2\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(uid, titre)
        .toUtf8();
}

// A vCard 4.0 card; arg with two arguments replaces both occurrences of %2, so the full name and
// the structured name both take the given name.
QByteArray carte(const QString& uid, const QString& nom)
{
    return QStringLiteral("BEGIN:VCARD\r\nVERSION:4.0\r\nUID:%1\r\nFN:%2\r\nN:%2;;;;\r\nEND:VCARD\r\n")
        .arg(uid, nom)
        .toUtf8();
}

// The pointer goes into the list and is valid only while that list lives. It is nullptr when no
// collection has exactly this URL.
const Collection* trouver(const QList<Collection>& liste, const QUrl& url)
{
    for (const Collection& c : liste)
        if (c.url == url)
            return &c;
    return nullptr;
}

bool contient(const QList<VersionElement>& liste, const QUrl& url)
{
    return std::any_of(liste.begin(), liste.end(), [&](const VersionElement& v) { return v.url == url; });
}

using Demarrage = std::unique_ptr<ServeurEssai> (*)();

// Each test in this suite runs once for each start function given at instantiation, each time
// against a freshly started server. SetUp stops the test if the server failed to start, and shows
// its error.
class ServeurReelTest : public ::testing::TestWithParam<Demarrage> {
protected:
    void SetUp() override
    {
        serveur = GetParam()();
        ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    }
    std::unique_ptr<ServeurEssai> serveur;
};

TEST_P(ServeurReelTest, DiscoveryFindsTheCalendarsAndAddressBooksFromTheServerAddressAlone)
{
    ClientBloquant client(compteDe(*serveur));
    const Resultat<Decouverte> r = client.decouvrir();
    ASSERT_TRUE(r.reussi()) << r.erreur.message.toStdString();
    // The server's known calendar and address book must both be found, matched by exact URL.
    const Collection* agenda = trouver(r.valeur.agendas, serveur->agenda);
    ASSERT_NE(agenda, nullptr);
    EXPECT_TRUE(agenda->agenda);
    EXPECT_TRUE(agenda->evenements);
    EXPECT_FALSE(agenda->nom.isEmpty());
    const Collection* carnet = trouver(r.valeur.carnets, serveur->carnet);
    ASSERT_NE(carnet, nullptr);
    EXPECT_TRUE(carnet->carnet);
    EXPECT_FALSE(carnet->agenda);
    // Only the Radicale setup is checked for the calendar's display name and for its separate
    // tasks-only collection.
    if (serveur->nom == QLatin1String("Radicale")) {
        EXPECT_EQ(agenda->nom, QStringLiteral("Travail"));
        const Collection* taches = trouver(r.valeur.agendas, QUrl(serveur->adresse.resolved(QUrl("alice/taches/"))));
        ASSERT_NE(taches, nullptr);
        EXPECT_FALSE(taches->evenements) << "a tasks-only calendar holds no appointments";
    }
}

// The address typed may be deeper than the root: the principal's, or a calendar's.
TEST_P(ServeurReelTest, DiscoveryStartsFromAnAddressInsideTheAccountToo)
{
    // Discovery starts first from the calendar's parent, then from the calendar itself. Resolving
    // ".." against a path such as /a/b/ gives /a/.
    for (const QUrl& depart : {serveur->agenda.resolved(QUrl("..")), serveur->agenda}) {
        SCOPED_TRACE(depart.toString().toStdString());
        Compte c = compteDe(*serveur);
        c.adresse = depart;
        ClientBloquant client(c);
        const Resultat<Decouverte> r = client.decouvrir();
        ASSERT_TRUE(r.reussi()) << r.erreur.message.toStdString();
        EXPECT_NE(trouver(r.valeur.agendas, serveur->agenda), nullptr);
        EXPECT_NE(trouver(r.valeur.carnets, serveur->carnet), nullptr);
    }
}

// The whole life of items: read, fetched, written only over the version
// read, deleted only as read; every stale write is a conflict and changes
// nothing on the server.
TEST_P(ServeurReelTest, ItemsAreReadFetchedAndWrittenOnlyOverTheVersionRead)
{
    ClientBloquant client(compteDe(*serveur));
    const Resultat<Decouverte> d = client.decouvrir();
    ASSERT_TRUE(d.reussi()) << d.erreur.message.toStdString();
    const Collection agenda = *trouver(d.valeur.agendas, serveur->agenda);

    // The phone adds an event; the first read sees the whole collection.
    const QUrl duTelephone(serveur->telephone({QStringLiteral("evenement"), serveur->agenda.toString(),
                                               QStringLiteral("tel-1"), QStringLiteral("Dentiste")}));
    // An empty or invalid URL from the phone helper means the second client failed; its error is
    // shown.
    ASSERT_TRUE(duTelephone.isValid() && !duTelephone.isEmpty()) << serveur->erreur.toStdString();
    Resultat<EtatCollection> lu = client.lireCollection(agenda);
    ASSERT_TRUE(lu.reussi()) << lu.erreur.message.toStdString();
    EXPECT_TRUE(lu.valeur.complet);
    ASSERT_TRUE(contient(lu.valeur.presents, duTelephone));
    // The token and ctag from this first full read are kept for the incremental reads further
    // down.
    const QString jeton = lu.valeur.jetonSynchro;
    const QString ctag = lu.valeur.ctag;

    const Resultat<QList<ElementDistant>> recus = client.recuperer(agenda, {duTelephone});
    ASSERT_TRUE(recus.reussi()) << recus.erreur.message.toStdString();
    ASSERT_EQ(recus.valeur.size(), 1);
    EXPECT_TRUE(recus.valeur[0].donnees.contains("SUMMARY:Dentiste"));
    EXPECT_FALSE(recus.valeur[0].etag.isEmpty());
    // This ETag names the phone's first version; it is used later as the stale version.
    const QByteArray etagTelephone = recus.valeur[0].etag;

    // Nothing changed: the next read says so in one or two requests.
    const int avant = client.client().requetesEnvoyees();
    lu = client.lireCollection(agenda, jeton, ctag);
    ASSERT_TRUE(lu.reussi()) << lu.erreur.message.toStdString();
    EXPECT_TRUE(lu.valeur.inchange);
    EXPECT_TRUE(lu.valeur.presents.isEmpty());
    // Counting the requests sent before and after the read checks that an unchanged collection
    // costs at most two requests.
    EXPECT_LE(client.client().requetesEnvoyees() - avant, 2);

    // A new item of ours; the same href again as "new" is a conflict, not an overwrite.
    const QUrl notre = ClientDav::adresseNouvelElement(agenda, QStringLiteral("corvane-1"), false);
    const Resultat<QByteArray> cree = client.ecrire(notre, evenement(QStringLiteral("corvane-1"), QStringLiteral("Réunion")), false);
    ASSERT_TRUE(cree.reussi()) << cree.erreur.message.toStdString();
    // The second write at the same href, again without an ETag, is expected to come back as a
    // conflict, not to replace the first.
    const Resultat<QByteArray> doublon =
        client.ecrire(notre, evenement(QStringLiteral("corvane-1"), QStringLiteral("Écrasé")), false);
    EXPECT_TRUE(doublon.conflit);
    // The ETag to change it with: from the PUT, or from a fresh read when the server sent none.
    QByteArray etag = cree.valeur;
    if (etag.isEmpty())
        etag = client.recuperer(agenda, {notre}).valeur.value(0).etag;
    ASSERT_FALSE(etag.isEmpty());

    const Resultat<QByteArray> change =
        client.ecrire(notre, evenement(QStringLiteral("corvane-1"), QStringLiteral("Réunion déplacée")), false, etag);
    ASSERT_TRUE(change.reussi()) << change.erreur.message.toStdString();
    // etag now names the version that was just replaced, so writing or deleting with it again must
    // be refused.
    const Resultat<QByteArray> perime =
        client.ecrire(notre, evenement(QStringLiteral("corvane-1"), QStringLiteral("Version périmée")), false, etag);
    EXPECT_TRUE(perime.conflit) << "a write over a version we no longer hold must be refused";
    EXPECT_TRUE(client.supprimer(notre, etag).conflit);

    // The phone changes its event: our change of the old version is a conflict.
    serveur->telephone({QStringLiteral("evenement"), serveur->agenda.toString(), QStringLiteral("tel-1"),
                        QStringLiteral("Dentiste à 11 h")});
    // etagTelephone names the phone's earlier version, which the phone has just replaced.
    EXPECT_TRUE(client.ecrire(duTelephone, evenement(QStringLiteral("tel-1"), QStringLiteral("Ma version")), false,
                              etagTelephone)
                    .conflit);

    // The server holds the last good versions, nothing stale.
    const Resultat<QList<ElementDistant>> apres = client.recuperer(agenda, {notre, duTelephone});
    ASSERT_TRUE(apres.reussi());
    ASSERT_EQ(apres.valeur.size(), 2);
    for (const ElementDistant& e : apres.valeur) {
        EXPECT_FALSE(e.donnees.contains("Écrasé") || e.donnees.contains("périmée") || e.donnees.contains("Ma version"))
            << e.donnees.toStdString();
        EXPECT_TRUE(e.donnees.contains(e.url == notre ? QByteArray("Réunion déplacée") : QByteArray("Dentiste à 11 h")));
    }

    // The read since the token sees our item and the phone's change...
    lu = client.lireCollection(agenda, jeton, ctag);
    ASSERT_TRUE(lu.reussi());
    EXPECT_FALSE(lu.valeur.inchange);
    EXPECT_TRUE(contient(lu.valeur.presents, notre));
    EXPECT_TRUE(contient(lu.valeur.presents, duTelephone));
    const QString jeton2 = lu.valeur.jetonSynchro;
    const QString ctag2 = lu.valeur.ctag;

    // ... and, after the deletes, that they went.
    const QByteArray etagNotre = apres.valeur[0].url == notre ? apres.valeur[0].etag : apres.valeur[1].etag;
    EXPECT_TRUE(client.supprimer(notre, etagNotre).reussi());
    serveur->telephone({QStringLiteral("supprimer"), duTelephone.toString()});
    lu = client.lireCollection(agenda, jeton2, ctag2);
    ASSERT_TRUE(lu.reussi());
    // A server may send a full listing instead of a list of changes. In that case, absence from
    // the listing stands for the deletion; otherwise both URLs must appear among the deleted
    // items.
    if (lu.valeur.complet) {
        EXPECT_FALSE(contient(lu.valeur.presents, notre));
        EXPECT_FALSE(contient(lu.valeur.presents, duTelephone));
    } else {
        EXPECT_TRUE(lu.valeur.supprimes.contains(notre));
        EXPECT_TRUE(lu.valeur.supprimes.contains(duTelephone));
    }
}

// Servers without sync-collection are read through the ctag and the ETags.
TEST_P(ServeurReelTest, WithoutSyncCollectionTheCtagAndEtagsTellWhatChanged)
{
    ClientBloquant client(compteDe(*serveur));
    const Resultat<Decouverte> d = client.decouvrir();
    ASSERT_TRUE(d.reussi()) << d.erreur.message.toStdString();
    Collection carnet = *trouver(d.valeur.carnets, serveur->carnet);
    // Turning off sync-collection on this copy forces the read through the ctag and the ETags,
    // even if the server supports sync-collection.
    carnet.synchroCollection = false;

    const QUrl url = ClientDav::adresseNouvelElement(carnet, QStringLiteral("carte-1"), true);
    ASSERT_TRUE(client.ecrire(url, carte(QStringLiteral("carte-1"), QStringLiteral("Martin")), true).reussi());
    Resultat<EtatCollection> lu = client.lireCollection(carnet);
    ASSERT_TRUE(lu.reussi()) << lu.erreur.message.toStdString();
    EXPECT_TRUE(lu.valeur.complet);
    ASSERT_TRUE(contient(lu.valeur.presents, url));
    const Resultat<QList<ElementDistant>> recus = client.recuperer(carnet, {url});
    ASSERT_EQ(recus.valeur.size(), 1);
    EXPECT_TRUE(recus.valeur[0].donnees.contains("FN:Martin"));

    // A server may return no ctag; the unchanged check is then skipped.
    if (!lu.valeur.ctag.isEmpty()) {
        const Resultat<EtatCollection> encore = client.lireCollection(carnet, {}, lu.valeur.ctag);
        EXPECT_TRUE(encore.valeur.inchange);
    }
}

// The name generator labels index 0 "Radicale" and any other index "Xandikos", matching the order
// of the values.
INSTANTIATE_TEST_SUITE_P(Serveurs, ServeurReelTest, ::testing::Values(&demarrerRadicale, &demarrerXandikos),
                         [](const auto& info) { return info.index == 0 ? "Radicale" : "Xandikos"; });

TEST(CompteTest, AWrongPasswordIsAnAuthenticationFailureInFrench)
{
    auto serveur = demarrerRadicale();
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    Compte c = compteDe(*serveur);
    c.motDePasse = QStringLiteral("mauvais");
    ClientBloquant client(c);
    const Resultat<Decouverte> r = client.decouvrir();
    // The test expects both the kind and the HTTP status 401 to be kept, and a French message that
    // mentions the password.
    EXPECT_EQ(r.erreur.genre, GenreErreur::Authentification);
    EXPECT_EQ(r.erreur.statutHttp, 401);
    EXPECT_TRUE(r.erreur.message.contains(QStringLiteral("mot de passe"))) << r.erreur.message.toStdString();
}

// Every way a server can fail, turned into its kind and a French sentence.
TEST(ErreursTest, EveryFailureOfTheServerBecomesAFrenchMessage)
{
    struct Cas {
        QString mode;
        GenreErreur genre;
        QString extrait;
    };
    // Each mode starts a fake server that fails in that way. The extract is a piece of the French
    // message expected for that failure.
    const Cas cas[] = {
        {QStringLiteral("500"), GenreErreur::Serveur, QStringLiteral("erreur interne (500)")},
        {QStringLiteral("503"), GenreErreur::Serveur, QStringLiteral("indisponible (503)")},
        {QStringLiteral("401"), GenreErreur::Authentification, QStringLiteral("mot de passe")},
        {QStringLiteral("xml"), GenreErreur::ReponseIllisible, QStringLiteral("XML mal formé")},
        {QStringLiteral("pas-multistatus"), GenreErreur::ReponseIllisible, QStringLiteral("multistatus")},
        {QStringLiteral("silence"), GenreErreur::Delai, QStringLiteral("ne répond pas")},
        {QStringLiteral("ferme"), GenreErreur::Injoignable, QStringLiteral("fermé la connexion")},
        {QStringLiteral("redirection-http"), GenreErreur::AdresseRefusee, QStringLiteral("n'est pas chiffrée")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode.toStdString());
        auto serveur = demarrerFactice(c.mode);
        ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
        Compte compte = compteDe(*serveur);
        // A two-second timeout keeps the silent-server case short.
        compte.delaiSecondes = 2;
        ClientBloquant client(compte);
        const Resultat<Decouverte> r = client.decouvrir();
        EXPECT_EQ(r.erreur.genre, c.genre) << r.erreur.message.toStdString();
        EXPECT_TRUE(r.erreur.message.contains(c.extrait)) << r.erreur.message.toStdString();
        // A write to such a server is a failure too, never a success.
        const Resultat<QByteArray> ecrit = client.ecrire(serveur->adresse.resolved(QUrl("a.ics")),
                                                         evenement(QStringLiteral("a"), QStringLiteral("a")), false);
        EXPECT_FALSE(ecrit.reussi());
    }
}

TEST(ErreursTest, AnAddressIsRefusedBeforeAnyRequestUnlessEncryptedOrLocal)
{
    struct Cas {
        QString adresse;
        bool refusee;
    };
    // Plain http is accepted only for loopback hosts: any 127.x address, ::1 and localhost. Other
    // schemes, remote http hosts and text that is not a URL are refused.
    const Cas cas[] = {
        {QStringLiteral("http://exemple.org/dav/"), true},
        {QStringLiteral("http://192.168.1.10/"), true},
        {QStringLiteral("ftp://exemple.org/"), true},
        {QStringLiteral("pas une adresse"), true},
        {QStringLiteral("https://exemple.org/dav/"), false},
        {QStringLiteral("http://127.0.0.1:5232/"), false},
        {QStringLiteral("http://127.8.9.10/"), false},
        {QStringLiteral("http://[::1]:8080/"), false},
        {QStringLiteral("http://localhost/"), false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.adresse.toStdString());
        EXPECT_EQ(!raisonAdresseRefusee(QUrl(c.adresse)).isEmpty(), c.refusee);
    }
    Compte compte;
    compte.adresse = QUrl(QStringLiteral("http://exemple.org/dav/"));
    compte.utilisateur = QStringLiteral("alice");
    compte.motDePasse = QStringLiteral("secret");
    ClientBloquant client(compte);
    const Resultat<Decouverte> r = client.decouvrir();
    EXPECT_EQ(r.erreur.genre, GenreErreur::AdresseRefusee);
    // A count of zero requests shows that the refusal happens before any connection is made.
    EXPECT_EQ(client.client().requetesEnvoyees(), 0);
}

TEST(ErreursTest, AnUnreachableServerIsSaidSo)
{
    Compte compte;
    // The port comes from portLibre, where the test expects no server to be listening.
    compte.adresse = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(portLibre()));
    ClientBloquant client(compte);
    const Resultat<Decouverte> r = client.decouvrir();
    EXPECT_EQ(r.erreur.genre, GenreErreur::Injoignable);
    EXPECT_TRUE(r.erreur.message.contains(QStringLiteral("injoignable"))) << r.erreur.message.toStdString();
}

// A certificate no authority signed: the failure carries its SHA-256
// fingerprint, and once the user trusts that very certificate the
// connection goes through (here to a server answering 500).
TEST(ErreursTest, AnUnknownCertificateGivesItsFingerprintAndCanBeTrusted)
{
    QTemporaryDir dossier;
    const QString cert = dossier.filePath(QStringLiteral("cert.pem"));
    const QString cle = dossier.filePath(QStringLiteral("cle.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), cle, QStringLiteral("-out"), cert});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    QFile f(cert);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The expected fingerprint is the SHA-256 digest of the certificate file as written.
    const QByteArray attendue = QSslCertificate(f.readAll()).digest(QCryptographicHash::Sha256);

    auto serveur = demarrerFactice(QStringLiteral("500"), cert, cle);
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    Compte compte = compteDe(*serveur);
    {
        // This client has no approved certificate, so it must fail on the certificate and show the
        // fingerprint in readable form.
        ClientBloquant client(compte);
        const Resultat<Decouverte> r = client.decouvrir();
        EXPECT_EQ(r.erreur.genre, GenreErreur::Certificat) << r.erreur.message.toStdString();
        EXPECT_EQ(r.erreur.empreinteCertificat, attendue);
        EXPECT_TRUE(r.erreur.message.contains(empreinteLisible(attendue))) << r.erreur.message.toStdString();
    }
    // Approving this digest lets the TLS connection through, so the error becomes the server's own
    // 500.
    compte.certificatsApprouves = {attendue};
    ClientBloquant client(compte);
    const Resultat<Decouverte> r = client.decouvrir();
    EXPECT_EQ(r.erreur.genre, GenreErreur::Serveur) << r.erreur.message.toStdString();
    EXPECT_EQ(r.erreur.statutHttp, 500);
}

} // namespace

namespace {

// The engine itself, without the blocking helper: operations run side by
// side, each ends with exactly one signal bearing its own number, and none
// ends inside the call that started it.
TEST(ClientDavTest, OperationsRunSideBySideAndEachEndsWithOneSignalOfItsNumber)
{
    auto serveur = demarrerXandikos();
    ASSERT_TRUE(serveur->demarre()) << serveur->erreur.toStdString();
    // Uses ClientDav directly: its calls return an operation number at once and report their
    // result later through signals.
    ClientDav client(compteDe(*serveur));
    QList<quint64> finis;
    QList<quint64> echecs;
    // Successes and conflicts go to finis and failures to echecs, each with its operation number.
    QObject::connect(&client, &ClientDav::decouverteTerminee, [&](quint64 n, const Decouverte&) { finis << n; });
    QObject::connect(&client, &ClientDav::collectionLue, [&](quint64 n, const EtatCollection&) { finis << n; });
    QObject::connect(&client, &ClientDav::elementEcrit, [&](quint64 n, const QUrl&, const QByteArray&) { finis << n; });
    QObject::connect(&client, &ClientDav::conflit, [&](quint64 n, const QUrl&) { finis << n; });
    QObject::connect(&client, &ClientDav::echec, [&](quint64 n, const Erreur&) { echecs << n; });

    Collection agenda;
    agenda.url = serveur->agenda;
    agenda.agenda = agenda.evenements = true;
    agenda.synchroCollection = true;
    const quint64 decouverte = client.decouvrir();
    const quint64 lecture = client.lireCollection(agenda, {}, {});
    const quint64 ecriture = client.ecrire(ClientDav::adresseNouvelElement(agenda, "x", false),
                                           evenement("x", "Côte à côte"), false, {});
    Compte refuse;
    refuse.adresse = QUrl("http://exemple.org/");
    // A second client, whose address is refused, must still report its failure through the event
    // loop.
    ClientDav autre(refuse);
    bool refusTermine = false;
    QObject::connect(&autre, &ClientDav::echec, [&](quint64, const Erreur&) { refusTermine = true; });
    autre.decouvrir();
    EXPECT_FALSE(refusTermine) << "a refusal comes through the event loop, after the call";
    EXPECT_TRUE(finis.isEmpty());

    QElapsedTimer chrono;
    chrono.start();
    // Runs until three results and the refusal have arrived, or 30 seconds have passed. Each turn
    // waits up to 100 ms for events.
    while ((finis.size() + echecs.size() < 3 || !refusTermine) && chrono.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_TRUE(refusTermine);
    EXPECT_TRUE(echecs.isEmpty());
    // Results may arrive in any order. After sorting, the list must equal the numbers in the order
    // the operations were started, so each operation ended exactly once and the numbers increase.
    std::sort(finis.begin(), finis.end());
    EXPECT_EQ(finis, (QList<quint64>{decouverte, lecture, ecriture}));
}

} // namespace
