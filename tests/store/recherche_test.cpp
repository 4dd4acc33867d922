#include "exchange/lecture_base.h"
#include "store/index_recherche.h"
#include "store/operations.h"
#include "store/pliage.h"
#include "store/recherche.h"
#include "store/state.h"
#include "store/horaires.h"
#include "store/changements.h"
#include "support/fixture.h"

namespace {

TEST(PliageTest, AccentsCaseLigaturesAndPunctuationFold)
{
    const struct {
        const char* texte;
        const char* plie;
    } cas[] = {
        {"Élève", "eleve"},         {"ÇA VA", "ca va"},        {"Œuvre cœur", "oeuvre coeur"},
        {"Ægir", "aegir"},          {"Straße", "strasse"},     {"l\u2019été", "l'ete"},
        {"naïve Noël", "naive noel"}, {"ﬁn", "fin"},           {"1\u00a0000", "1 000"},
        {"Ångström", "angstrom"},   {"ΣΟΦΙΑ", "σοφια"},        {"e\u0301te\u0301", "ete"},  // combining accents
        {"a\tb\nc", "a b c"},       {"", ""},                  {"déjà-vu\u2013là", "deja-vu-la"},
        {"\U0001D15E", "\U0001D157"},  // a note outside the first plane: its parts read as pairs
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctPlier(QString::fromUtf8(c.texte)), std::string(c.plie)) << c.texte;
}

TEST(PliageTest, SearchTextSplitsIntoFoldedWords)
{
    const struct {
        const char* texte;
        std::vector<std::string> termes;
    } cas[] = {
        {"  Élève   DUPONT ", {"eleve", "dupont"}},
        {"l\u2019école", {"l'ecole"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(fctTermesRecherche(QString::fromUtf8(c.texte)), c.termes) << c.texte;
}

// A small book and diary around Friday 5 March 2004 (the fixture's today):
// a contact not listed (no Prenom) and a deleted one, appointments to come,
// past, deleted, without a readable date, linked by key or by slot.
class RechercheTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        contact(1, "Dupont", "Jean", 10).Ville = QStringLiteral("Besançon");
        contact(2, "Lefèvre", "Élise", 20).Note = QStringLiteral("Élève de piano");
        contact(3, "Martin", "", 30);                       // not listed
        contact(4, "Durand", "Zoé", 40).estSupprime = true;  // deleted
        contact(5, "Ledupont", "Marc", 0);                   // added in this run
        dernierContact = 5;
        rdv(1, "08/03/2004", "10:00", "Cours de piano").Description = QStringLiteral("Avec l'élève");
        tabRendezvous[1].Id_contact = 20;
        rdv(2, "01/03/2004", "09:00", "Dentiste").Id_contact = 10;
        rdv(3, "10/03/2004", "14:00", "Réunion Élèves");
        rdv(4, "06/03/2004", "11:00", "Piano").estSupprime = true;
        rdv(5, "02/03/2004", "18:00", "Piano");
        rdv(6, "pas une date", "14:00", "Piano bar");
        rdv(7, "20/03/2004", "08:30", "piano");
        rdv(8, "12/03/2004", "07:00", "PIANO");
        rdv(9, "05/03/2004", "16:00", "Appel").Id_contact = 30;
        rdv(10, "05/03/2004", "09:00", "Appel").slotContactAjoute = 5;
        dernierRendezvous = 10;
    }
    static Contact& contact(int slot, const char* nom, const char* prenom, qint64 id)
    {
        Contact& c = tabContact[slot];
        c.Nom = QString::fromUtf8(nom);
        c.Prenom = QString::fromUtf8(prenom);
        c.Id_contact = id;
        return c;
    }
    static Rendezvous& rdv(int slot, const char* date, const char* debut, const char* titre)
    {
        Rendezvous& r = tabRendezvous[slot];
        r.Date = QString::fromUtf8(date);
        r.Heure_debut = QString::fromUtf8(debut);
        r.Titre = QString::fromUtf8(titre);
        return r;
    }
    QStringList lignes(const QString& texte, std::size_t limite = 0)
    {
        QStringList l;
        for (const Trouvaille& t : fctRechercher(texte, horloge.date(), limite))
            l << fctLigneTrouvaille(t);
        return l;
    }
};

TEST_F(RechercheTest, FindsByAnyFieldBestFirst)
{
    const struct {
        const char* texte;
        QStringList attendu;
    } cas[] = {
        // Accents and case ignored, either way round; a title beats a note.
        {"eleve",
         {"Rendez-vous : 10/03/2004 14 h : Réunion Élèves", "Contact : Lefèvre Élise",
          "Rendez-vous : 08/03/2004 10 h : Cours de piano"}},
        {"ÉLÈVE",
         {"Rendez-vous : 10/03/2004 14 h : Réunion Élèves", "Contact : Lefèvre Élise",
          "Rendez-vous : 08/03/2004 10 h : Cours de piano"}},
        // A word's start beats its middle; the appointment comes by its contact's name.
        {"dupont",
         {"Contact : Dupont Jean", "Rendez-vous : 01/03/2004 09 h : Dentiste", "Contact : Ledupont Marc",
          "Rendez-vous : 05/03/2004 09 h : Appel"}},
        // The whole title first; then to come soonest first, past latest first, no date last.
        {"piano",
         {"Rendez-vous : 12/03/2004 07 h : PIANO", "Rendez-vous : 20/03/2004 08 h : piano",
          "Rendez-vous : 02/03/2004 18 h : Piano", "Rendez-vous : pas une date 14 h : Piano bar",
          "Rendez-vous : 08/03/2004 10 h : Cours de piano", "Contact : Lefèvre Élise"}},
        // Every word must be found, in the record or its contact's name.
        {"jean dentiste", {"Rendez-vous : 01/03/2004 09 h : Dentiste"}},
        {"dentiste paul", {}},
        {"besancon", {"Contact : Dupont Jean"}},
        // A contact the lists do not show is no result, but names its appointments;
        // so does a contact added in this run, linked by its slot.
        {"martin", {"Rendez-vous : 05/03/2004 16 h : Appel"}},
        {"marc", {"Contact : Ledupont Marc", "Rendez-vous : 05/03/2004 09 h : Appel"}},
        // Deleted records are never found.
        {"zoe", {}},
        {"", {}},
        {"   ", {}},
        {"xyz", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lignes(QString::fromUtf8(c.texte)).join('\n').toStdString(), c.attendu.join('\n').toStdString())
            << c.texte;
}

// A series is found once: on its next day from today, else on its last.
TEST_F(RechercheTest, ASeriesIsFoundOnceOnItsNextDayElseItsLast)
{
    Horaire hebdo;
    hebdo.regle = "FREQ=WEEKLY";
    rdv(11, "01/01/2003", "18:00", "Chorale");  // Wednesdays since 2003
    Horaire finie;
    finie.regle = "FREQ=WEEKLY;UNTIL=20031231T235959";
    rdv(12, "02/01/2003", "18:00", "Chorale ancienne");  // Thursdays of 2003
    dernierRendezvous = 12;
    poserHoraire(11, hebdo);
    poserHoraire(12, finie);
    signalerChangement();
    const std::vector<Trouvaille> t = fctRechercher(QStringLiteral("chorale"), horloge.date());
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].slot, 11);
    EXPECT_EQ(t[0].date, QDate(2004, 3, 10));
    EXPECT_EQ(t[1].slot, 12);
    EXPECT_EQ(t[1].date, QDate(2003, 12, 25));
}

TEST_F(RechercheTest, ALimitKeepsTheBestOnes)
{
    EXPECT_EQ(lignes(QStringLiteral("piano"), 2),
              (QStringList{"Rendez-vous : 12/03/2004 07 h : PIANO", "Rendez-vous : 20/03/2004 08 h : piano"}));
    const std::vector<Trouvaille> t = fctRechercher(QStringLiteral("piano"), horloge.date());
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.front().genre, GenreTrouvaille::Rendezvous);
    EXPECT_EQ(t.front().slot, 8);
    EXPECT_EQ(t.front().date, QDate(2004, 3, 12));
}

