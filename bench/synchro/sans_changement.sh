#!/usr/bin/env bash
# A synchronisation with nothing changed, against a loopback Radicale and a
# loopback Xandikos holding the same diary (EVENEMENTS events, CONTACTS
# cards): its requests and its time, beside the server's own time for the
# same requests sent with curl on one kept-alive connection. For each server:
#   - the engine's run inside one process (what a run costs the window),
#     with its processor time (Corvane's own part, whatever the machine's load);
#   - `corvane --synchroniser` as a whole process (start, keyring, loading
#     the diary, the run, exit), and the same process with the account's
#     server stopped short by an unknown collection, for its start alone;
#   - curl: the same two sync-collection REPORTs, with the same tokens.
# Each figure is the median of RUNS runs.
#
#   bench/synchro/sans_changement.sh BUILD_DIR [EVENEMENTS=5000] [CONTACTS=1000] [RUNS=7]
#
# Radicale's users file holds the password in plain text (htpasswd
# encryption "plain"): with bcrypt, Radicale checks the password at every
# request (tens of milliseconds each) and that would be measured as ours.
# Xandikos is run, as usual, with no authentication of its own.
set -euo pipefail
BUILD=$(cd "${1:?usage: $0 BUILD_DIR [EVENEMENTS] [CONTACTS] [RUNS]}" && pwd)
source "$(dirname "$0")/../../tests/synchro/lib_serveurs.sh"
source "$(dirname "$0")/remplir.sh"
sur_bus_prive "$@"
NB_EVENEMENTS=${2:-5000}
NB_CONTACTS=${3:-1000}
RUNS=${4:-7}
WORK=$(mktemp -d)
trap 'arreter_serveurs; rm -rf "$WORK"' EXIT
MDP=banc-essai

mediane() { sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }


SYNC_VIDE='<d:sync-collection xmlns:d="DAV:"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>'
requete() {  # URL BODY -> curl options for one REPORT
  printf '%s\n' -s -o /dev/null -u "alice:$MDP" -X REPORT -H "Depth: 1" -H "Content-Type: application/xml" "$1" -d "$2"
}
jeton() {  # COLLECTION_URL -> its current sync-token
  curl -s -u "alice:$MDP" -X REPORT -H "Depth: 1" -H "Content-Type: application/xml" "$1" -d "$SYNC_VIDE" \
    | grep -o '<[A-Za-z0-9:]*sync-token>[^<]*' | sed 's/.*>//'
}

