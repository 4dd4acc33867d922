#!/usr/bin/env bash
# The running program between synchronisations: with an account on a
# loopback Radicale (password in the keyring on a private bus), after its
# start's run, the processor time it uses while nobody touches it, against
# the same program with no account. Whole program, same run.
#
#   bench/synchro/repos.sh BUILD_DIR [SECONDES=60]
if [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
  exec dbus-run-session -- env CORVANE_BUS_PRIVE=1 bash "$0" "$@"
fi
DUREE=${2:-60}
source "$(dirname "$0")/../../tests/e2e/lib.sh"
source "$(dirname "$0")/../../tests/synchro/lib_serveurs.sh"
trap 'arreter_serveurs; cleanup' EXIT

# The program's user and system time so far, in clock ticks.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts the program of a folder, lets its start settle, then counts the
# ticks it uses over the measured time.
au_repos() {
  local d=$1 avant
  start_app "$d"
  wait_main_window 30 >/dev/null || fail "no main window for $(basename "$d")"
  sleep 10
  avant=$(ticks "$APP_PID")
  sleep "$DUREE"
  echo $(( $(ticks "$APP_PID") - avant ))
  kill "$APP_PID"; wait "$APP_PID" 2>/dev/null || true
}

MDP=repos-7731
demarrer_trousseau "$WORK/trousseau" || fail "no keyring"
demarrer_radicale "$WORK/radicale" "$MDP" || fail "no Radicale"
start_display
SANS=$(new_folder sans-compte)
AVEC=$(new_folder avec-compte)
printf '%s\n' "$MDP" | XDG_CONFIG_HOME="$AVEC/cfg" XDG_RUNTIME_DIR="$AVEC/rt" QT_QPA_PLATFORM=offscreen \
  "$AVEC/corvane" --synchro-compte "$RADICALE_URL" alice Travail >/dev/null || fail "the account could not be set"

sans=$(au_repos "$SANS")
avec=$(au_repos "$AVEC")
hz=$(getconf CLK_TCK)
echo "idle ${DUREE} s, no account:        ${sans} ticks ($(( sans * 1000 / hz )) ms of processor)"
echo "idle ${DUREE} s, with an account:   ${avec} ticks ($(( avec * 1000 / hz )) ms of processor)"
