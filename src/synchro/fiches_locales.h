#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// The diary's live records as the server's items see them: a contact is one
// card; a series and its changed occurrences (whose UIDs are the series'
// followed by "#" and the occurrence) are one calendar object. Read once at
// the start of a run and kept up to date by the run's own changes.

namespace synchro {

// The UID of the server object an appointment's UID belongs to.
QString uidObjet(const QString& uidRendezvous);

class FichesLocales {
public:
    static FichesLocales lire();

    // The slots of an object's appointments, the series first; empty when none.
    const std::vector<int>& rendezvous(const QString& uid) const;
    int contact(const QString& uid) const { return contacts_.value(uid, 0); }
    QList<QString> uidsRendezvous() const { return rendezvous_.keys(); }
    QList<QString> uidsContacts() const { return contacts_.keys(); }

    QByteArray empreinteRendezvous(const QString& uid) const;
    QByteArray empreinteContact(const QString& uid) const;

    // After the run changed the diary: an object's records read again.
    void relireRendezvous(const QString& uid);
    void relireContact(const QString& uid);
    void ajouterRendezvous(int slot);
    void ajouterContact(int slot);

private:
    QHash<QString, std::vector<int>> rendezvous_;
    QHash<QString, int> contacts_;
};

} // namespace synchro
