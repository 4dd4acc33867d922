#!/usr/bin/env bash
# A weekly appointment made in the panel with the keyboard alone: it reaches
# the file with its rule; after a restart it is there a week later, and
# deleting that one occurrence leaves the series and its other weeks.
source "$(dirname "$0")/lib.sh"
start_display

D=$(new_folder serie)
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5

to_agenda_rows
k Down                                # 9:00
k Insert                              # the add panel, its date focused
k Tab                                 # Répéter
k Down Down                           # Jamais, Chaque jour, Chaque semaine
k Tab Tab Tab Tab Tab                 # start, Jusqu'au (open now), end, priority, title
t "Chorale"
import -window "$WIN" "$BUILD/e2e-serie-ajout.png" 2>/dev/null || true
k Return
sleep 3
regle=$(sql "$D/bdd.mdb" "SELECT Horaire FROM rendezvous_identite")
case $regle in RRULE:FREQ=WEEKLY*) ;; *) fail "the file holds no weekly rule: '$regle'" ;; esac
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")" = 1 ] || fail "a series is more than one row"
pass "a weekly appointment made in the panel reaches the file as one row with its rule"

xdotool key --delay 80 ctrl+q; sleep 0.3
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "the program did not quit"
start_app "$D"
WIN=$(wait_main_window 20) || fail "the restarted program shows no window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5
to_agenda_rows
k Down                                # 9:00
k Right Right Right Right Right Right Right   # a week later
import -window "$WIN" "$BUILD/e2e-serie-semaine.png" 2>/dev/null || true
k Delete
answer_box "Suppression d'un rendez-vous ?" Return   # "Seulement celui-ci"
sleep 3
semaine=$(date -d '7 days' +%Y%m%d)
regle=$(sql "$D/bdd.mdb" "SELECT Horaire FROM rendezvous_identite")
case $regle in *"EXDATE:${semaine}T090000"*) ;; *) fail "the week's occurrence is not an exception: '$regle'" ;; esac
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")" = 1 ] || fail "the series itself was deleted"
pass "after a restart the series is there a week later, and that one occurrence alone is deleted"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.3
xdotool key --delay 80 ctrl+q; sleep 0.3
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "the program did not quit at the end"
echo "2 passed, 0 failed"
