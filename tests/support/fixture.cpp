/*
 * Gives each test a fresh program state inside its own temporary folder. SetUp points the settings
 * location at that folder and resets the program state and services. It then wires the program
 * folder, executable name, clock, message boxes, tray icon, hook and immediate end to fixture
 * fields. Message boxes take their answers from reponses in order and fall back to a default per
 * set of buttons; every request is kept in messages. Each SQL helper opens a new connection of its
 * own, so it sees what the program has written to the file.
 */
#include "support/fixture.h"

#include "persistence/schema.h"
#include "platform/database.h"
#include "store/state.h"

#include <QFile>

void CorvaneTest::SetUp()
{
    // If the temporary folder is invalid, the database and settings would have no place to go, so
    // the test stops here.
    ASSERT_TRUE(dossier.isValid());
    // Settings and the autostart entry go to the test's own folder.
    qputenv("XDG_CONFIG_HOME", dossier.filePath(QStringLiteral("config")).toUtf8());
    resetProgramState();
    platform::resetServices();
    auto& s = platform::services();
    s.dossierProgramme = [this] { return dossier.path(); };
    s.nomExecutable = [] { return QStringLiteral("corvane"); };
    s.maintenant = [this] { return horloge; };
    s.messageBox = [this](const platform::DemandeMessage& d) {
        messages.push_back(d);
        if (!reponses.empty()) {
            const auto r = reponses.front();
            reponses.pop_front();
            return r;
        }
        // With no scripted answer left, a yes/no box answers no, a retry box answers cancel, and
        // any other box answers OK.
        return d.boutons == platform::Boutons::OuiNon       ? platform::Reponse::Non
               : d.boutons == platform::Boutons::Repetition ? platform::Reponse::Annuler
                                                            : platform::Reponse::OK;
    };
    s.iconeTache = [this](const QString& texte, bool ajouter) {
        appelsSysteme << QStringLiteral("iconeTache(%1,%2)").arg(texte).arg(ajouter);
    };
    s.decrocher = [this] { appelsSysteme << QStringLiteral("decrocher"); };
    s.finImmediate = [this] {
        appelsSysteme << QStringLiteral("fin");
        // Throwing stops the code under test at the point where it asked to end.
        throw FinDemandee{};
    };
}

void CorvaneTest::TearDown()
{
    platform::resetServices();
    resetProgramState();
}

QString CorvaneTest::cheminBase() const
{
    return dossier.filePath(QStringLiteral("bdd.mdb"));
}

void CorvaneTest::creerBase()
{
    creerBaseVide(cheminBase());
}

void CorvaneTest::sql(const QString& requete)
{
    platform::Base base(cheminBase(), platform::Base::Mode::LectureEcriture);
    base.executer(requete.toUtf8().constData());
}

QStringList CorvaneTest::lignes(const QString& requete)
{
    platform::Base base(cheminBase(), platform::Base::Mode::LectureSeule);
    const QByteArray texte = requete.toUtf8();
    platform::Requete r = base.preparer(texte.constData());
    QStringList resultat;
    const int colonnes = r.colonnes();
    while (r.suivante()) {
        QStringList valeurs;
        for (int i = 0; i < colonnes; ++i)
            valeurs << (r.estNul(i) ? QStringLiteral("<null>") : r.texte(i));
        resultat << valeurs.join(QLatin1Char('|'));
    }
    return resultat;
}

int CorvaneTest::compter(const QString& table)
{
    // count(*) returns one row with one column, so the first line is the number. If there is no
    // row, value(0) is an empty text, which converts to 0.
    return lignes(QStringLiteral("SELECT count(*) FROM ") + table).value(0).toInt();
}

QByteArray CorvaneTest::contenuBase() const
{
    QFile f(cheminBase());
    // A missing or unreadable file gives an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString echapper(const QString& texte)
{
    QString t = texte;
    // Each single quote is doubled, as SQL literals require: l'agenda becomes 'l''agenda'.
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
