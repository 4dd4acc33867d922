#!/usr/bin/env bash
# The desktop's conventions on the real program: a second launch brings the
# running window forward (from the tray too), one with -debut just ends; the
# windows stay inside the screen at a small size and at scale 2, and the
# start-up badge is never behind the main window.
source "$(dirname "$0")/lib.sh"

# Prints the id of the visible window titled Corvane of size $1x$2.
find_window() {
  local id
  for _ in $(seq 200); do
    for id in $(xdotool search --all --onlyvisible --name '^Corvane$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      [ "${WIDTH:-0}" -eq "$1" ] && [ "${HEIGHT:-0}" -eq "$2" ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}
# Fails unless window $1 lies fully inside a $2 x $3 screen.
inside() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$2" ] && [ $((Y + HEIGHT)) -le "$3" ] ||
    fail "$4 at $X,$Y size ${WIDTH}x$HEIGHT is not inside the ${2}x$3 screen"
}
# True when window $1 is stacked above window $2 (no window manager here:
# xwininfo lists the root's children top first).
above() {
  local order
  order=$(xwininfo -root -children | awk '/^ +0x/ {print $1}')
  local a b
  a=$(grep -nx "$(printf '0x%x' "$1")" <<<"$order" | cut -d: -f1)
  b=$(grep -nx "$(printf '0x%x' "$2")" <<<"$order" | cut -d: -f1)
  [ -n "$a" ] && [ -n "$b" ] && [ "$a" -lt "$b" ]
}
today_appointment() {
  sql "$1/bdd.mdb" "INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite) VALUES
    (strftime('%d/%m/%Y', 'now', 'localtime'), '23:00', '23:30', 'Tard', 0);"
}
second_launch() {  # $1 folder, then the arguments; must end by itself
  local d=$1; shift
  XDG_CONFIG_HOME="$d/cfg" XDG_RUNTIME_DIR="$d/rt" QT_QPA_PLATFORM=xcb timeout 10 "$d/corvane" "$@" \
    >"$d/second.log" 2>&1 || fail "a second launch ($*) did not end by itself: $(cat "$d/second.log")"
}

# A small screen (1024 x 600) with a 40-pixel panel at the bottom, as a
# window manager announces it: inside the free area, the badge above.
start_display 1024x600
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED _NET_WORKAREA
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1024, 560"
trayer --edge bottom --align left --widthtype pixel --width 120 --height 32 >/dev/null 2>&1 &
PIDS+=($!)
sleep 1
D=$(new_folder petit)
today_appointment "$D"
start_app "$D"
WIN=$(find_window 368 494) || fail "no main window on 1024x600"
BADGE=$(find_window 91 56) || fail "no start-up badge"
sleep 0.5
inside "$WIN" 1024 560 "the main window"
inside "$BADGE" 1024 560 "the badge"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$Y" -eq $((560 - 526)) ] || fail "the window's top is at $Y, not at its place above the panel"
above "$BADGE" "$WIN" || fail "the badge is behind the main window"
import -window root "$BUILD/e2e-1024x600.png"
pass "on 1024x600 both windows are on screen, the badge above (screenshot: $BUILD/e2e-1024x600.png)"

# A second launch brings the window back from the tray; -debut does not.
click_in "$WIN" 337 7
wait_window_state "$WIN" hidden || fail "minimise did not hide"
second_launch "$D" -debut
sleep 0.5
window_shown "$WIN" && fail "a second launch with -debut showed the window"
pass "a second launch with -debut ends and leaves the window in the tray"
second_launch "$D"
wait_window_state "$WIN" shown || fail "a second launch did not bring the window back"
kill -0 "$APP_PID" || fail "the running instance ended"
[ "$(xdotool search --all --onlyvisible --name '^Corvane$' | wc -l)" -le 2 ] || fail "a second window appeared"
above "$BADGE" "$WIN" || fail "the badge went behind the window brought forward"
pass "a second launch brings the hidden window forward, the badge still above"
kill -STOP "$APP_PID"
second_launch "$D"
kill -CONT "$APP_PID"
grep -q "ne répond pas" "$D/second.log" || fail "a hung instance was not reported: $(cat "$D/second.log")"
pass "a second launch facing a hung instance ends with a message"
click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "no end"
kill "$XVFB_PID"

# Scale 2 on 1280 x 1024: the window's top used to be off screen.
start_display 1280x1024
D=$(new_folder echelle)
today_appointment "$D"
QT_SCALE_FACTOR=2 start_app "$D"
PROGRESS=$(wait_window "Chargment de Corvane" 15) || fail "no progress window at scale 2"
inside "$PROGRESS" 1280 1024 "the progress window at scale 2"
WIN=$(find_window 736 988) || fail "no main window at scale 2"
BADGE=$(find_window 182 112) || fail "no badge at scale 2"
sleep 0.5
inside "$WIN" 1280 1024 "the main window at scale 2"
inside "$BADGE" 1280 1024 "the badge at scale 2"
above "$BADGE" "$WIN" || fail "the badge is behind the main window at scale 2"
import -window root "$BUILD/e2e-echelle2.png"
pass "at scale 2 the windows are inside the screen (screenshot: $BUILD/e2e-echelle2.png)"
click_in "$WIN" 674 60
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "no end at scale 2"

# At a low descriptor limit, a program of the same user that opens the
# second-launch socket again and again and never speaks: the instance holds
# only a few of those connections, and the stop signal's save still opens
# the diary (it used to be refused, the changes going to the recovery file).
D=$(new_folder descripteurs)
XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" QT_QPA_PLATFORM=xcb \
  bash -c 'ulimit -n 40 && exec "$0"' "$D/corvane" >"$D/log" 2>&1 &
APP_PID=$!
PIDS+=("$APP_PID")
WIN=$(find_window 368 494) || fail "no main window under ulimit -n 40"
click_in "$WIN" 291 482                           # Mes Contacts
click_in "$WIN" 73 482                            # add a contact
click_in "$WIN" 36 155; xdotool type "Zola"
click_in "$WIN" 220 155; xdotool type "Emile"
click_in "$WIN" 137 482                           # validate
sleep 0.3
python3 - "$D/rt/corvane.socket" >"$D/muets.log" 2>&1 <<'PY' &
import socket, sys, time
tenus = []
fin = time.time() + 20
while time.time() < fin:
    try:
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.connect(sys.argv[1])
        tenus.append(s)
    except OSError:
        time.sleep(0.01)
    if len(tenus) > 300:
        tenus.pop(0).close()
PY
PIDS+=($!)
sleep 2
kill -0 "$APP_PID" || fail "the instance ended under the flood"
n=$(ls "/proc/$APP_PID/fd" | wc -l)
[ "$n" -le 30 ] || fail "the instance holds $n descriptors under the flood"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20 || fail "no end after SIGTERM under the flood"
[ "$(sql "$D/bdd.mdb" "SELECT Nom FROM contact")" = Zola ] || fail "the change did not reach the diary: $(cat "$D/log")"
ls "$D"/bdd-recuperation-* >/dev/null 2>&1 && fail "the save was refused: a recovery file was written"
pass "under a flood of silent connections at ulimit -n 40, the instance holds $n descriptors and the stop signal's save succeeds"
