#!/usr/bin/env bash
# A whole user story on the real program: add a contact and an appointment
# through the panels, change one appointment, delete another, quit, and find
# every change in the file; start again on it.
source "$(dirname "$0")/lib.sh"
start_display

D=$(new_folder histoire)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Zola', 'Emile');
  INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite) VALUES
  (strftime('%d/%m/%Y', 'now', 'localtime'), '10:00', '11:00', 'Dentiste', 1),
  (strftime('%d/%m/%Y', 'now', 'localtime'), '15:00', '16:00', 'Banque', 0);"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"

type_in() {  # clicks a box, selects all, types
  click_in "$WIN" "$1" "$2"
  sleep 0.2
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
}
row_y() { echo $((80 + 10 + 15 * $1 + 7)); }

# A contact, through the contacts panel and its add button.
click_in "$WIN" 291 482            # Mes Contacts
click_in "$WIN" 73 482             # add a contact
type_in 36 155 "Martin"            # Nom
type_in 220 155 "Paul"             # Prénom
click_in "$WIN" 137 482            # Valider
sleep 0.3

# An appointment at 14 h, through the agenda's add button.
click_in "$WIN" 318 482            # Mes Rendez-vous
click_in "$WIN" 200 "$(row_y 14)"  # mark 14 h
click_in "$WIN" 73 481             # add an appointment
type_in 83 275 "Rendez-vous client"
click_in "$WIN" 136 482            # Ajouter
sleep 0.3

# Change the 10 h appointment: select it (right click), then modify.
click_in "$WIN" 200 "$(row_y 10)" 3
sleep 0.3; xdotool key Escape; sleep 0.2
click_in "$WIN" 122 481            # modify
type_in 83 275 "Dentiste controle"
click_in "$WIN" 136 482            # Valider
sleep 0.3

# Delete the 15 h appointment.
click_in "$WIN" 200 "$(row_y 15)" 3
sleep 0.3; xdotool key Escape; sleep 0.2
click_in "$WIN" 98 481             # delete
answer_box "Suppression d'un rendez-vous ?" Return
sleep 0.3
import -window "$WIN" "$BUILD/e2e-histoire-avant.png"

click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "the program did not end"

[ "$(sql "$D/bdd.mdb" "SELECT Nom || ' ' || Prenom FROM contact ORDER BY rowid")" = "Zola Emile
Martin Paul" ] || fail "contacts in the file: $(sql "$D/bdd.mdb" "SELECT Nom FROM contact")"
pass "the new contact is in the file"
got=$(sql "$D/bdd.mdb" "SELECT Titre || '@' || Heure_debut FROM rendezvous ORDER BY rowid")
[ "$got" = "Dentiste controle@10:00
Rendez-vous client@14:00" ] || fail "appointments in the file: $got"
pass "the added, changed and deleted appointments are in the file"

# Start again: the data are read back and shown; quitting writes nothing.
before=$(md5sum <"$D/bdd.mdb")
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window at the second start"
click_in "$WIN" 318 482
xdotool mousemove 5 5
sleep 0.5
import -window "$WIN" "$BUILD/e2e-histoire-apres.png"
# The day drawn after the restart is the one drawn before quitting, but for
# the hover look of the delete button the pointer left on it.
diff=$(compare -metric AE "$BUILD/e2e-histoire-avant.png" "$BUILD/e2e-histoire-apres.png" null: 2>&1 || true)
[ "${diff%%.*}" -lt 1500 ] || fail "the restarted agenda differs in $diff pixels"
click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "the second run did not end"
[ "$(md5sum <"$D/bdd.mdb")" = "$before" ] || fail "a run without changes wrote to the file"
pass "the second start shows the saved day (screenshot: $BUILD/e2e-histoire-apres.png)"

echo "3 passed, 0 failed"
