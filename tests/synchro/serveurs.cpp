/*
 * Starts and stops throwaway DAV servers for the tests: Radicale, Xandikos, a Python fake server
 * and a failing Python proxy, each run as a child QProcess inside a ServeurEssai that also holds
 * its addresses, credentials and an error text. The start functions return the object even when
 * something fails; they fill erreur instead, so callers must check erreur before using it. The
 * port comes from portLibre and readiness from attendrePort, or, for the Python scripts, from the
 * port they print on their first line. telephone drives a Python helper against the same account,
 * and the destructor stops the process.
 */
#include "serveurs.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

namespace {

// Debian's interpreter, with Debian's python3-caldav, whatever python3 the PATH finds first.
const QString PYTHON = QStringLiteral("/usr/bin/python3");

// Polls for up to 20 seconds, making one connection attempt of up to 200 ms followed by a 100 ms
// pause each round. It gives up at once if the process has already exited, which spares a
// 20-second wait when the server refuses its arguments.
bool attendrePort(quint16 port, QProcess& processus)
{
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < 20000) {
        if (processus.state() == QProcess::NotRunning)
            return false;
        // A fresh socket each round, so a failed attempt leaves no state for the next.
        QTcpSocket s;
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

QString dossierEssais()
{
    // The folder holding the Python helper scripts is fixed when the tests are compiled, through
    // the CORVANE_ESSAIS_SYNCHRO macro.
    return QStringLiteral(CORVANE_ESSAIS_SYNCHRO);
}

// Asking for port 0 lets the system pick a free port; the listener closes when s goes out of
// scope, so the server started next can bind that port.
quint16 portLibre()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Asks the process to stop, then kills it if it has not ended within 3 seconds, so a test never
// waits on a hung server.
ServeurEssai::~ServeurEssai()
{
    if (processus.state() != QProcess::NotRunning) {
        processus.terminate();  // by its pid
        if (!processus.waitForFinished(3000)) {
            processus.kill();
            processus.waitForFinished(3000);
        }
    }
}

// Runs telephone.py with the server address, user and password, followed by the given arguments,
// and waits for up to 60 seconds. On a timeout, crash or non-zero exit it returns a null string
// and puts stderr in erreur; on success it returns the trimmed stdout.
QString ServeurEssai::telephone(const QStringList& arguments)
{
    QProcess p;
    p.start(PYTHON, QStringList{dossierEssais() + QStringLiteral("/telephone.py"), adresse.toString(), utilisateur,
                                motDePasse}
                        + arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erreur = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    const QString sortie = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    // Empty output is turned into a non-null empty string, so isNull() means failure and nothing
    // else.
    return sortie.isNull() ? QStringLiteral("") : sortie;
}

// Radicale reads a plain-text htpasswd file holding two users, uses owner_only rights and stores
// its collections in the temporary folder, so each run starts empty.
std::unique_ptr<ServeurEssai> demarrerRadicale()
{
    auto s = std::make_unique<ServeurEssai>();
    s->nom = QStringLiteral("Radicale");
    s->utilisateur = QStringLiteral("alice");
    s->motDePasse = QStringLiteral("secret");
    QFile utilisateurs(s->dossier.filePath(QStringLiteral("utilisateurs")));
    utilisateurs.open(QIODevice::WriteOnly);
    utilisateurs.write("alice:secret\nbob:autre\n");
    utilisateurs.close();
    const quint16 port = portLibre();
    // Merged channels let the startup error message carry everything the server printed, both
    // normal output and errors.
    s->processus.setProcessChannelMode(QProcess::MergedChannels);
    s->processus.start(QStringLiteral("radicale"),
                       {QStringLiteral("--config"), QString(), QStringLiteral("--server-hosts"),
                        QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("--auth-type"),
                        QStringLiteral("htpasswd"), QStringLiteral("--auth-htpasswd-filename"), utilisateurs.fileName(),
                        QStringLiteral("--auth-htpasswd-encryption"), QStringLiteral("plain"),
                        QStringLiteral("--rights-type"), QStringLiteral("owner_only"),
                        QStringLiteral("--storage-filesystem-folder"), s->dossier.filePath(QStringLiteral("collections"))});
    if (!attendrePort(port, s->processus)) {
        s->erreur = QStringLiteral("Radicale ne démarre pas : ") + QString::fromUtf8(s->processus.readAll());
        return s;
    }
    // The addresses are set only once the port answers, so a server that never started leaves them
    // empty.
    s->adresse = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    s->agenda = QUrl(QStringLiteral("http://127.0.0.1:%1/alice/travail/").arg(port));
    s->carnet = QUrl(QStringLiteral("http://127.0.0.1:%1/alice/contacts/").arg(port));
    // The tasks calendar first, so that "the first calendar that holds events" has a choice to make.
    if (s->telephone({QStringLiteral("calendrier"), QStringLiteral("taches"), QStringLiteral("Tâches"),
                      QStringLiteral("VTODO")})
            .isNull()
        || s->telephone({QStringLiteral("calendrier"), QStringLiteral("travail"), QStringLiteral("Travail")}).isNull()
        || s->telephone({QStringLiteral("carnet"), s->carnet.toString(), QStringLiteral("Contacts")}).isNull())
        s->erreur = QStringLiteral("Radicale : collections non créées : ") + s->erreur;
    // A failure to create a collection is added to erreur, but the addresses stay set and the
    // object is still returned.
    return s;
}

// Xandikos runs without credentials, so utilisateur and motDePasse stay empty; the agenda and
// carnet paths are those the test expects --defaults to create for the user.
std::unique_ptr<ServeurEssai> demarrerXandikos()
{
    auto s = std::make_unique<ServeurEssai>();
    s->nom = QStringLiteral("Xandikos");
    const quint16 port = portLibre();
    s->processus.setProcessChannelMode(QProcess::MergedChannels);
    s->processus.start(QStringLiteral("xandikos"),
                       {QStringLiteral("-d"), s->dossier.filePath(QStringLiteral("donnees")), QStringLiteral("--defaults"),
                        QStringLiteral("-l"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port)});
    if (!attendrePort(port, s->processus)) {
        s->erreur = QStringLiteral("Xandikos ne démarre pas : ") + QString::fromUtf8(s->processus.readAll());
        return s;
    }
    s->adresse = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port));
    s->agenda = QUrl(QStringLiteral("http://127.0.0.1:%1/user/calendars/calendar/").arg(port));
    s->carnet = QUrl(QStringLiteral("http://127.0.0.1:%1/user/contacts/addressbook/").arg(port));
    return s;
}

// The fake server prints its port as its first line on stdout; channels are not merged, so that
// line is not mixed with messages, and stderr stays available for the error. When a certificate is
// given it is passed together with its key, and the address becomes https.
std::unique_ptr<ServeurEssai> demarrerFactice(const QString& mode, const QString& certificat, const QString& cle)
{
    auto s = std::make_unique<ServeurEssai>();
    s->nom = QStringLiteral("factice ") + mode;
    QStringList arguments{dossierEssais() + QStringLiteral("/serveur_factice.py"), mode};
    if (!certificat.isEmpty())
        arguments << certificat << cle;
    s->processus.start(PYTHON, arguments);
    if (!s->processus.waitForReadyRead(10000)) {
        s->erreur = QStringLiteral("le serveur factice ne démarre pas : ")
                    + QString::fromUtf8(s->processus.readAllStandardError());
        return s;
    }
    // If the first line is not a number, toInt gives 0 and the address points at port 0.
    const int port = QString::fromLatin1(s->processus.readLine()).trimmed().toInt();
    s->adresse = QUrl(QStringLiteral("%1://127.0.0.1:%2/dav/")
                          .arg(certificat.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
                          .arg(port));
    s->utilisateur = QStringLiteral("alice");
    s->motDePasse = QStringLiteral("secret");
    return s;
}

// Starts a proxy script in front of cible, passing it ecrituresAvant and mode, and learns the
// proxy's port from the same first-line protocol as the fake server.
std::unique_ptr<ServeurEssai> demarrerMandataire(const ServeurEssai& cible, int ecrituresAvant, const QString& mode)
{
    auto s = std::make_unique<ServeurEssai>();
    s->nom = QStringLiteral("mandataire ") + mode;
    s->processus.start(PYTHON, {dossierEssais() + QStringLiteral("/mandataire_defaillant.py"), cible.adresse.toString(),
                                QString::number(ecrituresAvant), mode});
    if (!s->processus.waitForReadyRead(10000)) {
        s->erreur = QStringLiteral("le mandataire ne démarre pas : ") + QString::fromUtf8(s->processus.readAllStandardError());
        return s;
    }
    const int port = QString::fromLatin1(s->processus.readLine()).trimmed().toInt();
    // The same account, every address moved to the proxy's port.
    const auto chez = [port](QUrl url) {
        url.setPort(port);
        return url;
    };
    s->adresse = chez(cible.adresse);
    s->agenda = chez(cible.agenda);
    s->carnet = chez(cible.carnet);
    s->utilisateur = cible.utilisateur;
    s->motDePasse = cible.motDePasse;
    return s;
}

QByteArray creerCertificat(const QString& dossier, QString& certificat, QString& cle, QString& erreur)
{
    certificat = dossier + QStringLiteral("/cert.pem");
    cle = dossier + QStringLiteral("/cle.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"), cle, QStringLiteral("-out"), certificat});
    QFile f(certificat);
    // Thanks to the short-circuit, the file is opened only after openssl has finished
    // successfully.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0 || !f.open(QIODevice::ReadOnly)) {
        erreur = QString::fromUtf8(openssl.readAllStandardError());
        return {};
    }
    return QSslCertificate(f.readAll()).digest(QCryptographicHash::Sha256);
}
