#!/usr/bin/env bash
# A crash loses at most the last two seconds: an appointment added through
# the window, three seconds' wait, kill -9; after a restart it is there, and
# the file is sound.
source "$(dirname "$0")/lib.sh"
start_display

D=$(new_folder main)
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5

to_agenda_rows
k Down
k Insert
k Tab Tab Tab Tab Tab                 # repeat, start, end, priority, title
t "Kine du sport"
k Return
pass "an appointment added through the window"

sleep 3
rows=$(sql "$D/bdd.mdb" "SELECT Titre FROM rendezvous")
[ "$rows" = "Kine du sport" ] || fail "3 s after the change the file holds '$rows'"
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
[ "$(sql "$D/bdd.mdb" 'PRAGMA integrity_check')" = ok ] || fail "integrity_check after kill -9"
pass "3 s later the file holds it; kill -9"

start_app "$D"
WIN=$(wait_main_window 20) || fail "the restarted program shows no window"
uid=$(sql "$D/bdd.mdb" "SELECT Uid FROM rendezvous_identite")
case "$uid" in urn:uuid:*) ;; *) fail "the appointment has no UID: '$uid'" ;; esac
import -window root "$BUILD/e2e-crash.png" 2>/dev/null || true
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
xdotool key --delay 80 ctrl+q; sleep 0.3
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "the restarted program did not quit"
rows=$(sql "$D/bdd.mdb" "SELECT Titre FROM rendezvous")
[ "$rows" = "Kine du sport" ] || fail "after the restart the file holds '$rows'"
pass "after a restart the appointment is there, once, with its UID"
echo "3 passed, 0 failed"
