#!/usr/bin/env bash
# Runs the synchronisation panel's tests on a private session bus with the
# desktop keyring (gnome-keyring), stopped by its pid at the end.
set -uo pipefail
PROGRAMME=${1:?usage: $0 corvane_synchro_panneau_tests}
if [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
  exec dbus-run-session -- env CORVANE_BUS_PRIVE=1 bash "$0" "$@"
fi
WORK=$(mktemp -d)
source "$(dirname "$0")/../synchro/lib_serveurs.sh"
trap 'arreter_serveurs; rm -rf "$WORK"' EXIT
demarrer_trousseau "$WORK/trousseau" || exit 1
QT_QPA_PLATFORM=offscreen "$PROGRAMME"
