#!/usr/bin/env bash
# One day of use with the keyboard alone on the real program: add a contact,
# add two appointments, change one, delete one, quit; then check the rows.
source "$(dirname "$0")/lib.sh"
start_display

D=$(new_folder main)
today=$(date +%d/%m/%Y)
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5
# Keys, a little apart, as a person types them.
k() { xdotool key --delay 80 "$@"; sleep 0.25; }
t() { xdotool type --delay 30 "$1"; sleep 0.2; }
shot() { import -window "$WIN" "$BUILD/e2e-clavier-$1.png"; }

# The window starts with the focus on its first control (Réduire); Shift+Tab
# goes back round to the main buttons at the bottom.
k shift+Tab shift+Tab shift+Tab       # Mes Contacts
k Return
k Tab Tab Tab Tab Tab               # Mes Rendez-vous, Mon Planning, Réduire, Fermer, the list
k ctrl+n                              # add a contact: its first field (Société) has the focus
k Tab
t "Martin"
k Tab
t "Paul"
shot contact
k Return
pass "a contact entered with the keyboard"

# The agenda: from the list, back to "Mes Rendez-vous", then down to the rows.
k shift+Tab shift+Tab shift+Tab shift+Tab   # Fermer, Réduire, Mon Planning, Mes Rendez-vous
k Return
k shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab   # action bar (4), then the selected row
shot agenda
k Down                                # 9:00
k Insert                              # the add panel at 9:00, its date field focused
k Tab Tab Tab Tab Tab                 # repeat, start, end, priority, title ("Jusqu'au" waits for a repeat)
t "Dentiste"
k Return
k Down                                # back on 9:00 after the panel; 10:00
k ctrl+n
k Tab Tab Tab Tab Tab
t "Garage"
shot ajout
k Return
pass "two appointments added with Insert and Ctrl+N"

# Change the 9:00 one through its row menu (menu key), delete the 10:00 one.
k Up
k Menu
k Down Down Return                    # "Modifier ce rendez-vous"
k Tab Tab Tab Tab Tab
k ctrl+a
t "Dentiste Dr Roux"
shot modif
k Return
k Down
k Delete
answer_box "Suppression d'un rendez-vous ?" Return
pass "one changed through the menu key, one deleted with Delete"

xdotool windowfocus --sync "$WIN" 2>/dev/null || true
k ctrl+q
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "Ctrl+Q answered Oui did not end the program"

rows=$(sql "$D/bdd.mdb" "SELECT Nom || ' ' || Prenom FROM contact")
[ "$rows" = "Martin Paul" ] || fail "contacts: '$rows'"
rows=$(sql "$D/bdd.mdb" "SELECT Date || ' ' || Heure_debut || ' ' || Titre FROM rendezvous ORDER BY Heure_debut")
[ "$rows" = "$today 09:00 Dentiste Dr Roux" ] || fail "appointments: '$rows'"
pass "Ctrl+Q quits; the file holds the contact and the changed appointment only"
echo "4 passed, 0 failed"
