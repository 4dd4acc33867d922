#!/usr/bin/env bash
# The tray on the real program: trayer hosts the icon; a double click brings
# the hidden window back; the tray menu's "Quitter" saves and ends; the first
# start leaves a valid autostart entry.
source "$(dirname "$0")/lib.sh"
start_display
trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

D=$(new_folder tray)
sql "$D/bdd.mdb" "INSERT INTO contact (Nom, Prenom) VALUES ('Martin', 'Paul');"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"

ENTRY="$D/cfg/autostart/corvane.desktop"
[ -f "$ENTRY" ] || fail "no autostart entry after the first start"
desktop-file-validate "$ENTRY" || fail "the autostart entry is not a valid desktop entry"
grep -qx "Exec=$D/corvane -debut" "$ENTRY" || fail "autostart command: $(grep Exec "$ENTRY")"
pass "the first start writes a valid autostart entry"

read -r IX IY < <(tray_icon_centre) || fail "the icon is not in the tray"

click_in "$WIN" 337 7                     # the minimise button
wait_window_state "$WIN" hidden || fail "minimise did not hide"
xdotool mousemove "$IX" "$IY" click 1
sleep 0.5
window_shown "$WIN" && fail "a single click restored"
xdotool mousemove "$IX" "$IY" click --repeat 2 --delay 80 1
wait_window_state "$WIN" shown || fail "double click did not restore"
pass "double click on the tray icon restores the hidden window; a single click does not"

# A change, then "Quitter" from the tray menu (its last item).
click_in "$WIN" 291 482
click_in "$WIN" 73 482
click_in "$WIN" 36 155; xdotool type "Zola"
click_in "$WIN" 220 155; xdotool type "Emile"
click_in "$WIN" 137 482
sleep 0.3
xdotool mousemove "$IX" "$IY" click 3
sleep 0.6
xdotool key Up
sleep 0.2
xdotool key Return
wait_exit "$APP_PID" 10 || fail "Quitter did not end the program"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM contact WHERE Nom = 'Zola'")" = 1 ] || fail "the change was not saved"
pass "the tray menu's Quitter saves and ends"

echo "3 passed, 0 failed"
