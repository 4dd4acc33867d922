#!/usr/bin/env bash
# The notification tests on private session buses: one with a mock
# notification service, one without any.
set -euo pipefail
BIN=${1:?usage: $0 TEST_PROGRAM}
HERE=$(cd "$(dirname "$0")" && pwd)

dbus-run-session -- bash -c '
  source "$1/../support/mock_notifications.sh"
  trap "kill \$MOCK_PID 2>/dev/null || true" EXIT
  start_mock_notifications /dev/null || { echo "FAIL: the mock notification service did not start" >&2; exit 1; }
  # logind too, on this same private bus, standing for the system bus.
  "$MOCK_PY" -m dbusmock --session --template logind >/dev/null 2>&1 &
  LOGIND=$!
  trap "kill \$MOCK_PID \$LOGIND 2>/dev/null || true" EXIT
  CORVANE_MOCK_NOTIFICATIONS=1 DBUS_SYSTEM_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS \
    QT_QPA_PLATFORM=offscreen "$2"
' _ "$HERE" "$BIN"
dbus-run-session -- env QT_QPA_PLATFORM=offscreen "$BIN"
