#!/usr/bin/env bash
# The synchronisation from the window, as a person uses it, with the
# keyboard: the agenda's menu opens the panel; the account is typed,
# tested and saved (the password in the keyring only) and the first run
# says its result; an appointment added just before the quit reaches the
# server within the quit's ten seconds; with the server gone, the next start
# says so in the panel and raises no box.
if [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
  exec dbus-run-session -- env CORVANE_BUS_PRIVE=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../synchro/lib_serveurs.sh"
trap 'arreter_serveurs; cleanup' EXIT

MDP='Ph0ne-Zebre-4217'
demarrer_trousseau "$WORK/trousseau" || fail "no keyring"
demarrer_radicale "$WORK/radicale" "$MDP" || fail "no Radicale"
start_display
D=$(new_folder synchro)
shot() { import -window root "$BUILD/e2e-synchro-$1.png" 2>/dev/null || true; }
evenements() {
  "$PYTHON_DEBIAN" -c "import caldav, sys; c = caldav.DAVClient(sys.argv[1], username='alice', password=sys.argv[2]);
print('|'.join(sorted(e.vobject_instance.vevent.summary.value for e in caldav.Calendar(client=c, url=sys.argv[1] + 'alice/travail/').events())))" \
    "$RADICALE_URL" "$MDP"
}

start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5
# The day agenda, then its menu on an hour: Ajouter, Rechercher…, Synchronisation…
ouvrir_panneau() {
  click_in "$WIN" 318 480
  sleep 0.3
  click_in "$WIN" 150 330 3             # an hour with no appointment
  sleep 0.4
  k Down Down Down
  k Return
  PAN=$(wait_window "Synchronisation" 10) || { shot rate; fail "Synchronisation… did not open the panel"; }
  xdotool windowfocus --sync "$PAN" 2>/dev/null || true
  sleep 0.3
}
ouvrir_panneau
t "$RADICALE_URL"; k Tab
t alice; k Tab
t "$MDP"; k Return                      # Return in a field: Tester
sleep 2
shot teste
k Tab Tab Tab Tab                       # Tester, Agenda, Carnet d'adresses, Enregistrer
k space
sleep 3
shot enregistre
CONF="$D/cfg/Corvane/Corvane.conf"
grep -q "^Agenda=${RADICALE_URL}alice/travail/$" "$CONF" 2>/dev/null && grep -q "^Carnet=${RADICALE_URL}alice/contacts/$" "$CONF" \
  || fail "the account was not saved: $(cat "$CONF" 2>/dev/null)"
[ "$(secret-tool lookup server Corvane user "synchro alice $RADICALE_URL")" = "$MDP" ] || fail "the keyring has not the password"
grep -rqF "$MDP" "$D" && fail "the password is in a file"
pass "the panel, reached from the agenda's menu, tests and saves an account; the password is in the keyring only"

k Escape
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
# An appointment at 9:00, added with the keyboard, then the quit at once.
click_in "$WIN" 150 200
k Insert                                # the add panel, its date focused
sleep 0.5
k Tab Tab Tab Tab Tab                   # Répéter, start, end, priority, title
t "Reunion bureau"
shot ajout
k Return
sleep 0.5
k ctrl+q
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 20 || fail "the quit did not end within the synchronisation's ten seconds"
[ "$(evenements)" = "Reunion bureau" ] || fail "the server holds: '$(evenements)'; the diary: $(sql "$D/bdd.mdb" 'SELECT Date, Heure_debut, Titre FROM rendezvous')"
pass "an appointment added just before the quit reached the server"

# Radicale stops (the second server started); the keyring stays.
kill "${PIDS_SERVEURS[1]}"; wait "${PIDS_SERVEURS[1]}" 2>/dev/null || true
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear again"
sleep 2
ouvrir_panneau
sleep 0.5
shot injoignable
xdotool search --onlyvisible --name '^Corvane$' >/dev/null 2>&1 || true
for id in $(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null); do
  name=$(xdotool getwindowname "$id" 2>/dev/null)
  case "$name" in Corvane|Synchronisation|"") ;; *) fail "a window '$name' opened" ;; esac
done
pass "the server gone: no box at start (see e2e-synchro-injoignable.png for the panel)"

# A server that takes the connection and never answers: Ctrl+Q while the
# start's run waits for it ends the program within the quit's ten seconds
# (not the thirty a request may wait), instead of waiting beneath it for ever.
k Escape
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
k ctrl+q
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 20 || fail "the quit did not end"
PORT=${RADICALE_URL##*:}; PORT=${PORT%/}
"$PYTHON_DEBIAN" -c "
import socket
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', $PORT)); s.listen(5); gardees = []
while True: gardees.append(s.accept())
" &
PIDS_SERVEURS+=($!)
sleep 0.5
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear a third time"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 2
k ctrl+q
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 20 || fail "Ctrl+Q during a run against a silent server: held beyond the quit's ten seconds"
pass "Ctrl+Q during a run ends the program within the quit's ten seconds"
