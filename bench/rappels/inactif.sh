#!/usr/bin/env bash
# What the program costs while it waits between reminders.
#
#   bench/rappels/inactif.sh BUILD_DIR [SECONDS=60]
#
# Starts, on a private Xvfb and over the same minute, three programs: the
# real program with reminders on (10 minutes before; 300 appointments later
# today and tomorrow, so the reminder timer is aimed), the same program and
# data with reminders off ("Aucun", the reference), and the floor program
# (BUILD_DIR/bench/floor_window, the cheapest Qt Widgets program that shows a
# window). After they have settled, it reads for each the CPU time
# (/proc/PID/schedstat) and the wake-ups (voluntary context switches) over
# SECONDS idle seconds, and prints them with the ratio of "on" to "off".
# Target: reminders add nothing while they wait (ratio <= 1.2, or a
# difference within a few wake-ups of noise).
set -euo pipefail
BUILD=$(cd "${1:?usage: $0 BUILD_DIR [SECONDS]}" && pwd)
SECONDS_IDLE=${2:-60}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
source "$ROOT/scripts/xvfb.sh"
WORK=$(mktemp -d /tmp/corvane-inactif.XXXXXX)
PIDS=()
trap 'for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; sleep 0.3; rm -rf "$WORK"' EXIT

start_xvfb "$WORK" || { echo "no X display" >&2; exit 1; }
PIDS+=("$XVFB_PID")

{
  echo "BEGIN;"
  for i in $(seq 0 299); do
    when=$(( $(date +%s) + 3600 + i * 300 ))
    echo "INSERT INTO rendezvous (Date, Heure_debut, Titre) VALUES ('$(date -d "@$when" +%d/%m/%Y)', '$(date -d "@$when" +%H:%M)', 'R$i');"
  done
  echo "COMMIT;"
} >"$WORK/rendezvous.sql"

# start_corvane NAME RAPPEL: sets APP
start_corvane() {
  local d="$WORK/$1"
  mkdir -p "$d/cfg/Corvane" "$d/rt"
  chmod 700 "$d/rt"
  cp "$BUILD/corvane" "$BUILD"/*.wav "$d/"
  "$BUILD/tools/corvane_mkdb" "$d/bdd.mdb"
  sqlite3 "$d/bdd.mdb" <"$WORK/rendezvous.sql"
  printf '[Settings_Corvane]\nFF=1\nARV=0\nDD=0\nRAPPEL=%s\n' "$2" >"$d/cfg/Corvane/Corvane.conf"
  XDG_CONFIG_HOME="$d/cfg" XDG_RUNTIME_DIR="$d/rt" QT_QPA_PLATFORM=xcb "$d/corvane" >"$d/log" 2>&1 &
  APP=$!
  PIDS+=("$APP")
}
start_corvane on 10
ON=$APP
start_corvane off -1
OFF=$APP
mkdir -p "$WORK/floor/rt" && chmod 700 "$WORK/floor/rt"
XDG_RUNTIME_DIR="$WORK/floor/rt" QT_QPA_PLATFORM=xcb "$BUILD/bench/floor_window" >"$WORK/floor.log" 2>&1 &
FLOOR=$!
PIDS+=("$FLOOR")
sleep 8  # both past their start-up (progress window, first drawing)

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
# Sums over every thread of the process.
total() {
  local f=$1 pid=$2 s=0 t
  for t in /proc/"$pid"/task/*; do s=$((s + $($f "${t#/proc/}"))); done
  echo "$s"
}

declare -A c0 w0 c1 w1
for p in "$ON" "$OFF" "$FLOOR"; do c0[$p]=$(total cpu_ns "$p"); w0[$p]=$(total wakeups "$p"); done
sleep "$SECONDS_IDLE"
for p in "$ON" "$OFF" "$FLOOR"; do
  kill -0 "$p" || { echo "a program ended early" >&2; exit 1; }
  c1[$p]=$(total cpu_ns "$p"); w1[$p]=$(total wakeups "$p")
done
line() { printf '%-24s %12d %12d\n' "$1" $(( (c1[$2] - c0[$2]) / 1000 )) $(( w1[$2] - w0[$2] )); }
printf '%-24s %12s %12s\n' "idle ${SECONDS_IDLE}s" "CPU (us)" "wake-ups"
line "corvane, reminders on" "$ON"
line "corvane, Aucun (ref)" "$OFF"
line "floor_window" "$FLOOR"
awk -v a=$(( c1[$ON] - c0[$ON] )) -v r=$(( c1[$OFF] - c0[$OFF] )) \
    -v aw=$(( w1[$ON] - w0[$ON] )) -v rw=$(( w1[$OFF] - w0[$OFF] )) 'BEGIN {
  printf "%-24s %12.2f %12.2f\n", "ratio on / Aucun", (r > 0 ? a / r : 0), (rw > 0 ? aw / rw : 0) }'
