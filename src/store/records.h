#pragma once

#include "store/identite.h"
#include "store/texte_commun.h"
#include "store/texte_compact.h"

#include <QString>
#include <QtGlobal>

// One contact of the address book. Its texts are held as the file holds
// them (store/texte_compact.h).
struct Contact {
    TexteCompact Nom;
    TexteCompact Prenom;
    TexteCompact Adresse1;
    TexteCompact Adresse2;
    TexteCompact CP;
    TexteCompact Ville;
    TexteCompact Pays;
    TexteCompact Telephone;
    TexteCompact Telecopie;
    TexteCompact Societe;
    TexteCompact Portable;
    TexteCompact Email;
    TexteCompact Note;
    qint64 Id_contact = 0;   // given by the database; 0 for a contact added in this run
    bool estNouveau = false;
    bool estModifie = false;
    bool estSupprime = false;
    Identite identite;
};

// One appointment of the diary.
struct Rendezvous {
    // The day and hours, held once for every appointment that has the same
    // (store/texte_commun.h).
    TexteCommun Date;         // dd/mm/yyyy
    TexteCommun Heure_debut;  // hh:mm
    TexteCommun Heure_fin;    // hh:mm, may be empty
    TexteCompact Titre;
    TexteCompact Description;
    qint16 Priorite = 0;  // 0 Faible, 1 Moyenne, 2 Haute
    qint64 Id_contact = 0;     // linked contact, 0 = none
    qint64 Id_rendezvous = 0;  // given by the database; 0 for one added in this run
    bool estNouveau = false;
    bool estModifie = false;
    bool estSupprime = false;
    // A link to a contact added in this run, which has no identifier yet:
    // its slot. The save writes the key its insert returns.
    int slotContactAjoute = 0;
    Identite identite;
};
