#!/usr/bin/env bash
# Under a dark desktop theme (here KDE's colours, read by Qt from
# kdeglobals) the skinned window keeps its own light palette for everything
# it opens: a popup menu and a message box are as light as the window's own
# fields, never dark beside a light window.
source "$(dirname "$0")/lib.sh"
start_display 1024x768

D=$(new_folder sombre)
cat >"$D/cfg/kdeglobals" <<'KDE'
[General]
ColorScheme=Sombre

[Colors:Window]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241

[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=239,240,241

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
KDE
export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"

# Mean lightness (0-255) of a window's rectangle on the screen.
clarte() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$WORK/ecran.png"
  convert "$WORK/ecran.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" -scale '1x1!' -format '%[fx:int(255*luminance)]' info:
}
# A popup menu: the newest mapped override-redirect window of the program.
menu_ouvert() {
  local id
  for _ in $(seq 30); do
    id=$(xdotool search --all --onlyvisible --class corvane 2>/dev/null | while read -r w; do
      eval "$(xdotool getwindowgeometry --shell "$w")"
      [ "$WIDTH" -gt 60 ] && [ "$HEIGHT" -gt 60 ] && [ "$WIDTH" -lt 300 ] && echo "$w"
    done | tail -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

click_in "$WIN" 318 482                           # Mes Rendez-vous
click_in "$WIN" 200 97 3                          # the agenda's menu
MENU=$(menu_ouvert) || fail "no menu"
sleep 0.3
l=$(clarte "$MENU")
cp "$WORK/ecran.png" "$BUILD/e2e-theme-sombre-menu.png"
[ "$l" -ge 160 ] || fail "the menu is dark ($l) beside the light window (screenshot: $BUILD/e2e-theme-sombre-menu.png)"
xdotool key Escape
pass "under a dark theme the agenda's menu is light ($l)"

click_in "$WIN" 337 30                            # close: the question
BOITE=$(wait_window "Quitter ?" 10) || fail "no question"
sleep 0.3
l=$(clarte "$BOITE")
cp "$WORK/ecran.png" "$BUILD/e2e-theme-sombre-question.png"
[ "$l" -ge 160 ] || fail "the message box is dark ($l) (screenshot: $BUILD/e2e-theme-sombre-question.png)"
pass "under a dark theme the message box is light ($l)"
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "no end"
echo "2 passed, 0 failed"
