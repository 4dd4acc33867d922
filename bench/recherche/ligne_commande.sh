#!/usr/bin/env bash
# `corvane --rechercher` on a large diary (20 000 contacts, 100 000
# appointments) beside the sqlite3 shell running one LIKE '%…%' query over
# the same fields of the same file, each as a whole process, alternately;
# prints the medians and their ratio.
#   bench/recherche/ligne_commande.sh BUILD_DIR [RUNS] [WORD]
set -euo pipefail
BUILD=$(cd "${1:?usage: $0 BUILD_DIR [RUNS] [WORD]}" && pwd)
RUNS=${2:-11}
MOT=${3:-dupont}
W=$(mktemp -d /tmp/corvane-bench-recherche.XXXXXX)
trap 'rm -rf "$W"' EXIT
mkdir -p "$W/cfg" "$W/rt"
chmod 700 "$W/rt"
BASE="$W/bdd.mdb"
"$BUILD/tools/corvane_mkdb" "$BASE" >/dev/null

sqlite3 "$BASE" <<'SQL'
BEGIN;
CREATE TEMP TABLE noms(k INTEGER PRIMARY KEY, v TEXT);
INSERT INTO noms(v) VALUES ('Martin'),('Bernard'),('Thomas'),('Petit'),('Robert'),('Richard'),('Durand'),
  ('Dubois'),('Moreau'),('Laurent'),('Simon'),('Michel'),('Lefèvre'),('Leroy'),('Roux'),('David'),('Bertrand'),
  ('Morel'),('Fournier'),('Girard'),('Bonnet'),('Dupont'),('Lambert'),('Fontaine');
CREATE TEMP TABLE prenoms(k INTEGER PRIMARY KEY, v TEXT);
INSERT INTO prenoms(v) VALUES ('Jean'),('Marie'),('Élise'),('Stéphanie'),('Hélène'),('Jérôme'),('François'),
  ('Zoé'),('Léa'),('Paul'),('Chloé'),('Noël'),('Anaïs'),('Luc'),('Inès'),('Rémi');
CREATE TEMP TABLE villes(k INTEGER PRIMARY KEY, v TEXT);
INSERT INTO villes(v) VALUES ('Paris'),('Orléans'),('Besançon'),('Lyon'),('Nîmes'),('Brest'),('Évry'),('Angers'),
  ('Dijon'),('Créteil'),('Limoges'),('Reims');
CREATE TEMP TABLE titres(k INTEGER PRIMARY KEY, v TEXT);
INSERT INTO titres(v) VALUES ('Réunion de suivi'),('Dentiste'),('Cours de piano'),('Déjeuner'),
  ('Rendez-vous médecin'),('Appel client'),('Garage'),('Conseil de classe'),('Audition de l''élève'),
  ('Point projet'),('Vétérinaire'),('Coiffeur'),('Anniversaire'),('Comptable'),('Banque'),('Kinésithérapeute');
CREATE TEMP TABLE descriptions(k INTEGER PRIMARY KEY, v TEXT);
INSERT INTO descriptions(v) VALUES (''),('Apporter les documents signés'),('Salle 2, deuxième étage'),(''),
  ('Prévoir une heure de plus'),('Voir avec l''élève ses progrès'),(''),('Rappeler la veille pour confirmer');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999)
INSERT INTO contact(Nom, Prenom, Adresse1, Adresse2, CP, Ville, Pays, Telephone, Telecopie, Societe, Portable, Email, Note)
SELECT noms.v || CASE WHEN i < 24 THEN '' ELSE '-' || i END, prenoms.v, (1 + i % 120) || ' rue des Lilas', '',
       CAST(10000 + i % 89999 AS TEXT), villes.v, '', '01 23 45 ' || (10 + i % 89) || ' 00', '', '', '',
       'contact' || i || '@exemple.fr', CASE WHEN i % 5 = 0 THEN 'Client depuis 2004' ELSE '' END
FROM n JOIN noms ON noms.k = 1 + i % 24 JOIN prenoms ON prenoms.k = 1 + (i / 7) % 16 JOIN villes ON villes.k = 1 + i % 12;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99999)
INSERT INTO rendezvous(Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact)
SELECT strftime('%d/%m/%Y', '2001-01-01', '+' || (i / 3) || ' days'), printf('%02d:00', 8 + i % 3 * 3), '',
       titres.v || ' n°' || i, descriptions.v, i % 3, CASE WHEN i % 7 = 0 THEN 1 + i % 20000 ELSE 0 END
FROM n JOIN titres ON titres.k = 1 + i % 16 JOIN descriptions ON descriptions.k = 1 + i % 8;
COMMIT;
SQL

REQUETE="SELECT 'Contact : ' || Nom || ' ' || Prenom FROM contact WHERE Nom LIKE '%$MOT%' OR Prenom LIKE '%$MOT%'
  OR Adresse1 LIKE '%$MOT%' OR Adresse2 LIKE '%$MOT%' OR CP LIKE '%$MOT%' OR Ville LIKE '%$MOT%'
  OR Pays LIKE '%$MOT%' OR Telephone LIKE '%$MOT%' OR Telecopie LIKE '%$MOT%' OR Societe LIKE '%$MOT%'
  OR Portable LIKE '%$MOT%' OR Email LIKE '%$MOT%' OR Note LIKE '%$MOT%'
UNION ALL SELECT 'Rendez-vous : ' || r.Date || ' ' || substr(r.Heure_debut, 1, 2) || ' h : ' || r.Titre
  FROM rendezvous r LEFT JOIN contact c ON c.Id_contact = r.Id_contact
  WHERE r.Titre LIKE '%$MOT%' OR r.Description LIKE '%$MOT%' OR c.Nom LIKE '%$MOT%' OR c.Prenom LIKE '%$MOT%';"

ms() { echo $(( $(date +%s%N) / 1000000 )); }
corvane() {
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_CONFIG_HOME="$W/cfg" XDG_RUNTIME_DIR="$W/rt" \
    "$BUILD/corvane" --base "$BASE" --rechercher "$MOT" >"$W/corvane.out" || true
}
brut() { sqlite3 "$BASE" "$REQUETE" >"$W/sqlite.out"; }

corvane; brut  # both files in the page cache
nc=$(wc -l <"$W/corvane.out"); ns=$(wc -l <"$W/sqlite.out")
declare -a tc ts
for _ in $(seq "$RUNS"); do
  a=$(ms); corvane; b=$(ms); brut; c=$(ms)
  tc+=($((b - a))); ts+=($((c - b)))
done
mediane() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
mc=$(mediane "${tc[@]}"); msq=$(mediane "${ts[@]}")
echo "mot cherché : $MOT ($RUNS passages alternés)"
echo "corvane --rechercher : ${mc} ms (médiane), $nc lignes"
echo "sqlite3 LIKE         : ${msq} ms (médiane), $ns lignes"
awk -v a="$mc" -v b="$msq" 'BEGIN { printf "rapport : %.2f (cible <= 3)\n", a / b }'
