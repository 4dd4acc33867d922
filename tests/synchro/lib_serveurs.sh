# Servers for the synchronisation scripts, on loopback ports, each stopped by
# its pid (arreter_serveurs, called from the caller's trap).
# Sourced; needs $WORK (a temporary folder of the caller).

# Runs the calling script again on a private session bus of its own (the
# keyring and the program talk there, never on the desktop's bus).
sur_bus_prive() {
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
    exec dbus-run-session -- env CORVANE_BUS_PRIVE=1 bash "$0" "$@"
  fi
}

# The start of a synchronisation script given the build folder: BUILD, the
# private bus, WORK (removed at the end) and the servers stopped at the end.
debut_script_synchro() {
  BUILD=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
  sur_bus_prive "$@"
  WORK=$(mktemp -d)
  trap 'arreter_serveurs; rm -rf "$WORK"' EXIT
}

PYTHON_DEBIAN=/usr/bin/python3   # Debian's, with python3-caldav
HERE_SYNCHRO=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PIDS_SERVEURS=()

port_libre() {
  "$PYTHON_DEBIAN" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

attendre_port() {
  local port=$1 pid=$2
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    "$PYTHON_DEBIAN" -c "import socket,sys; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

telephone() {  # URL USER PASSWORD COMMAND ARGS...
  "$PYTHON_DEBIAN" "$HERE_SYNCHRO/telephone.py" "$@"
}

# Radicale with alice / $2 (htpasswd), a tasks-only calendar "Tâches", a
# calendar "Travail" and an address book "Contacts". Sets RADICALE_URL.
demarrer_radicale() {
  local dossier=$1 mdp=$2 port
  mkdir -p "$dossier"
  printf 'alice:%s\n' "$mdp" > "$dossier/utilisateurs"
  port=$(port_libre)
  radicale --config "" --server-hosts "127.0.0.1:$port" --auth-type htpasswd \
    --auth-htpasswd-filename "$dossier/utilisateurs" --auth-htpasswd-encryption plain \
    --rights-type owner_only --storage-filesystem-folder "$dossier/collections" > "$dossier/journal" 2>&1 &
  PIDS_SERVEURS+=($!)
  attendre_port "$port" $! || { echo "FAIL: Radicale ne démarre pas" >&2; cat "$dossier/journal" >&2; return 1; }
  RADICALE_URL="http://127.0.0.1:$port/"
  telephone "$RADICALE_URL" alice "$mdp" calendrier taches "Tâches" VTODO
  telephone "$RADICALE_URL" alice "$mdp" calendrier travail "Travail"
  telephone "$RADICALE_URL" alice "$mdp" carnet "${RADICALE_URL}alice/contacts/" "Contacts"
}

# Xandikos with its default calendar and address book. Sets XANDIKOS_URL.
demarrer_xandikos() {
  local dossier=$1 port
  mkdir -p "$dossier"
  port=$(port_libre)
  xandikos -d "$dossier/donnees" --defaults -l 127.0.0.1 -p "$port" > "$dossier/journal" 2>&1 &
  PIDS_SERVEURS+=($!)
  attendre_port "$port" $! || { echo "FAIL: Xandikos ne démarre pas" >&2; cat "$dossier/journal" >&2; return 1; }
  XANDIKOS_URL="http://127.0.0.1:$port/"
}

# The desktop keyring (Secret Service) on the private session bus this
# script runs on, its login keyring unlocked.
demarrer_trousseau() {
  local dossier=$1
  mkdir -p "$dossier"
  printf 'motdepasse-du-trousseau' | HOME="$dossier" XDG_DATA_HOME="$dossier/data" \
    gnome-keyring-daemon --foreground --unlock --components=secrets > "$dossier/journal" 2>&1 &
  PIDS_SERVEURS+=($!)
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && return 0
    sleep 0.1
  done
  echo "FAIL: le trousseau ne démarre pas" >&2
  cat "$dossier/journal" >&2
  return 1
}

arreter_serveurs() {
  local pid
  for pid in "${PIDS_SERVEURS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${PIDS_SERVEURS[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
