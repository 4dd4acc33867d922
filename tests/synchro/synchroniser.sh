#!/usr/bin/env bash
# corvane --synchroniser as a user runs it, against Radicale, with the
# password in the keyring on a private session bus: the summary and exit
# codes; a diary of 2 000 appointments whose first run is killed (kill -9)
# at several instants, each next run completing it with no duplicate on
# either side; a second diary on the same account getting them all.
set -uo pipefail
source "$(dirname "$0")/lib_serveurs.sh"
debut_script_synchro "$@"

ECHECS=0
ok() { :; }
ko() { echo "FAIL: $*" >&2; ECHECS=$((ECHECS + 1)); }

MDP='Synchro-7731'
demarrer_trousseau "$WORK/trousseau" || exit 1
demarrer_radicale "$WORK/radicale" "$MDP" || exit 1
AGENDA="${RADICALE_URL}alice/travail/"
export HOME="$WORK/maison" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

corvane() { timeout 300 "$BUILD/corvane" "$@"; }
compter_diaire() {  # FILE -> "live appointments"
  "$PYTHON_DEBIAN" -c "import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute('SELECT count(*) FROM rendezvous').fetchone()[0])" "$1"
}

# No account yet: said, non-zero.
corvane --base "$WORK/a.mdb" --synchroniser > "$WORK/sortie" 2>&1
CODE=$?
[ $CODE -ne 0 ] && grep -q "Aucun compte" "$WORK/sortie" && ok || ko "sans compte : $CODE $(cat "$WORK/sortie")"

printf '%s\n' "$MDP" | corvane --synchro-compte "$RADICALE_URL" alice > /dev/null 2>&1 || ko "--synchro-compte"

# 2 000 appointments over a year, imported into diary A.
"$PYTHON_DEBIAN" - "$WORK/rv.ics" <<'PY'
import sys, datetime
lignes = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Essai//FR"]
debut = datetime.date(2027, 1, 1)
for i in range(2000):
    j = debut + datetime.timedelta(days=i % 365)
    h = 8 + i % 10
    lignes += ["BEGIN:VEVENT", f"UID:essai-{i}", "DTSTAMP:20261201T080000Z",
               f"DTSTART:{j:%Y%m%d}T{h:02d}0000", f"DTEND:{j:%Y%m%d}T{h:02d}3000",
               f"SUMMARY:Rendez-vous {i}", "END:VEVENT"]
lignes.append("END:VCALENDAR")
open(sys.argv[1], "w").write("\r\n".join(lignes) + "\r\n")
PY
corvane --base "$WORK/a.mdb" --importer "$WORK/rv.ics" > /dev/null 2>&1 || ko "import"

# Killed at several instants of the run; each time the file stays readable.
for delai in 0.3 0.8 1.5 3; do
  "$BUILD/corvane" --base "$WORK/a.mdb" --synchroniser > /dev/null 2>&1 &
  PID=$!
  sleep "$delai"
  kill -9 "$PID" 2>/dev/null
  wait "$PID" 2>/dev/null
  [ "$(compter_diaire "$WORK/a.mdb")" = 2000 ] && ok || ko "après kill -9 à ${delai}s : $(compter_diaire "$WORK/a.mdb") rendez-vous"
done

corvane --base "$WORK/a.mdb" --synchroniser > "$WORK/sortie" 2>&1
CODE=$?
[ $CODE -eq 0 ] && grep -q "conflit(s)" "$WORK/sortie" && ok || ko "la reprise : $CODE $(cat "$WORK/sortie")"
SERVEUR=$(telephone "$RADICALE_URL" alice "$MDP" compter "$AGENDA")
[ "$SERVEUR" = "2000 2000" ] && ok || ko "le serveur a « $SERVEUR » (éléments, UID distincts) au lieu de 2000 2000"
[ "$(compter_diaire "$WORK/a.mdb")" = 2000 ] && ok || ko "le diaire A a $(compter_diaire "$WORK/a.mdb") rendez-vous"

# Nothing changed: nothing moves.
corvane --base "$WORK/a.mdb" --synchroniser > "$WORK/sortie" 2>&1
grep -q "0 reçu(s), 0 envoyé(s), 0 supprimé(s), 0 conflit(s)" "$WORK/sortie" && ok || ko "second passage : $(cat "$WORK/sortie")"

# A second diary on the account gets them all, once.
corvane --base "$WORK/b.mdb" --synchroniser > "$WORK/sortie" 2>&1 || ko "diaire B : $(cat "$WORK/sortie")"
grep -q "2000 reçu(s)" "$WORK/sortie" && ok || ko "diaire B : $(cat "$WORK/sortie")"
[ "$(compter_diaire "$WORK/b.mdb")" = 2000 ] && ok || ko "le diaire B a $(compter_diaire "$WORK/b.mdb") rendez-vous"

# An unreachable server: a French reason, non-zero, the diary intact.
arreter_serveurs
PIDS_SERVEURS=()
corvane --base "$WORK/a.mdb" --synchroniser > "$WORK/sortie" 2>&1
CODE=$?
[ $CODE -ne 0 ] && [ -s "$WORK/sortie" ] && ok || ko "serveur arrêté : $CODE $(cat "$WORK/sortie")"
[ "$(compter_diaire "$WORK/a.mdb")" = 2000 ] && ok || ko "serveur arrêté : le diaire a changé"

[ $ECHECS -eq 0 ] && echo "synchroniser.sh : tout va bien" || exit 1
