# A mock notification service (python3-dbusmock's template) on the current
# session bus. Sourced by the notification tests.
MOCK_PY=/usr/bin/python3
[ -x "$MOCK_PY" ] || MOCK_PY=python3

# start_mock_notifications LOG: starts it in the background (sets MOCK_PID)
# and waits until it owns its name; returns 1 when it never does.
start_mock_notifications() {
  "$MOCK_PY" -m dbusmock --template notification_daemon >"$1" 2>&1 &
  MOCK_PID=$!
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.Notifications 2>/dev/null | grep -q "boolean true" && return 0
    sleep 0.1
  done
  return 1
}
