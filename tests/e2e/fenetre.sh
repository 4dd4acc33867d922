#!/usr/bin/env bash
# The real program under Xvfb: its window, the single instance, quitting.
source "$(dirname "$0")/lib.sh"
start_display

D=$(new_folder main)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Martin', 'Paul');
  INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite) VALUES
  (strftime('%d/%m/%Y', 'now', 'localtime'), '10:00', '11:00', 'Dentiste', 2),
  (strftime('%d/%m/%Y', 'now', 'localtime'), '14:15', '15:00', 'Réunion', 1);"
before=$(md5sum <"$D/bdd.mdb")
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$X" -eq $((1280 - 368)) ] && [ "$Y" -eq $((1024 - 526)) ] ||
  fail "window at $X,$Y instead of the bottom right"
[ "$WIDTH" -eq 368 ] && [ "$HEIGHT" -eq 494 ] || fail "window is ${WIDTH}x$HEIGHT"
pass "the window appears at the bottom right, titled Corvane"

# A second start ends at once and leaves the first running.
windows_before=$(xdotool search --all --onlyvisible --name '^Corvane$' | wc -l)
XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" timeout 5 "$D/corvane" >/dev/null 2>&1 ||
  fail "the second instance did not end at once by itself"
kill -0 "$APP_PID" || fail "the first instance ended"
[ "$(xdotool search --all --onlyvisible --name '^Corvane$' | wc -l)" -eq "$windows_before" ] ||
  fail "the second instance showed a window"
pass "a second instance exits at once"

# "Mes Rendez-vous" opens the day agenda; the screenshot is kept for a look.
import -window root "$WORK/avant.png"
click_in "$WIN" 318 482
xdotool mousemove 10 10
changed=
for _ in $(seq 20); do
  sleep 0.25
  import -window root "$WORK/apres.png"
  [ "$(compare -metric AE "$WORK/avant.png" "$WORK/apres.png" null: 2>&1 || true)" != 0 ] && { changed=1; break; }
done
[ -n "$changed" ] || fail "the agenda button changed nothing on screen"
sleep 0.3
import -window "$WIN" "$BUILD/e2e-agenda.png"
pass "Mes Rendez-vous opens the agenda (screenshot: $BUILD/e2e-agenda.png)"

# The close button, answered Oui, saves and ends.
click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "the program did not end after Oui"
[ "$(md5sum <"$D/bdd.mdb")" = "$before" ] || fail "the database changed without any change made"
pass "close answered Oui ends the program, the file untouched"

# A database removed while the program runs: the closing message, no write.
D2=$(new_folder removed)
start_app "$D2"
WIN=$(wait_main_window 20) || fail "second run: no window"
rm "$D2/bdd.mdb"
click_in "$WIN" 337 30
answer_box "Quitter ?" Return
answer_box "Corvane" Return
wait_exit "$APP_PID" 10 || fail "the program did not end after the closing message"
[ ! -e "$D2/bdd.mdb" ] || fail "a database was written"
pass "a removed database gives the closing message and no write"

echo "5 passed, 0 failed"
