#!/usr/bin/env bash
# Nothing the user typed is lost or misplaced, on the real program: a panel
# stores into its own contact whatever the list does, a link to a contact of
# this run is kept, a file changed behind the program's back is never
# overwritten and the run goes to a faithful recovery file, a file deleted
# while running and a stop during the retry question both end in a recovery
# file; a file-size limit refuses the save instead of killing the program.
source "$(dirname "$0")/lib.sh"
start_display
passed=0
ok() { pass "$1"; passed=$((passed + 1)); }

type_in() {  # $1 window: clicks a box, selects all, types
  click_in "$1" "$2" "$3"; sleep 0.2
  xdotool key ctrl+a; xdotool type --delay 20 "$4"
}
add_contact() {  # through the contacts panel: $1 window, $2 name, $3 first name
  click_in "$1" 291 482; click_in "$1" 73 482
  type_in "$1" 36 155 "$2"; type_in "$1" 220 155 "$3"
  click_in "$1" 137 482
  sleep 0.3
}
contact_row() { echo $((103 + 15 * $1 + 7)); }  # y of a line of the contacts list
quit_app() { click_in "$1" 337 30; answer_box "Quitter ?" Return; }
# Answers the box titled $1 that is none of the windows listed in $2 (the
# main window and the badge are titled "Corvane" too while the session goes on).
answer_box_besides() {
  local id=""
  for _ in $(seq 1 50); do
    id=$(xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | grep -vxF "$2" | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || fail "no message box titled '$1' beside the window"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.2
  xdotool key "${3:-Return}"
}
recovery() { ls -t "$1"/bdd-recuperation-*.mdb 2>/dev/null | head -1; }

# 1. The contact panel stores into the contact it was opened on, though the
#    menu strip redraws the list (which then selects its first line).
D=$(new_folder panneau)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Dupont', 'Jean'), ('Zola', 'Emile');"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
click_in "$WIN" 291 482                    # Mes Contacts
click_in "$WIN" 60 "$(contact_row 1)"      # Zola Emile
click_in "$WIN" 122 482                    # Modifier ce contact
sleep 0.3
click_in "$WIN" 291 482; sleep 0.2; click_in "$WIN" 291 482   # the menu strip, twice
type_in "$WIN" 36 155 "Zolaz"
import -window "$WIN" "$BUILD/e2e-perte-panneau.png"
click_in "$WIN" 137 482                    # Valider
sleep 0.3
quit_app "$WIN"
wait_exit "$APP_PID" 10 || fail "no end"
got=$(sql "$D/bdd.mdb" "SELECT Nom || ' ' || Prenom FROM contact ORDER BY rowid")
[ "$got" = "Dupont Jean
Zolaz Emile" ] || fail "the change reached another contact: $got"
ok "the contact panel stores into the contact it was opened on"

# 4. An appointment linked to a contact added in the same run keeps the link.
D=$(new_folder lien)
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
add_contact "$WIN" Neuf Contact
click_in "$WIN" 318 482                    # Mes Rendez-vous
click_in "$WIN" 73 481                     # add an appointment
type_in "$WIN" 83 275 "Avec le nouveau"
click_in "$WIN" 122 455; sleep 0.3; xdotool key Escape; sleep 0.2; xdotool key End
sleep 0.2
click_in "$WIN" 136 482                    # Ajouter
sleep 0.3
quit_app "$WIN"
wait_exit "$APP_PID" 10 || fail "no end"
got=$(sql "$D/bdd.mdb" "SELECT c.Nom FROM rendezvous r JOIN contact c ON c.Id_contact = r.Id_contact")
[ "$got" = Neuf ] || fail "the link to the new contact was not saved: '$got'"
ok "a link to a contact added in the same run is saved"

# 3 and 11. Another program changes the file while Corvane runs: the
#    automatic save, then the quit's, are refused (one question each), the
#    file keeps the other program's change, and the recovery file holds the
#    run (keys, links, unread rows).
D=$(new_folder conflit)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Alpha', 'A'), ('Beta', 'B'), ('Gamma', 'C');
  INSERT INTO rendezvous (Date, Heure_debut, Titre, Id_contact) VALUES ('01/01/2004', '10:00', 'Avec Gamma', 3),
    (NULL, '11:00', 'Sans date', 0);"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
sql "$D/bdd.mdb" "UPDATE contact SET Note = 'modifié ailleurs' WHERE Id_contact = 2"
sum=$(md5sum <"$D/bdd.mdb")
deja=$(xdotool search --all --onlyvisible --name '^Corvane$' 2>/dev/null || true)
click_in "$WIN" 291 482
click_in "$WIN" 60 "$(contact_row 1)"      # Beta B
click_in "$WIN" 98 482                     # Supprimer ce contact
answer_box "Suppression d'un contact ?" Return
id=$(wait_window "Attention !" 10) || fail "no refusal of the automatic save"
answer_box "Attention !" Escape            # Non: the session goes on
answer_box_besides "Corvane" "$deja"       # where the recovery file is
click_in "$WIN" 318 482                    # Mes Rendez-vous, so the helper opens the contacts
add_contact "$WIN" Nouveau Venu
sleep 3                                    # the next automatic save fails without a word
xdotool search --all --onlyvisible --name '^Attention !$' >/dev/null 2>&1 && fail "a second question for the same refusal"
quit_app "$WIN"
id=$(wait_window "Attention !" 10) || fail "no refusal"
import -window root "$BUILD/e2e-perte-conflit.png"
answer_box "Attention !" Escape            # Non
answer_box "Corvane" Return                # where the recovery file is
wait_exit "$APP_PID" 10 || fail "no end after the conflict"
[ "$(md5sum <"$D/bdd.mdb")" = "$sum" ] || fail "the changed file was written to"
C=$(recovery "$D")
[ -n "$C" ] || fail "no recovery file"
[ "$(sql "$C" "SELECT group_concat(Id_contact || ':' || Nom, ' ') FROM (SELECT * FROM contact ORDER BY rowid)")" = \
  "1:Alpha 3:Gamma 4:Nouveau" ] || fail "recovery contacts: $(sql "$C" "SELECT Id_contact, Nom FROM contact")"
[ "$(sql "$C" "SELECT group_concat(r.Titre || '=' || coalesce(c.Nom, '-'), ' ') FROM rendezvous r LEFT JOIN contact c ON c.Id_contact = r.Id_contact")" = \
  "Avec Gamma=Gamma Sans date=-" ] || fail "recovery links or unread rows wrong"
[ "$(stat -c %a "$C")" = "$(stat -c %a "$D/bdd.mdb")" ] || fail "recovery file mode $(stat -c %a "$C")"
ok "a file changed behind the program is not written; the recovery file is faithful"

# 5. The database deleted while the program runs: the closing message, then
#    the recovery file and where it is.
D=$(new_folder supprime)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Ancien', 'Contact');"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
add_contact "$WIN" Perdu Jamais
rm "$D/bdd.mdb"
quit_app "$WIN"
answer_box "Corvane" Return                # the closing message
answer_box "Corvane" Return                # where the recovery file is
wait_exit "$APP_PID" 10 || fail "no end without the file"
C=$(recovery "$D")
[ -n "$C" ] && [ "$(sql "$C" "SELECT group_concat(Nom, ' ') FROM contact")" = "Ancien Perdu" ] ||
  fail "the run was lost with the deleted file"
ok "a database deleted while running: the run is in the recovery file"

# 6. A stop signal while the retry question waits writes the recovery file
#    at once and ends.
D=$(new_folder signal)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Ancien', 'Contact');"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
add_contact "$WIN" Hugo Victor
click_in "$WIN" 60 "$(contact_row 0)"      # Ancien Contact
click_in "$WIN" 122 482
type_in "$WIN" 36 155 "Ancien2"
click_in "$WIN" 137 482
sleep 0.3
sql "$D/bdd.mdb" "UPDATE contact SET Ville = 'ailleurs' WHERE Id_contact = 1"
quit_app "$WIN"
wait_window "Attention !" 10 >/dev/null || fail "no retry question"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 3 || fail "a stop during the retry question did not end the program"
C=$(recovery "$D")
[ -n "$C" ] && [ "$(sql "$C" "SELECT group_concat(Nom, ' ') FROM contact")" = "Ancien2 Hugo" ] ||
  fail "the recovery file lacks the run"
ok "a stop during the retry question writes the recovery file and ends"

# 7. A file-size limit (4 KiB: the save's journal cannot be written) refuses
#    the save as a full disk does, instead of killing the program.
D=$(new_folder taille)
( ulimit -f 4
  XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" XDG_DATA_HOME="$D/data" QT_QPA_PLATFORM=xcb \
    exec "$D/corvane" >"$D/log" 2>&1 ) &
APP_PID=$!
PIDS+=("$APP_PID")
WIN=$(wait_main_window 20) || fail "no window under a file-size limit"
add_contact "$WIN" Hugo Victor
sum=$(md5sum <"$D/bdd.mdb")
quit_app "$WIN"
answer_box "Attention !" Escape            # the refused save, so still alive: Non
answer_box "Attention !" Return            # the recovery file could not be written either
wait_exit "$APP_PID" 10 || fail "no end under a file-size limit"
[ "$(md5sum <"$D/bdd.mdb")" = "$sum" ] || fail "the file changed under a size limit"
ok "a file-size limit refuses the save and asks, never kills"

echo "$passed passed, 0 failed"