// The core's operations change the tables and signal; the next search reads
// the new texts, the old ones are gone.
TEST_F(RechercheTest, ResultsFollowTheOperations)
{
    ASSERT_EQ(lignes(QStringLiteral("dentiste")).size(), 1);

    Rendezvous valeurs = tabRendezvous[2];
    valeurs.Titre = QStringLiteral("Ostéopathe");
    valeurs.slotContactAjoute = LIEN_INCHANGE;
    ASSERT_TRUE(fctModifierRendezvous(2, valeurs).reussi());
    EXPECT_EQ(lignes(QStringLiteral("dentiste")), QStringList{});
    EXPECT_EQ(lignes(QStringLiteral("osteo")), QStringList{"Rendez-vous : 01/03/2004 09 h : Ostéopathe"});

    // Renaming the contact: its appointment is found by the new name.
    Contact c = tabContact[1];
    c.Nom = QStringLiteral("Dupond");
    ASSERT_TRUE(fctModifierContact(1, c));
    EXPECT_EQ(lignes(QStringLiteral("dupond")),
              (QStringList{"Contact : Dupond Jean", "Rendez-vous : 01/03/2004 09 h : Ostéopathe"}));

    ASSERT_TRUE(fctSupprimerRendezvous(2));
    EXPECT_EQ(lignes(QStringLiteral("dupond")), QStringList{"Contact : Dupond Jean"});

    Rendezvous nouveau;
    nouveau.Date = QStringLiteral("09/03/2004");
    nouveau.Heure_debut = QStringLiteral("15:00");
    nouveau.Titre = QStringLiteral("Élève nouveau");
    ASSERT_TRUE(fctAjouterRendezvous(nouveau).reussi());
    EXPECT_EQ(lignes(QStringLiteral("nouveau")), QStringList{"Rendez-vous : 09/03/2004 15 h : Élève nouveau"});
}

