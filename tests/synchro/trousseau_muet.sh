#!/usr/bin/env bash
# A keyring that never answers (locked, its unlock prompt unanswered):
# corvane --synchroniser gives up on it within its bound, says why in
# French, and fails; the settings keep that failure for the window.
set -uo pipefail
source "$(dirname "$0")/lib_serveurs.sh"
debut_script_synchro "$@"

"$PYTHON_DEBIAN" "$HERE_SYNCHRO/trousseau_muet.py" > "$WORK/trousseau.log" 2>&1 &
PIDS_SERVEURS+=($!)
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
    string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true" && break
  sleep 0.1
done

export HOME="$WORK/maison" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Corvane" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$XDG_CONFIG_HOME/Corvane/Corvane.conf" <<CONF
[Synchronisation]
Adresse=http://127.0.0.1:9/
Utilisateur=alice
Agenda=http://127.0.0.1:9/alice/travail/
NomAgenda=Travail
CONF

debut=$(date +%s)
timeout 120 "$BUILD/corvane" --base "$WORK/a.mdb" --synchroniser > "$WORK/sortie" 2>&1
CODE=$?
duree=$(( $(date +%s) - debut ))
ECHECS=0
ko() { echo "FAIL: $*" >&2; ECHECS=$((ECHECS + 1)); }
[ "$CODE" -ne 0 ] && [ "$CODE" -ne 124 ] || ko "code $CODE : $(cat "$WORK/sortie")"
# Ten seconds of bound, the program's start around it; far below the
# keyring's own wait (25 s of D-Bus, or for ever behind a prompt).
[ "$duree" -le 20 ] || ko "the run waited ${duree} s for the keyring"
grep -q "Le mot de passe du compte n'a pas pu être lu : le trousseau du bureau n'a pas répondu en 10 secondes" "$WORK/sortie" \
  || ko "message : $(cat "$WORK/sortie")"
grep -q "^DernierReussi=false" "$XDG_CONFIG_HOME/Corvane/Corvane.conf" \
  && grep -q "^DernierMessage=.*trousseau" "$XDG_CONFIG_HOME/Corvane/Corvane.conf" \
  || ko "the failure is not kept for the window: $(cat "$XDG_CONFIG_HOME/Corvane/Corvane.conf")"
exit $(( ECHECS > 0 ))
