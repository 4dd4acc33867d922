#!/usr/bin/env bash
# Whole-program memory: resident memory (VmRSS) of the real program 3 s after
# its main window, with an empty diary and with 20 000 contacts and 100 000
# appointments (the benchmarks' large diary), and the bytes per record.
#
#   bench/memoire/memoire.sh BUILD_DIR
source "$(dirname "$0")/../../tests/e2e/lib.sh"
start_display

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

# The resident memory of one start on the folder's diary, in kB.
mesurer() {
  local d=$1 r
  start_app "$d"
  wait_main_window 120 >/dev/null || fail "no main window with $(basename "$d")"
  sleep 3
  r=$(rss_kb "$APP_PID")
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true
  echo "$r"
}

VIDE=$(new_folder vide)
GRAND=$(new_folder grand)
sql "$GRAND/bdd.mdb" "BEGIN;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 20000)
  INSERT INTO contact (Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone, Telecopie, Societe, Portable, Email, Note)
  SELECT 'Durand-' || i, 'Stéphanie', i || ' rue des Lilas', 'Bâtiment B', '69003', 'Lyon', 'France',
         '04 78 12 34 56', '04 78 12 34 57', 'Société Générale des Eaux', '06 12 34 56 78',
         'stephanie.durand' || i || '@exemple.fr',
         'Rencontrée au salon de l''agriculture ; préfère être appelée le matin.' FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 100000)
  INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact)
  SELECT printf('%02d/05/2004', 3 + i % 7), printf('%02d:30', i % 24), printf('%02d:59', i % 24),
         'Réunion de suivi du projet n°' || i,
         'Préparer le compte rendu, apporter les devis signés et la liste des questions.', i % 3, 1 + i % 20000 FROM n;
  COMMIT;"

vide=$(mesurer "$VIDE")
grand=$(mesurer "$GRAND")
fichier=$(stat -c %s "$GRAND/bdd.mdb")

# The same diary as this program leaves it once every record has been
# written by it: an identity row with a random UUID and a time of change for
# each (the first start above brought the file to this version).
uuid_sql="'urn:uuid:' || lower(hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-4' || substr(hex(randomblob(2)), 2)
          || '-a' || substr(hex(randomblob(2)), 2) || '-' || hex(randomblob(6)))"
sql "$GRAND/bdd.mdb" "BEGIN;
  INSERT OR REPLACE INTO contact_identite (Id, Uid, Modifie) SELECT Id_contact, $uuid_sql, 1765000000000 FROM contact;
  INSERT OR REPLACE INTO rendezvous_identite (Id, Uid, Modifie) SELECT Id_rendezvous, $uuid_sql, 1765000000000 FROM rendezvous;
  COMMIT;"
identites=$(mesurer "$GRAND")

echo "empty diary:                          ${vide} kB resident"
echo "20 000 contacts + 100 000 appointments: ${grand} kB resident (file $(( fichier / 1024 )) kB)"
echo "per record: $(( (grand - vide) * 1024 / 120000 )) bytes (target <= 250)"
echo "with an identity row for every record: ${identites} kB resident, $(( (identites - vide) * 1024 / 120000 )) bytes per record"