// The per-record updates change one entry and never fold the whole diary
// again; a change the index was not told about (a table filled behind its
// back, or the signal) makes the next look-up rebuild.
TEST_F(RechercheTest, TheIndexUpdatesOneRecordAtATime)
{
    IndexRecherche index;
    ASSERT_EQ(index.rendezvous().size(), 11u);
    const int apres = index.reconstructions();
    EXPECT_EQ(apres, 1);

    const struct {
        const char* quoi;
        std::function<void()> changer;
        TableIndexee table;
        int slot;
        bool retire;
        std::string texte;  // the entry afterwards; empty for none
    } cas[] = {
        {"a changed title", [] { tabRendezvous[3].Titre = QStringLiteral("Conseil"); }, TableIndexee::Rendezvous, 3,
         false, "conseil"},
        {"an added appointment", [] { rdv(11, "01/04/2004", "10:00", "Théâtre"); dernierRendezvous = 11; },
         TableIndexee::Rendezvous, 11, false, "theatre"},
        {"a deleted appointment", [] { tabRendezvous[5].estSupprime = true; }, TableIndexee::Rendezvous, 5, true, ""},
        {"a changed contact", [] { tabContact[2].Ville = QStringLiteral("Orléans"); }, TableIndexee::Contact, 2, false,
         "lefevre elise\x1f" "orleans\x1f" "eleve de piano"},
        {"a deleted contact", [] { tabContact[1].estSupprime = true; }, TableIndexee::Contact, 1, true, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        c.changer();
        if (c.retire)
            index.retirer(c.table, c.slot);
        else
            index.poser(c.table, c.slot);
        const auto& fiches = c.table == TableIndexee::Contact ? index.contacts() : index.rendezvous();
        ASSERT_LT(static_cast<std::size_t>(c.slot), fiches.size());
        EXPECT_EQ(fiches[c.slot].presente, !c.retire);
        EXPECT_EQ(fiches[c.slot].texte, c.texte);
        EXPECT_EQ(index.reconstructions(), apres);
    }

    // Slots filled behind the index's back: rebuilt at the next look-up.
    rdv(12, "02/04/2004", "10:00", "Cinéma");
    rdv(13, "03/04/2004", "10:00", "Opéra");
    dernierRendezvous = 13;
    EXPECT_EQ(index.rendezvous()[13].texte, "opera");
    EXPECT_EQ(index.reconstructions(), apres + 1);
    index.perimer();
    EXPECT_EQ(index.contacts().size(), 6u);
    EXPECT_EQ(index.reconstructions(), apres + 2);
}

} // namespace

