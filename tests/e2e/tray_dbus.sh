#!/usr/bin/env bash
# The D-Bus tray protocol on the real program, with a minimal watcher on a
# private session bus: the icon registers, bears the theme's icon name, and
# an "activate" (what such trays send on a click) brings the hidden window back.
source "$(dirname "$0")/lib.sh"
start_display

dbus-daemon --session --nofork --nopidfile --print-address=1 >"$WORK/bus" 2>"$WORK/bus.log" &
PIDS+=($!)
for _ in $(seq 50); do [ -s "$WORK/bus" ] && break; sleep 0.1; done
[ -s "$WORK/bus" ] || fail "no private session bus: $(cat "$WORK/bus.log")"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$WORK/bus")
"$BUILD/tests/corvane_veilleur_sni" >"$WORK/items" 2>"$WORK/veilleur.log" &
PIDS+=($!)
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true && break
  sleep 0.1
done

D=$(new_folder sni)
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
# Switching pictures removes the icon and adds it again: the item that
# counts is the last one registered that is still on the bus.
alive() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    "string:$1" 2>/dev/null | grep -q true
}
ITEM=
for _ in $(seq 100); do
  ITEM=$(tail -1 "$WORK/items")
  [ -n "$ITEM" ] && alive "$ITEM" && break
  sleep 0.1
done
[ -n "$ITEM" ] && alive "$ITEM" || fail "no tray item registered with the watcher: $(cat "$WORK/items")"
pass "the tray icon registers with the D-Bus watcher ($ITEM)"

prop() {
  dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem "string:$1"
}
for _ in $(seq 50); do prop IconName 2>/dev/null | grep -q '"org.corvane.Corvane"' && break; sleep 0.1; done
prop IconName | grep -q '"org.corvane.Corvane"' || fail "IconName: $(prop IconName 2>&1)"
pass "the item bears the theme's icon name"

click_in "$WIN" 337 7
wait_window_state "$WIN" hidden || fail "minimise did not hide"
dbus-send --session --print-reply --dest="$ITEM" /StatusNotifierItem org.kde.StatusNotifierItem.Activate int32:0 int32:0 >/dev/null ||
  fail "the item refused Activate"
wait_window_state "$WIN" shown || fail "activate did not bring the window back"
pass "an activate brings the hidden window back"

click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "no end"
