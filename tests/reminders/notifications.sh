#!/usr/bin/env bash
# The notification tests on private session buses: one with a mock
# notification service (python3-dbusmock's template), one without any.
set -euo pipefail
BIN=${1:?usage: $0 TEST_PROGRAM}
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3

dbus-run-session -- bash -c '
  "$1" -m dbusmock --template notification_daemon >/dev/null 2>&1 &
  MOCK=$!
  trap "kill $MOCK 2>/dev/null || true" EXIT
  up=
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.Notifications 2>/dev/null | grep -q "boolean true" && { up=1; break; }
    sleep 0.1
  done
  [ -n "$up" ] || { echo "FAIL: the mock notification service did not start" >&2; exit 1; }
  CORVANE_MOCK_NOTIFICATIONS=1 QT_QPA_PLATFORM=offscreen "$2"
' _ "$PY" "$BIN"
dbus-run-session -- env QT_QPA_PLATFORM=offscreen "$BIN"
