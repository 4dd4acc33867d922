# Shared by scripts/run and scripts/test: install what is missing, build.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  libsqlite3-dev sqlite3 libasound2-dev libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool trayer imagemagick x11-utils desktop-file-utils python3-gi gir1.2-glib-2.0
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 dbus-daemon
  fonts-dejavu-core procps
  appstream dpkg-dev file
  libical-dev python3-icalendar python3-vobject python3-recurring-ical-events calcurse
  dbus-bin python3-dbusmock
  qt6-translations-l10n
  qtkeychain-qt6-dev libsecret-1-dev gnome-keyring libsecret-tools python3-dbus
  radicale xandikos python3-caldav openssl curl vdirsyncer
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  cmake --build "$BUILD"
}
