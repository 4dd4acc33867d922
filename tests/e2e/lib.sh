# Helpers for whole-program tests: a private X display, a program folder
# with its own database, and xdotool waits that never hang.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

BUILD=${1:?usage: $0 BUILD_DIR}
BUILD=$(cd "$BUILD" && pwd)
WORK=$(mktemp -d /tmp/corvane-e2e.XXXXXX)
PIDS=()

cleanup() {
  # TERM first, so Xvfb removes its socket and lock; then whatever is left.
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  sleep 0.3
  for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

# On failure, what each program run printed goes with the message.
fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/*/log; do
    [ -s "$log" ] && { echo "--- $log" >&2; tail -20 "$log" >&2; }
  done
  [ -n "${XVFB_PID:-}" ] && ! kill -0 "$XVFB_PID" 2>/dev/null &&
    echo "--- the X server has ended: $(tail -3 "$WORK/xvfb.log")" >&2
  exit 1
}
pass() { echo "ok - $*"; }

start_display() {  # [WxH]
  start_xvfb "$WORK" "$@" || fail "no X display could be started: $(tail -3 "$WORK/xvfb.log")"
  PIDS+=("$XVFB_PID")
}

# A fresh program folder: the program, its sounds, an empty database, and
# private settings and runtime folders.
new_folder() {
  local d="$WORK/$1"
  mkdir -p "$d/cfg" "$d/rt"
  chmod 700 "$d/rt"
  cp "$BUILD/corvane" "$BUILD"/*.wav "$d/"
  "$BUILD/tools/corvane_mkdb" "$d/bdd.mdb"
  echo "$d"
}

# Starts the program of a folder in the background; sets APP_PID.
start_app() {
  local d=$1; shift
  XDG_CONFIG_HOME="$d/cfg" XDG_RUNTIME_DIR="$d/rt" QT_QPA_PLATFORM=xcb \
    "$d/corvane" "$@" >"$d/log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}

# Waits for a visible window whose title is exactly $1; prints its id.
wait_window() {
  local title timeout=${2:-15} id
  title=$(printf '%s' "$1" | sed 's/[][\\.*^$?+(){}|]/\\&/g')
  for _ in $(seq $((timeout * 10))); do
    id=$(xdotool search --all --onlyvisible --name "^${title}\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits for the main window (titled Corvane, 368 x 494; the start-up badge
# bears the same title); prints its id.
wait_main_window() {
  local timeout=${1:-20} id
  for _ in $(seq $((timeout * 10))); do
    for id in $(xdotool search --all --onlyvisible --name '^Corvane$' 2>/dev/null); do
      eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
      [ "${WIDTH:-0}" -eq 368 ] && [ "${HEIGHT:-0}" -eq 494 ] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# True when window $1 is on screen.
window_shown() { xdotool search --all --onlyvisible --name '^Corvane$' 2>/dev/null | grep -qx "$1"; }

# Waits up to 5 s for window $1 to be shown ("shown") or hidden ("hidden").
wait_window_state() {
  for _ in $(seq 50); do
    if window_shown "$1"; then [ "$2" = shown ] && return 0
    else [ "$2" = hidden ] && return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits for a process to end; fails after $2 seconds.
wait_exit() {
  local pid=$1 timeout=${2:-10}
  for _ in $(seq $((timeout * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  return 1
}

# Clicks at a point of a window, in window coordinates.
click_in() {
  local id=$1 x=$2 y=$3 button=${4:-1}
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + x)) $((Y + y)) sleep 0.1 click "$button"
}

# Answers the message box titled $1 with a key (Return takes the default).
answer_box() {
  local id
  id=$(wait_window "$1" 10) || fail "no message box titled '$1'"
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  sleep 0.2
  xdotool key "${2:-Return}"
}

sql() { sqlite3 "$1" "$2"; }

# The program's own boxes (titled "Corvane") on screen now, one id a line.
corvane_boxes() { xdotool search --all --onlyvisible --name '^Corvane$' 2>/dev/null | sort; }

# Waits for a "Corvane" box that was not among $1 (a corvane_boxes listing
# taken before) and closes it with Return; false when none came in 10 s.
close_new_box() {
  local before=$1 box=""
  for _ in $(seq 100); do
    box=$(comm -13 <(echo "$before") <(corvane_boxes) | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  sleep 0.2
  xdotool key Return
}

# Prints the centre of Corvane's icon inside trayer's panel, as absolute x y.
tray_icon_centre() {
  local line
  for _ in $(seq 50); do
    line=$(xwininfo -root -tree | awk '/"panel"/{p=1;next} p && /"Corvane"/{print; exit}')
    if [ -n "$line" ]; then
      local size=${line##*)  } abs=${line##* +}
      local w=${size%%x*} rest=${size#*x} h
      h=${rest%%+*}
      echo "$(( ${abs%%+*} + w / 2 )) $(( ${abs#*+} + h / 2 ))"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Keys and text, a little apart, as a person types them.
k() { xdotool key --delay 80 "$@"; sleep 0.25; }
t() { xdotool type --delay 30 "$1"; sleep 0.2; }

# From the window's first focus to the agenda's rows, as a person goes with
# the keyboard (see clavier.sh): "Mon Agenda", then back to the rows.
to_agenda_rows() {
  k shift+Tab shift+Tab
  k Return
  k shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
}
