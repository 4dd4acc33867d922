/*
 * Builds the whole creation script from the tables' column lists, ending with the schema version,
 * and runs it on a new file.
 */
#include "persistence/schema.h"

#include "persistence/requetes.h"
#include "platform/database.h"

const QByteArray& schemaBdd()
{
    static const QByteArray schema = sqlCreation(TABLE_CONTACT) + sqlCreation(TABLE_RENDEZVOUS)
                                     + sqlCreation(IDENTITE_CONTACT) + sqlCreation(IDENTITE_RENDEZVOUS)
                                     + sqlCreation(TABLE_TOMBES) + "PRAGMA user_version = "
                                     + QByteArray::number(VERSION_SCHEMA) + ";\n";
    return schema;
}

void creerBaseVide(const QString& chemin)
{
    platform::Base base(chemin, platform::Base::Mode::Creation);
    platform::Transaction t(base);
    base.executer(schemaBdd().constData());
    t.valider();
}
