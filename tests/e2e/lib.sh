# Helpers for whole-program tests: a private X display, a program folder
# with its own database, and xdotool waits that never hang.
set -euo pipefail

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

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok - $*"; }

# True when display n is free; a lock left by a dead server is cleared.
display_free() {
  local n=$1 pid
  if [ -e "/tmp/.X$n-lock" ]; then
    pid=$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then return 1; fi
    rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n"
  fi
  [ ! -e "/tmp/.X11-unix/X$n" ]
}

start_display() {
  local n
  for n in $(seq 70 99); do
    display_free "$n" || continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    PIDS+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  done
  fail "no X display could be started"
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
