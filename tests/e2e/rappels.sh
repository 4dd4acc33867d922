#!/usr/bin/env bash
# Reminders on the real program: a private session bus with a mock
# notification service (python3-dbusmock), the program under Xvfb. One
# reminder is due at start, one comes from the timer at its minute; "Voir"
# shows its appointment; the "Aucun" setting sends nothing.
if [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
  exec env CORVANE_BUS_PRIVE=1 dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../support/mock_notifications.sh"
PY=$MOCK_PY

start_mock_notifications "$WORK/mock.log" || { PIDS+=("$MOCK_PID"); fail "the mock notification service did not start"; }
PIDS+=("$MOCK_PID")

# The Notify calls the mock received: "time<TAB>summary<TAB>urgency" a line.
notifications() {
  "$PY" - <<'PYEOF'
import dbus
m = dbus.Interface(dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                   "org.freedesktop.DBus.Mock")
for t, args in m.GetMethodCalls("Notify"):
    print("%d\t%s\t%s\t%s" % (t, args[3], int(args[6].get("urgency", -1)), ",".join(args[5])))
PYEOF
}
# Waits up to $2 seconds for a notification whose summary is $1.
wait_notification() {
  for _ in $(seq $(( $2 * 5 ))); do
    notifications | cut -f2 | grep -qxF "$1" && return 0
    sleep 0.2
  done
  return 1
}
emit_voir() {
  "$PY" - "$1" <<'PYEOF'
import dbus, sys
m = dbus.Interface(dbus.SessionBus().get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                   "org.freedesktop.DBus.Mock")
m.EmitSignal("org.freedesktop.Notifications", "ActionInvoked", "us", [dbus.UInt32(int(sys.argv[1])), "voir"])
PYEOF
}
settings() {
  mkdir -p "$1/cfg/Corvane"
  printf '[Settings_Corvane]\nFF=1\nARV=0\nDD=0\nRAPPEL=%s\n' "$2" >"$1/cfg/Corvane/Corvane.conf"
}

start_display

# Near midnight the minutes below would fall on another day: wait it out.
while [ "$(date +%H%M)" -ge 2355 ]; do sleep 20; done
now=$(date +%s)
soon=$(date -d "@$((now + 300))" +%H:%M)          # in 5 minutes: due at start
boundary=$(( (now / 60 + 1) * 60 ))
[ $((boundary - now)) -lt 15 ] && boundary=$((boundary + 60))
timed=$(date -d "@$((boundary + 600))" +%H:%M)    # due at the next minute
[ "$(date -d "@$((boundary + 600))" +%d)" = "$(date +%d)" ] || fail "clock too close to midnight"

D=$(new_folder main)
settings "$D" 10
sql "$D/bdd.mdb" "INSERT INTO rendezvous (Date, Heure_debut, Titre, Priorite) VALUES
  (strftime('%d/%m/%Y', 'now', 'localtime'), '$soon', 'Dentiste', 2),
  (strftime('%d/%m/%Y', 'now', 'localtime'), '$timed', 'Garage', 0),
  (strftime('%d/%m/%Y', 'now', 'localtime'), '00:01', 'Passé', 0);"
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
wait_notification "Rendez-vous à $soon : Dentiste" 10 || fail "no reminder for the appointment due at start: $(notifications)"
notifications | grep -F "Dentiste" | grep -q $'\t2\tvoir,Voir$' || fail "urgency or action wrong: $(notifications)"
pass "an appointment 5 minutes away is announced at start, critical, with Voir"

wait_notification "Rendez-vous à $timed : Garage" 90 || fail "the timer gave no reminder at $timed: $(notifications)"
sent=$(notifications | grep -F "Garage" | cut -f1)
[ "$sent" -ge "$boundary" ] || fail "announced at $sent, before its time $boundary"
[ "$(notifications | wc -l)" -eq 2 ] || fail "unexpected notifications: $(notifications)"
pass "the timer announces the next appointment at its minute, once; the past one never"

# "Voir" on the first notification (id 1) brings up its view panel.
import -window "$WIN" "$WORK/avant.png"
emit_voir 1
changed=
for _ in $(seq 25); do
  sleep 0.2
  import -window "$WIN" "$WORK/apres.png"
  [ "$(compare -metric AE "$WORK/avant.png" "$WORK/apres.png" null: 2>&1 || true)" != 0 ] && { changed=1; break; }
done
[ -n "$changed" ] || fail "Voir changed nothing in the window"
sleep 0.3
import -window "$WIN" "$BUILD/e2e-rappel-voir.png"
pass "Voir shows the appointment (screenshot: $BUILD/e2e-rappel-voir.png)"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "the program did not end on SIGTERM"

# Started again while both are still within the lead time: what was
# announced is not announced again.
before=$(notifications | wc -l)
start_app "$D"
wait_main_window 20 >/dev/null || fail "restart: no window"
sleep 2
[ "$(notifications | wc -l)" -eq "$before" ] || fail "announced again after a restart: $(notifications)"
grep -q "^RAPPELS_DONNES=" "$D/cfg/Corvane/Corvane.conf" || fail "the announced occurrences are not kept"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "the restarted program did not end on SIGTERM"
pass "started again, nothing already announced is announced twice"

# "Aucun": the same appointments, nothing sent.
D2=$(new_folder aucun)
settings "$D2" -1
sql "$D2/bdd.mdb" "INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES
  (strftime('%d/%m/%Y', 'now', 'localtime'), '$soon', 'Dentiste');"
before=$(notifications | wc -l)
start_app "$D2"
wait_main_window 20 >/dev/null || fail "second run: no window"
sleep 1
[ "$(notifications | wc -l)" -eq "$before" ] || fail "Aucun still announced: $(notifications)"
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 10 || fail "the second run did not end on SIGTERM"
pass "with Aucun nothing is announced"
echo "5 passed, 0 failed"
