#!/usr/bin/env bash
# Faults on the real program: a stop signal with unsaved changes, two starts
# at once, a database full of malformed rows, and, as a user that file
# permissions apply to, a read-only file, a read-only folder and an
# unreadable file.
source "$(dirname "$0")/lib.sh"
start_display
passed=0
ok() { pass "$1"; passed=$((passed + 1)); }

add_contact() {  # through the contacts panel: $1 window, $2 name, $3 first name
  click_in "$1" 291 482; click_in "$1" 73 482
  click_in "$1" 36 155; xdotool type "$2"
  click_in "$1" 220 155; xdotool type "$3"
  click_in "$1" 137 482
  sleep 0.3
}

# 1. SIGTERM with an unsaved change: the change is in the file afterwards.
D=$(new_folder sigterm)
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
add_contact "$WIN" Hugo Victor
kill -TERM "$APP_PID"; sleep 0.05; kill -TERM "$APP_PID" 2>/dev/null || true
wait_exit "$APP_PID" 10 || fail "SIGTERM did not end the program"
[ "$(sql "$D/bdd.mdb" "SELECT Nom || ' ' || Prenom FROM contact")" = "Hugo Victor" ] ||
  fail "the change made before SIGTERM is not in the file"
ok "SIGTERM (twice) saves the unsaved change, then ends"

# 2. Two starts at the same instant: exactly one runs.
D=$(new_folder double)
start_app "$D"; P1=$APP_PID
start_app "$D"; P2=$APP_PID
sleep 3
alive=0
for p in $P1 $P2; do kill -0 "$p" 2>/dev/null && alive=$((alive + 1)) && LIVE=$p; done
[ "$alive" = 1 ] || fail "$alive instances run"
[ "$(wait_main_window 5 | wc -l)" = 1 ] || fail "no single main window"
kill -TERM "$LIVE"; wait_exit "$LIVE" 10 || fail "the instance did not end"
ok "two starts at the same instant: exactly one runs"

# 3. Malformed rows: the program starts, and the next save loses no row.
D=$(new_folder corpus)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom, Note) VALUES (NULL, NULL, NULL), ('Texte', 'Long', replace(hex(zeroblob(500000)), '0', 'x')),
    (X'C3283FFF', X'E282', 'utf-8 invalide');
  INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact) VALUES
    ('31/02/2004', '10:00', NULL, 'date impossible', NULL, 1, 0),
    (strftime('%d/%m/%Y', 'now', 'localtime'), '25:70', 'abc', 'heure impossible', NULL, 'haute', 'x'),
    (strftime('%d/%m/%Y', 'now', 'localtime'), 'abc', NULL, 'heure illisible', replace(hex(zeroblob(500000)), '0', 'x'), 99999, -5),
    (NULL, NULL, NULL, NULL, NULL, NULL, NULL),
    (strftime('%d/%m/%Y', 'now', 'localtime'), '09:00', '10:00', 'Normal', '', 2, 1);
  INSERT INTO rendezvous (Id_rendezvous, Date, Heure_debut, Titre) VALUES (40000, '01/01/2004', '10:00', 'id trop grand');"
dump() { sql "$D/bdd.mdb" "SELECT quote(Id_contact), hex(Nom), hex(Prenom), length(Note) FROM contact
    WHERE Nom IS NOT 'Ajout'
  UNION ALL SELECT quote(Id_rendezvous), hex(Date), hex(Heure_debut), hex(Titre) || quote(Priorite) || quote(Id_contact) FROM rendezvous"; }
before=$(dump)
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window on the malformed database"
click_in "$WIN" 318 482
sleep 0.3
add_contact "$WIN" Ajout Nouveau
click_in "$WIN" 337 30; answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "no end on the malformed database"
[ "$(dump)" = "$before" ] || fail "rows of the malformed database changed or were lost"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM contact WHERE Nom = 'Ajout'")" = 1 ] || fail "the new contact was not saved"
[ "$(sql "$D/bdd.mdb" "PRAGMA integrity_check")" = ok ] || fail "integrity"
ok "a database of malformed rows opens, and the next save keeps every row"

# 4. As a user that file permissions apply to.
if [ "$(id -u)" != 0 ]; then
  echo "skip - permission cases need root to create a test user"
  echo "$passed passed, 0 failed"
  exit 0
fi
USR=corvane-essai
id "$USR" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$USR"
chmod 755 "$WORK"
as_user_folder() {  # a program folder owned by the test user
  local d; d=$(new_folder "$1")
  mkdir -p "$d/home"
  chown -R "$USR" "$d"
  echo "$d"
}
start_as_user() {
  local d=$1
  runuser -u "$USR" -- env DISPLAY="$DISPLAY" HOME="$d/home" XDG_CONFIG_HOME="$d/cfg" \
    XDG_RUNTIME_DIR="$d/rt" XDG_DATA_HOME="$d/home/.local/share" QT_QPA_PLATFORM=xcb \
    "$d/corvane" >"$d/log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}
check_copy() {  # a complete recovery copy holding the new contact
  local copy
  copy=$(ls "$1"/bdd-recuperation-*.mdb 2>/dev/null | head -1)
  [ -n "$copy" ] || fail "$2: no recovery file in $1"
  [ "$(sql "$copy" "PRAGMA integrity_check")" = ok ] || fail "$2: damaged recovery file"
  [ "$(sql "$copy" "SELECT count(*) FROM contact WHERE Nom = 'Perdu'")" = 1 ] ||
    fail "$2: the recovery file lacks the change"
  [ "$(sql "$copy" "SELECT count(*) FROM contact WHERE Nom = 'Ancien'")" = 1 ] ||
    fail "$2: the recovery file lacks the loaded data"
}

for cas in fichier dossier; do
  D=$(as_user_folder "ro-$cas")
  sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Ancien', 'Contact');"
  if [ $cas = fichier ]; then chmod 444 "$D/bdd.mdb"; else chmod 555 "$D"; fi
  sum=$(md5sum <"$D/bdd.mdb")
  start_as_user "$D"
  WIN=$(wait_main_window 20) || fail "read-only $cas: no window"
  add_contact "$WIN" Perdu Jamais
  click_in "$WIN" 337 30; answer_box "Quitter ?" Return
  answer_box "Attention !" Return       # Oui: try again
  answer_box "Attention !" Escape       # Non: give up
  answer_box "Corvane" Return           # where the recovery file is
  wait_exit "$APP_PID" 15 || fail "read-only $cas: no end"
  [ "$(md5sum <"$D/bdd.mdb")" = "$sum" ] || fail "read-only $cas: the file changed"
  if [ $cas = fichier ]; then check_copy "$D" "read-only file"
  else check_copy "$D/home/.local/share/Corvane" "read-only folder"; fi
  ok "read-only $cas: the save is refused, tried again, the original untouched, a complete recovery file"
done

D=$(as_user_folder unreadable)
chmod 000 "$D/bdd.mdb"
sum=$(md5sum <"$D/bdd.mdb")
start_as_user "$D"
answer_box "Attention !" Return
wait_exit "$APP_PID" 10 || fail "unreadable file: no end"
[ "$(md5sum <"$D/bdd.mdb")" = "$sum" ] || fail "unreadable file: changed"
ok "an unreadable file: the message, the end, the file untouched"

echo "$passed passed, 0 failed"
