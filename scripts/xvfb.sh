# A private virtual X display, shared by scripts/run, the whole-program tests
# and the start-up benchmark.
#
# The server picks a free display number itself (-displayfd), skipping any
# whose lock or socket is taken, so parallel runs and servers left by others
# never share one. -noreset: by default the server resets each time its last
# client leaves (an xdpyinfo check, a program that quit) and refuses
# connections meanwhile, which failed program starts under load.

# start_xvfb DIR [WxH]: starts the server (1280x1024 unless told), its log
# in DIR/xvfb.log; sets XVFB_PID and exports DISPLAY. Returns 1 when no
# display answers. The server runs in a session of its own, so a Ctrl+C in
# the terminal reaches the program, which ends (and saves) while its display
# still stands.
start_xvfb() {
  local dir=$1 taille=${2:-1280x1024} n= session=setsid
  # With job control (an interactive shell) a background job already leads
  # its own group, where setsid would fork and hide the server's pid.
  [[ $- == *m* ]] && session=
  $session Xvfb -displayfd 3 -screen 0 "${taille}x24" -nolisten tcp -noreset \
    3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    n=$(tr -dc 0-9 <"$dir/display" 2>/dev/null || true)
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$n" ] || return 1
  export DISPLAY=":$n"
  xdpyinfo >/dev/null 2>&1
}
