#!/usr/bin/env bash
# The autostart entry written at the first start, from program folders with
# hostile names: valid for desktop-file-validate, read back by GLib as
# exactly the program (under its real file name) and "-debut", and started
# by GLib as a session would. A folder no entry can describe gets a message
# and no entry.
source "$(dirname "$0")/lib.sh"
JUGE=(/usr/bin/python3 "$(dirname "$0")/entree_session.py")
start_display

NOMS=($'ligne\nExec=xterm' 'dollar $HOME `id` ;&|' $'guillemets " \' \\ fin\ttab' 'é=[x]~#*?()<>')
DOSSIERS=() PROGRAMMES=() APPS=()
for i in "${!NOMS[@]}"; do
  d=$(new_folder "${NOMS[$i]}")
  p="$d/corvane"
  if [ "$i" = 0 ]; then mv "$d/corvane" "$d/corvane copie"; p="$d/corvane copie"; fi
  XDG_CONFIG_HOME="$d/cfg" XDG_RUNTIME_DIR="$d/rt" QT_QPA_PLATFORM=xcb "$p" >"$d/log" 2>&1 &
  PIDS+=($!); APPS+=($!); DOSSIERS+=("$d"); PROGRAMMES+=("$p")
done
for i in "${!NOMS[@]}"; do
  d=${DOSSIERS[$i]} e="${DOSSIERS[$i]}/cfg/autostart/corvane.desktop"
  for _ in $(seq 300); do [ -s "$e" ] && break; sleep 0.1; done
  [ -s "$e" ] || fail "${NOMS[$i]@Q}: no autostart entry"
  kill -TERM "${APPS[$i]}"; wait_exit "${APPS[$i]}" 20 || fail "${NOMS[$i]@Q}: no end"
  out=$(desktop-file-validate "$e" 2>&1) && [ -z "$out" ] || fail "${NOMS[$i]@Q}: $out"
  "${JUGE[@]}" "$e" "${PROGRAMMES[$i]}" 2>&1 || fail "${NOMS[$i]@Q}: $(cat "$e")"
  pass "folder ${NOMS[$i]@Q}: a valid entry that GLib reads as the program and -debut"
done

# GLib starts the renamed program itself, hidden, with -debut.
d=${DOSSIERS[0]}
# (The program inherits the judge's output, so the judge's goes nowhere.)
XDG_CONFIG_HOME="$d/cfg" XDG_RUNTIME_DIR="$d/rt" QT_QPA_PLATFORM=xcb \
  "${JUGE[@]}" "$d/cfg/autostart/corvane.desktop" "${PROGRAMMES[0]}" --lancer "$WORK/pid" \
  >/dev/null 2>&1 || fail "no launch"
pid=$(cat "$WORK/pid")
PIDS+=("$pid")
for _ in $(seq 100); do [ -e "/proc/$pid/cmdline" ] && grep -q debut "/proc/$pid/cmdline" && break; sleep 0.1; done
[ "$(tr '\0' '\n' <"/proc/$pid/cmdline")" = "${PROGRAMMES[0]}"$'\n-debut' ] ||
  fail "GLib started $(tr '\0' ' ' <"/proc/$pid/cmdline")"
sleep 3
kill -0 "$pid" || fail "the program started by GLib did not run"
kill -TERM "$pid"; wait_exit "$pid" 20 || fail "the program started by GLib did not end"
pass "GLib starts the renamed program with -debut"

# The program removed (a package uninstalled): the session passes the entry
# over (TryExec) instead of failing to start it at every login.
mv "${PROGRAMMES[0]}" "$d/parti"
out=$("${JUGE[@]}" "$d/cfg/autostart/corvane.desktop" "${PROGRAMMES[0]}" 2>&1) &&
  fail "GLib still takes the entry of a removed program"
case $out in *"GLib refuses the entry"*) ;; *) fail "removed program: $out" ;; esac
mv "$d/parti" "${PROGRAMMES[0]}"
pass "once the program is removed, GLib skips its entry"

# A folder whose name holds "%": GLib would look the program up as "%%".
d=$(new_folder '100%')
start_app "$d"
answer_box "Attention !" Return
wait_main_window 20 >/dev/null || fail "100%: no window after the message"
[ ! -e "$d/cfg/autostart/corvane.desktop" ] || fail "100%: an entry was written"
kill -TERM "$APP_PID"; wait_exit "$APP_PID" 20 || fail "100%: no end"
pass "a folder named 100%: a message, no entry, the program runs on"
echo "7 passed, 0 failed"
