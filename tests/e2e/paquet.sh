#!/usr/bin/env bash
# The Debian package: its name, dependencies and files, the desktop entry and
# the AppStream data it carries, then the installed program run from the
# extracted package as an unprivileged user whose program folder is
# read-only: it starts on a new empty diary in the user's data folder, saves,
# and finds the data again at the next start.
source "$(dirname "$0")/lib.sh"

cpack --config "$BUILD/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
DEB=$(ls "$WORK"/pkg/corvane_*_"$(dpkg --print-architecture)".deb 2>/dev/null | head -1)
[ -n "$DEB" ] || fail "no corvane_<version>_<arch>.deb in: $(ls "$WORK/pkg")"
pass "the package is $(basename "$DEB")"

depends=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libqt6network6 libsqlite3-0 libasound2 qt6-qpa-plugins; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$DEB" Recommends)" = qt6-translations-l10n ] || fail "Recommends: $(dpkg-deb -f "$DEB" Recommends)"
pass "its dependencies come from the program's libraries; Qt's French texts are recommended"

ID=org.corvane.Corvane
expected="./usr/bin/corvane
./usr/share/applications/$ID.desktop
./usr/share/corvane/corvane.html
./usr/share/corvane/corvane.png
./usr/share/corvane/debut.wav
./usr/share/corvane/newrv.wav"
for s in 16 24 32 48 64 128; do expected+=$'\n'"./usr/share/icons/hicolor/${s}x$s/apps/$ID.png"; done
expected+=$'\n'"./usr/share/icons/hicolor/scalable/apps/$ID.svg"
expected+=$'\n'"./usr/share/metainfo/$ID.metainfo.xml"
got=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ {print $6}' | sort)
[ "$got" = "$(sort <<<"$expected")" ] || fail "package files differ:
$(diff <(sort <<<"$expected") <(echo "$got"))"
pass "it holds exactly the program, its files, the entry, the icons and the metainfo"

R="$WORK/root"
dpkg-deb -x "$DEB" "$R"
desktop-file-validate "$R/usr/share/applications/$ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$R/usr/share/metainfo/$ID.metainfo.xml" >"$WORK/as.log" 2>&1 ||
  { cat "$WORK/as.log" >&2; fail "appstreamcli validate"; }
pass "the desktop entry and the metainfo validate"

"$R/usr/bin/corvane" --version | grep -qx "Corvane [0-9.]*" || fail "--version"
"$R/usr/bin/corvane" --help | grep -q -- "--base FICHIER" || fail "--help"
pass "--version and --help answer without a display"

# The installed program, as a user that file permissions apply to.
chmod -R a-w "$R/usr"
H="$WORK/home"
mkdir -p "$H" "$WORK/rt"
chmod 700 "$WORK/rt"
AS=()
if [ "$(id -u)" = 0 ]; then
  USR=corvane-essai
  id "$USR" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$USR"
  chmod 755 "$WORK"
  chown -R "$USR" "$H" "$WORK/rt"
  AS=(runuser -u "$USR" --)
fi
start_installed() {
  "${AS[@]}" env -u XDG_DATA_HOME -u XDG_CONFIG_HOME DISPLAY="$DISPLAY" HOME="$H" \
    XDG_RUNTIME_DIR="$WORK/rt" QT_QPA_PLATFORM=xcb "$R/usr/bin/corvane" "$@" >"$WORK/log" 2>&1 &
  APP_PID=$!
  PIDS+=("$APP_PID")
}
add_contact() {
  click_in "$1" 291 482; click_in "$1" 73 482
  click_in "$1" 36 155; xdotool type "$2"
  click_in "$1" 220 155; xdotool type "$3"
  click_in "$1" 137 482
  sleep 0.3
}
quit() {
  click_in "$1" 337 30
  answer_box "Quitter ?" Return
  wait_exit "$APP_PID" 15 || fail "the installed program did not end"
}

start_display
start_installed
WIN=$(wait_main_window 20) || fail "the installed program showed no window"
DB="$H/.local/share/Corvane/bdd.mdb"
[ -f "$DB" ] || fail "no diary created in $DB"
[ "$(sql "$DB" "SELECT count(*) FROM contact") $(sql "$DB" "SELECT count(*) FROM rendezvous")" = "0 0" ] ||
  fail "the new diary is not empty"
pass "the first start creates an empty diary in ~/.local/share/Corvane"

grep -qx "Exec=$R/usr/bin/corvane -debut" "$H/.config/autostart/corvane.desktop" ||
  fail "the autostart entry does not name the installed program: $(cat "$H/.config/autostart/corvane.desktop")"
grep -qx "Icon=$ID" "$H/.config/autostart/corvane.desktop" || fail "the autostart entry's icon"
pass "the start at login names the installed program and the theme's icon"

add_contact "$WIN" Installe Paquet
quit "$WIN"
[ "$(sql "$DB" "SELECT Nom || ' ' || Prenom FROM contact")" = "Installe Paquet" ] ||
  fail "the contact was not saved: $(cat "$WORK/log")"
[ -z "$(find "$R" -newer "$DEB" -type f)" ] || fail "files were written in the program's folder"
pass "the installed program saves into the user's diary"

start_installed
WIN=$(wait_main_window 20) || fail "no window at the second start"
click_in "$WIN" 291 482
sleep 0.5
import -window "$WIN" "$BUILD/e2e-paquet-contacts.png"
before=$(md5sum <"$DB")
quit "$WIN"
[ "$(md5sum <"$DB")" = "$before" ] || fail "a run without changes wrote to the diary"
[ "$(sql "$DB" "SELECT count(*) FROM contact")" = 1 ] || fail "the data were not kept"
pass "restarted, it reads the kept data (screenshot: $BUILD/e2e-paquet-contacts.png)"

# --base chooses another file (a name with a space, in a folder to be made).
start_installed --base "$H/Sync/mon agenda.mdb"
WIN=$(wait_main_window 20) || fail "no window with --base"
add_contact "$WIN" Ailleurs Base
quit "$WIN"
[ "$(sql "$H/Sync/mon agenda.mdb" "SELECT Nom FROM contact")" = Ailleurs ] || fail "--base: the contact is not in the chosen file"
[ "$(sql "$DB" "SELECT count(*) FROM contact")" = 1 ] || fail "--base: the usual diary changed"
pass "--base FICHIER creates and uses the chosen file"
