#!/usr/bin/env bash
# Whole-program start-up benchmark.
#
#   bench/startup/startup.sh BUILD_DIR [RUNS=7]
#
# Compares the real program (BUILD_DIR/corvane) with the floor program
# (BUILD_DIR/bench/floor_window, the cheapest Qt Widgets program that shows a
# window).  For each run both are started, one after the other in alternating
# order so slow drift of the machine hits both alike, and measured with
# first_map:
#   - time from exec to the first mapped window (splash/progress included);
#   - for the real program, time to its main window (WM_NAME "Corvane");
#   - resident memory (VmRSS) 3 s after the main window appeared (for the
#     floor, 3 s after its only window).
# Every start is a first start: fresh XDG config/data/runtime folders and, for
# the real program, a fresh copy of the binary, its .wav files and an empty
# database next to it.  One extra start of each, not counted, warms the page
# cache first.
#
# Environment knobs:
#   STARTUP_USE_DISPLAY=1   use the existing $DISPLAY instead of a private Xvfb
#   CORVANE_BIN=PATH        program measured as "corvane" (e.g. the floor
#                           program itself, to check the harness)
#   CORVANE_MAIN_TITLE=T    title of the real program's main window (Corvane)
#   CORVANE_MKDB=PATH       empty-database tool (BUILD_DIR/tools/corvane_mkdb)
#   FLOOR_BIN, FIRST_MAP    override the two helper binaries
#   STARTUP_SETTLE_S=3      seconds between main window and the RSS sample
#   STARTUP_TIMEOUT_S=30    give up on a start after this many seconds
#   STARTUP_WARMUP=1        uncounted starts of each program before measuring
#   STARTUP_KEEP=1          keep the temporary folder (logs of every start)
set -u

usage() {
    echo "usage: $0 BUILD_DIR [RUNS=7]" >&2
    exit 1
}

if [ $# -lt 1 ] || [ $# -gt 2 ]; then usage; fi
BUILD_DIR=$(cd "$1" 2>/dev/null && pwd) || { echo "startup: no such build folder: $1" >&2; exit 1; }
RUNS=${2:-7}
case $RUNS in '' | *[!0-9]* | 0) echo "startup: RUNS must be a positive integer" >&2; exit 1 ;; esac

FIRST_MAP=${FIRST_MAP:-$BUILD_DIR/bench/first_map}
FLOOR_BIN=${FLOOR_BIN:-$BUILD_DIR/bench/floor_window}
CORVANE_BIN=${CORVANE_BIN:-$BUILD_DIR/corvane}
CORVANE_MAIN_TITLE=${CORVANE_MAIN_TITLE:-Corvane}
CORVANE_MKDB=${CORVANE_MKDB:-$BUILD_DIR/tools/corvane_mkdb}
SETTLE_S=${STARTUP_SETTLE_S:-3}
TIMEOUT_S=${STARTUP_TIMEOUT_S:-30}
WARMUP=${STARTUP_WARMUP:-1}

for f in "$FIRST_MAP" "$FLOOR_BIN"; do
    if [ ! -x "$f" ]; then
        echo "startup: $f is missing; build the bench targets first" >&2
        exit 1
    fi
done

HAVE_CORVANE=1
if [ ! -x "$CORVANE_BIN" ]; then
    HAVE_CORVANE=0
    echo "############################################################"
    echo "# The real program is missing: $CORVANE_BIN"
    echo "# (not built yet?)  Only the floor program is measured."
    echo "# Set CORVANE_BIN to measure another binary in its place."
    echo "############################################################"
fi

TMP_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/corvane-startup.XXXXXX")
XVFB_PID=

# shellcheck disable=SC2317  # only reached through the EXIT trap
cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    if [ "${STARTUP_KEEP:-0}" = 1 ]; then
        echo "startup: logs kept in $TMP_ROOT"
    else
        rm -rf "$TMP_ROOT"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

# ---- display ---------------------------------------------------------------

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"

if [ "${STARTUP_USE_DISPLAY:-0}" = 1 ]; then
    if [ -z "${DISPLAY:-}" ]; then
        echo "startup: STARTUP_USE_DISPLAY=1 but DISPLAY is not set" >&2
        exit 1
    fi
    DISPLAY_DESC="$DISPLAY (existing)"
else
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "startup: Xvfb not found (apt-get install xvfb)" >&2
        exit 1
    fi
    start_xvfb "$TMP_ROOT" || { echo "startup: could not start Xvfb (see $TMP_ROOT/xvfb.log)" >&2; exit 1; }
    DISPLAY_DESC="$DISPLAY (private Xvfb 1280x1024x24)"
fi
export QT_QPA_PLATFORM=xcb
# A session manager connection would add an unrelated round trip to start-up.
unset SESSION_MANAGER

# ---- one measured start ----------------------------------------------------

RUN_SEQ=0

# fresh_env DIR: new XDG folders under DIR, owner-only like a real session.
fresh_env() {
    mkdir -p "$1/config" "$1/data" "$1/runtime"
    chmod 700 "$1/config" "$1/data" "$1/runtime"
}

