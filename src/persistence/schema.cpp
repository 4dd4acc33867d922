#include "persistence/schema.h"

#include "platform/database.h"

const char* const SCHEMA_BDD = R"sql(
CREATE TABLE contact (
  Id_contact INTEGER PRIMARY KEY AUTOINCREMENT,
  Nom TEXT, Prenom TEXT, Adresse1 TEXT, Adresse2 TEXT, CP TEXT, Ville TEXT, Pays TEXT,
  Telephone TEXT, Telecopie TEXT, Societe TEXT, Portable TEXT, Email TEXT, Note TEXT);
CREATE TABLE rendezvous (
  Id_rendezvous INTEGER PRIMARY KEY AUTOINCREMENT,
  Date TEXT, Heure_debut TEXT, Heure_fin TEXT, Titre TEXT, Description TEXT,
  Priorite INTEGER, Id_contact INTEGER);
)sql";

void creerBaseVide(const QString& chemin)
{
    platform::Base base(chemin, platform::Base::Mode::Creation);
    platform::Transaction t(base);
    base.executer(SCHEMA_BDD);
    t.valider();
}
