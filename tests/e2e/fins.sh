#!/usr/bin/env bash
# How the program ends, as a session or a script sees it: a fatal end (an
# unreadable database, a single-instance lock it cannot trust) says why and
# exits with a failure status; a normal quit exits with 0.
source "$(dirname "$0")/lib.sh"
start_display


D=$(new_folder illisible)
echo "pas une base" >"$D/bdd.mdb"
start_app "$D"
answer_box "Attention !" Return
s=0; wait "$APP_PID" || s=$?
[ "$s" != 0 ] || fail "an unreadable database ended with status 0"
pass "an unreadable database: the message, then the end with status $s"

# No runtime folder, and a lock folder planted in the temp folder where
# anyone can write: the program says so instead of ending in silence.
D=$(new_folder verrou)
mkdir -p "$D/tmp/corvane-$(id -u)"; chmod 777 "$D/tmp/corvane-$(id -u)"
(unset XDG_RUNTIME_DIR; XDG_CONFIG_HOME="$D/cfg" TMPDIR="$D/tmp" QT_QPA_PLATFORM=xcb \
  exec "$D/corvane" >"$D/log" 2>&1) &
APP_PID=$!; PIDS+=("$APP_PID")
answer_box "Attention !" Return
s=0; wait "$APP_PID" || s=$?
[ "$s" != 0 ] || fail "a lock folder others can write ended with status 0"
pass "a lock folder others can write: the message, then the end with status $s"

# Without a runtime folder the lock is the user's own: a second start ends
# at once, silently, with 0.
D=$(new_folder sans-xdg)
mkdir -p "$D/tmp"
(unset XDG_RUNTIME_DIR; XDG_CONFIG_HOME="$D/cfg" TMPDIR="$D/tmp" QT_QPA_PLATFORM=xcb \
  exec "$D/corvane" >"$D/log" 2>&1) &
APP_PID=$!; PIDS+=("$APP_PID")
WIN=$(wait_main_window 20) || fail "no window without a runtime folder"
[ "$(stat -c %a "$D/tmp/corvane-$(id -u)")" = 700 ] || fail "the lock folder is not private"
(unset XDG_RUNTIME_DIR; XDG_CONFIG_HOME="$D/cfg" TMPDIR="$D/tmp" timeout 5 "$D/corvane" >/dev/null 2>&1) ||
  fail "the second start did not end at once with 0"
pass "without a runtime folder: a private lock folder, a second start ends with 0"

click_in "$WIN" 337 30
answer_box "Quitter ?" Return
s=0; wait "$APP_PID" || s=$?
[ "$s" = 0 ] || fail "a normal quit ended with status $s"
pass "a normal quit ends with status 0"
echo "4 passed, 0 failed"