# SERVER_NAME URL: sets the account up, makes the first run, then measures.
mesurer() {
  local nom=$1 url=$2 dossier="$WORK/$1" i debut fin
  mkdir -p "$dossier/config" "$dossier/run"
  chmod 700 "$dossier/run"
  export XDG_CONFIG_HOME="$dossier/config" XDG_RUNTIME_DIR="$dossier/run"
  printf '%s\n' "$MDP" | "$BUILD/corvane" --synchro-compte "$url" alice > "$dossier/compte.txt" \
    || { cat "$dossier/compte.txt" >&2; return 1; }
  local conf="$XDG_CONFIG_HOME/Corvane/Corvane.conf"
  local agenda carnet
  agenda=$(sed -n 's/^Agenda=//p' "$conf")
  carnet=$(sed -n 's/^Carnet=//p' "$conf")

  # The engine inside one process: the first run, then RUNS with nothing changed.
  printf '%s\n' "$MDP" | "$BUILD/bench/corvane_synchro_deux_sens" "$dossier/diaire.mdb" "$url" alice "$agenda" "$carnet" \
    "$RUNS" > "$dossier/moteur.txt"
  local premiere moteur requetes
  premiere=$(sed -n 's/.*premiere ms=\([0-9]*\).*/\1/p' "$dossier/moteur.txt")
  moteur=$(sed -n 's/.*sans changement ms=\([0-9]*\).*/\1/p' "$dossier/moteur.txt" | mediane)
  requetes=$(sed -n 's/.*sans changement ms=[0-9]* requetes=\([0-9]*\).*/\1/p' "$dossier/moteur.txt" | sort -u | tr '\n' ' ')
  processeur=$(sed -n 's/.*sans changement .*processeur_ms=\([0-9]*\).*/\1/p' "$dossier/moteur.txt" | mediane)

  # The whole program, same diary, password from the keyring.
  : > "$dossier/programme.txt"
  for i in $(seq "$RUNS"); do
    debut=$(date +%s%N)
    "$BUILD/corvane" --base "$dossier/diaire.mdb" --synchroniser > "$dossier/sortie.txt" 2>&1 \
      || { cat "$dossier/sortie.txt" >&2; return 1; }
    fin=$(date +%s%N)
    echo $(( (fin - debut) / 1000000 )) >> "$dossier/programme.txt"
  done
  grep -q "0 reçu(s), 0 envoyé(s), 0 supprimé(s), 0 conflit(s)" "$dossier/sortie.txt" \
    || { echo "$nom : la synchronisation a trouvé des changements : $(cat "$dossier/sortie.txt")" >&2; return 1; }
  # The same process, its run stopped at once (an account with no
  # collection chosen): start, settings, keyring, diary load and exit.
  cp "$conf" "$dossier/conf.gardee"
  sed -i -e 's/^Agenda=.*/Agenda=/' -e 's/^Carnet=.*/Carnet=/' "$conf"
  : > "$dossier/demarrage.txt"
  for i in $(seq "$RUNS"); do
    debut=$(date +%s%N)
    "$BUILD/corvane" --base "$dossier/diaire.mdb" --synchroniser > /dev/null 2>&1 || true
    fin=$(date +%s%N)
    echo $(( (fin - debut) / 1000000 )) >> "$dossier/demarrage.txt"
  done
  cp "$dossier/conf.gardee" "$conf"

  # The server alone: the same two REPORTs from the same tokens, on one
  # connection (curl keeps it alive between the two), time per request.
  local t_agenda t_carnet
  t_agenda=$(jeton "$agenda")
  t_carnet=$(jeton "$carnet")
  : > "$dossier/curl.txt"
  for i in $(seq "$RUNS"); do
    mapfile -t a < <(requete "$carnet" "${SYNC_VIDE/<d:sync-token\/>/<d:sync-token>$t_carnet</d:sync-token>}")
    mapfile -t b < <(requete "$agenda" "${SYNC_VIDE/<d:sync-token\/>/<d:sync-token>$t_agenda</d:sync-token>}")
    curl -w '%{time_total} %{num_connects}\n' "${a[@]}" --next -w '%{time_total} %{num_connects}\n' "${b[@]}" \
      | awk '{t += $1; c += $2} END {printf "%d %d\n", t * 1000 + 0.5, c}' >> "$dossier/curl.txt"
  done
  local serveur connexions
  serveur=$(cut -d' ' -f1 "$dossier/curl.txt" | mediane)
  connexions=$(cut -d' ' -f2 "$dossier/curl.txt" | sort -u | tr '\n' ' ')

  echo "$nom : premiere synchronisation ${premiere} ms"
  echo "$nom : sans changement, moteur dans le processus : ${moteur} ms, requetes=${requetes}" \
       "(processeur de Corvane : ${processeur} ms)"
  echo "$nom : sans changement, corvane --synchroniser entier : $(mediane < "$dossier/programme.txt") ms" \
       "(dont demarrage, trousseau, chargement et fin sans requete : $(mediane < "$dossier/demarrage.txt") ms)"
  echo "$nom : le serveur seul, memes 2 requetes par curl : ${serveur} ms (connexions ouvertes : ${connexions})"
}

demarrer_trousseau "$WORK/trousseau"
demarrer_radicale "$WORK/radicale" "$MDP"
R="$WORK/radicale/collections/collection-root/alice"
remplir_collections "$R/travail" "$R/contacts" "$NB_EVENEMENTS" "$NB_CONTACTS"
# Radicale builds its cache of items it did not receive through HTTP at the
# first request: done here, outside every measure.
for c in travail contacts; do jeton "${RADICALE_URL}alice/$c/" > /dev/null; done

# Xandikos keeps each collection in a git repository: its defaults made
# once, the items committed there, then served.
demarrer_xandikos "$WORK/xandikos"
kill "${PIDS_SERVEURS[-1]}"; wait "${PIDS_SERVEURS[-1]}" 2>/dev/null || true
XD="$WORK/xandikos/donnees/user"
remplir_collections "$XD/calendars/calendar" "$XD/contacts/addressbook" "$NB_EVENEMENTS" "$NB_CONTACTS"
for c in "$XD/calendars/calendar" "$XD/contacts/addressbook"; do
  git -C "$c" add -A > /dev/null
  git -C "$c" -c user.name=banc -c user.email=banc@localhost commit -qm remplissage
done
demarrer_xandikos "$WORK/xandikos"

echo "$NB_EVENEMENTS rendez-vous, $NB_CONTACTS contacts ; mediane de $RUNS mesures"
mesurer radicale "$RADICALE_URL"
mesurer xandikos "$XANDIKOS_URL"