namespace {

// Typed letter by letter, the search reads only the last matches again: it
// must find exactly what a whole search finds, also after a word is
// shortened, a second word is added, or a record changed in between.
TEST_F(RechercheTest, TypingLetterByLetterFindsWhatAWholeSearchFinds)
{
    RechercheProgressive progressive;
    const auto pareil = [&](const char* texte) {
        const QString t = QString::fromUtf8(texte);
        std::size_t totalP = 0, totalE = 0;
        const auto p = progressive.chercher(t, horloge.date(), 2, &totalP);
        const auto e = fctRechercher(t, horloge.date(), 2, &totalE);
        EXPECT_EQ(p, e) << texte;
        EXPECT_EQ(totalP, totalE) << texte;
    };
    for (const char* texte : {"p", "pi", "pia", "piano", "pian", "piano c", "piano co", "", "e", "el", "ele"})
        pareil(texte);
    // A title changed between two letters: the new one is found.
    Rendezvous valeurs = tabRendezvous[5];
    valeurs.Titre = QStringLiteral("Élevage");
    valeurs.slotContactAjoute = LIEN_INCHANGE;
    ASSERT_TRUE(fctModifierRendezvous(5, valeurs).reussi());
    for (const char* texte : {"elev", "eleva", "elevag", "m", "ma", "mar", "mart"})
        pareil(texte);
}

} // namespace

namespace {

// The command line's read (texts folded straight from the database, the
// tables holding only what a line shows) finds what the program's load
// finds, in the same order: same rows passed over, same links, same folds.
class LectureRechercheTest : public CorvaneTest {};

TEST_F(LectureRechercheTest, FindsWhatTheFullLoadFinds)
{
    creerBase();
    sql("INSERT INTO contact (Nom, Prenom, Ville, Societe, Note) VALUES"
        " ('Lefèvre', 'Élise', 'Besançon', 'Œuvres & Cie', 'Élève de piano'), ('Dupont', 'Jean', '', '', ''),"
        " ('Martin', NULL, 'Orléans', '', ''), ('Ledupont', 'Marc', '', 'STRAßE', '')");
    sql("INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact) VALUES"
        " ('08/03/2004', '10:00', '', 'Cours de piano', 'Avec l''élève', 1, 1),"
        " ('01/03/2004', '09:00', '', 'Dentiste', NULL, 0, 2),"
        " ('10/03/2004', '14:00', '', 'Réunion Élèves', 'Salle 2', 0, 99),"
        " ('pas une date', '14:00', '', 'Piano bar', '', 0, 3),"
        " (NULL, '14:00', '', 'Sans date', '', 0, 0),"   // a row the load passes over
        " ('12/03/2004', '08:00', '', 'Œuvre ' || char(10) || 'strasse', 'x', 0, 4)");
    const char* const requetes[] = {"eleve", "piano", "dupont", "besancon", "oeuvre", "strasse", "martin",
                                    "jean dentiste", "sans", "salle", "e"};
    std::vector<std::vector<Trouvaille>> attendu;
    QString raison;
    ASSERT_TRUE(fctChargerLectureSeule(raison)) << raison.toStdString();
    for (const char* r : requetes)
        attendu.push_back(fctRechercher(QString::fromUtf8(r), horloge.date()));
    ASSERT_TRUE(fctChargerPourRecherche(raison)) << raison.toStdString();
    for (std::size_t i = 0; i < std::size(requetes); ++i) {
        const auto trouve = fctRechercher(QString::fromUtf8(requetes[i]), horloge.date());
        EXPECT_EQ(trouve, attendu[i]) << requetes[i];
        for (const Trouvaille& t : trouve)
            EXPECT_FALSE(fctLigneTrouvaille(t).isEmpty());
    }
    EXPECT_FALSE(attendu[0].empty());
}

} // namespace