# measure ROLE -> sets M_FIRST M_NAMED M_RSS M_OK; logs in the run folder.
measure() {
    local role=$1 dir out rc exe
    RUN_SEQ=$((RUN_SEQ + 1))
    dir="$TMP_ROOT/$(printf '%03d' "$RUN_SEQ")-$role"
    mkdir -p "$dir"
    fresh_env "$dir"
    local -a name_opt=()
    if [ "$role" = corvane ]; then
        mkdir -p "$dir/app"
        cp "$CORVANE_BIN" "$dir/app/corvane"
        exe="$dir/app/corvane"
        local bin_dir
        bin_dir=$(dirname "$CORVANE_BIN")
        for w in "$bin_dir"/*.wav; do
            [ -e "$w" ] && cp "$w" "$dir/app/"
        done
        if [ -x "$CORVANE_MKDB" ]; then
            if ! "$CORVANE_MKDB" "$dir/app/bdd.mdb" >"$dir/mkdb.log" 2>&1; then
                echo "startup: $CORVANE_MKDB failed, see below" >&2
                cat "$dir/mkdb.log" >&2
            fi
        fi
        name_opt=(--name "$CORVANE_MAIN_TITLE")
    else
        mkdir -p "$dir/app"
        exe="$FLOOR_BIN"
    fi

    out=$(cd "$dir/app" &&
        XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" \
        XDG_RUNTIME_DIR="$dir/runtime" \
        "$FIRST_MAP" --timeout "$TIMEOUT_S" --after-map-wait "$SETTLE_S" \
            "${name_opt[@]}" --log "$dir/output.log" -- "$exe" 2>"$dir/first_map.err")
    rc=$?
    echo "$out" >"$dir/result"

    M_FIRST=$(field first_map_ms "$out")
    M_RSS=$(field rss_kib "$out")
    M_NAMED=$(field named_map_ms "$out")
    [ -n "$M_NAMED" ] || M_NAMED=$M_FIRST
    if [ $rc -eq 0 ]; then
        M_OK=1
    else
        M_OK=0
        echo "  $role start failed (rc=$rc): $out" >&2
        sed 's/^/    /' "$dir/first_map.err" >&2
        tail -n 5 "$dir/output.log" 2>/dev/null | sed 's/^/    | /' >&2
    fi
}

field() {
    local key=$1 line=$2 tok
    for tok in $line; do
        case $tok in "$key="*) echo "${tok#*=}"; return ;; esac
    done
}

median() {
    # numbers on stdin, printed with printf format $1; "NA" when none
    sort -g | awk -v fmt="$1\n" '{ v[NR] = $1 } END {
        if (NR == 0) { print "NA"; exit }
        if (NR % 2) printf fmt, v[(NR + 1) / 2]
        else printf fmt, (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN {
        if (a == "NA" || b == "NA" || b + 0 == 0) print "NA"; else printf "%.2fx\n", a / b }'
}

# ---- runs ------------------------------------------------------------------

ROLES=(floor)
[ $HAVE_CORVANE = 1 ] && ROLES=(floor corvane)

echo "display:  $DISPLAY_DESC"
echo "floor:    $FLOOR_BIN"
[ $HAVE_CORVANE = 1 ] && echo "corvane:  $CORVANE_BIN (main window \"$CORVANE_MAIN_TITLE\")"
echo "runs:     $RUNS (+$WARMUP warm-up), RSS sampled ${SETTLE_S}s after the main window"
echo

for ((i = 0; i < WARMUP; i++)); do
    for role in "${ROLES[@]}"; do
        measure "$role"
    done
done

declare -A FIRST NAMED RSS OKS
for role in "${ROLES[@]}"; do
    FIRST[$role]=
    NAMED[$role]=
    RSS[$role]=
    OKS[$role]=0
done

printf '%-4s %-8s %14s %14s %10s\n' run program first_map_ms main_map_ms rss_kib
for ((r = 1; r <= RUNS; r++)); do
    order=("${ROLES[@]}")
    if [ ${#ROLES[@]} -eq 2 ] && [ $((r % 2)) -eq 0 ]; then
        order=(corvane floor)
    fi
    for role in "${order[@]}"; do
        measure "$role"
        if [ "$M_OK" = 1 ]; then
            FIRST[$role]+="$M_FIRST "
            NAMED[$role]+="$M_NAMED "
            RSS[$role]+="$M_RSS "
            OKS[$role]=$((OKS[$role] + 1))
            printf '%-4s %-8s %14s %14s %10s\n' "$r" "$role" "$M_FIRST" "$M_NAMED" "$M_RSS"
        else
            printf '%-4s %-8s %14s\n' "$r" "$role" FAILED
        fi
    done
done

med() { tr ' ' '\n' <<<"$2" | grep -v '^$' | median "$1"; }

F_FIRST=$(med %.3f "${FIRST[floor]}")
F_RSS=$(med %.0f "${RSS[floor]}")
if [ $HAVE_CORVANE = 1 ]; then
    C_FIRST=$(med %.3f "${FIRST[corvane]}")
    C_NAMED=$(med %.3f "${NAMED[corvane]}")
    C_RSS=$(med %.0f "${RSS[corvane]}")
else
    C_FIRST=NA C_NAMED=NA C_RSS=NA
fi

echo
echo "Medians over successful runs (floor ${OKS[floor]}/$RUNS, corvane ${OKS[corvane]:-0}/$RUNS):"
printf '%-34s %12s %12s %10s\n' "" floor corvane ratio
printf '%-34s %12s %12s %10s\n' "first window mapped (ms)" "$F_FIRST" "$C_FIRST" "$(ratio "$C_FIRST" "$F_FIRST")"
printf '%-34s %12s %12s %10s\n' "main window mapped (ms)" "$F_FIRST" "$C_NAMED" "$(ratio "$C_NAMED" "$F_FIRST")"
printf '%-34s %12s %12s %10s\n' "RSS ${SETTLE_S}s after main window (KiB)" "$F_RSS" "$C_RSS" "$(ratio "$C_RSS" "$F_RSS")"
[ $HAVE_CORVANE = 1 ] || echo "(corvane column empty: the real program is not built)"
exit 0
