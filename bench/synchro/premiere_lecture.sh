#!/usr/bin/env bash
# The network side of a first synchronisation, measured beside vdirsyncer on
# the same loopback Radicale: Corvane's engine reads the whole account
# (discovery, listing, every item by multiget), then reads it again with
# nothing changed; vdirsyncer copies the same collections into a local
# folder. One run each, same server, same data.
#
#   bench/synchro/premiere_lecture.sh BUILD_DIR [EVENEMENTS=5000] [CONTACTS=1000]
#
# Then the whole two-way synchronisation into an empty diary file (items
# received, converted, saved with their state), and the one after it with
# nothing changed (its requests and time).
set -euo pipefail
BUILD=$(cd "${1:?usage: $0 BUILD_DIR [EVENEMENTS] [CONTACTS]}" && pwd)
NB_EVENEMENTS=${2:-5000}
NB_CONTACTS=${3:-1000}
WORK=$(mktemp -d)
source "$(dirname "$0")/../../tests/synchro/lib_serveurs.sh"
source "$(dirname "$0")/remplir.sh"
trap 'arreter_serveurs; rm -rf "$WORK"' EXIT
command -v vdirsyncer >/dev/null || { echo "vdirsyncer manque (apt-get install vdirsyncer)" >&2; exit 1; }

MDP=banc-essai
demarrer_radicale "$WORK/radicale" "$MDP"
R="$WORK/radicale/collections/collection-root/alice"
remplir_collections "$R/travail" "$R/contacts" "$NB_EVENEMENTS" "$NB_CONTACTS"
echo "Radicale ${RADICALE_URL} : $NB_EVENEMENTS rendez-vous, $NB_CONTACTS contacts"

# Radicale builds its cache of items it did not receive through HTTP at the
# first request (about 2 minutes for 5 000 events here): done outside the
# timing, with no time limit, so that both clients find it built.
for c in travail contacts; do
  curl -s -o /dev/null -u "alice:$MDP" -X REPORT -H "Depth: 0" -H "Content-Type: application/xml" \
    "${RADICALE_URL}alice/$c/" \
    -d '<d:sync-collection xmlns:d="DAV:"><d:sync-token/><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>'
done

debut=$(date +%s%N)
printf '%s\n' "$MDP" | "$BUILD/bench/corvane_lecture_complete" "$RADICALE_URL" alice > "$WORK/corvane.txt"
fin=$(date +%s%N)
cat "$WORK/corvane.txt"
echo "corvane (programme entier) ms=$(( (fin - debut) / 1000000 ))"
printf '%s\n' "$MDP" | "$BUILD/bench/corvane_synchro_deux_sens" "$WORK/diaire.mdb" "$RADICALE_URL" alice \
  "${RADICALE_URL}alice/travail/" "${RADICALE_URL}alice/contacts/"

mkdir -p "$WORK/vdir/agenda" "$WORK/vdir/contacts" "$WORK/vdir/etat"
cat > "$WORK/vdir/config" <<CONF
[general]
status_path = "$WORK/vdir/etat/"

[pair agenda]
a = "agenda_serveur"
b = "agenda_local"
collections = null

[storage agenda_serveur]
type = "caldav"
url = "${RADICALE_URL}alice/travail/"
username = "alice"
password = "$MDP"

[storage agenda_local]
type = "filesystem"
path = "$WORK/vdir/agenda/"
fileext = ".ics"

[pair contacts]
a = "contacts_serveur"
b = "contacts_local"
collections = null

[storage contacts_serveur]
type = "carddav"
url = "${RADICALE_URL}alice/contacts/"
username = "alice"
password = "$MDP"

[storage contacts_local]
type = "filesystem"
path = "$WORK/vdir/contacts/"
fileext = ".vcf"
CONF
vdirsyncer -c "$WORK/vdir/config" discover > "$WORK/vdir/discover.log" 2>&1 || true
debut=$(date +%s%N)
vdirsyncer -c "$WORK/vdir/config" sync > "$WORK/vdir/sync.log" 2>&1 || { cat "$WORK/vdir/sync.log" >&2; exit 1; }
fin=$(date +%s%N)
echo "vdirsyncer sync ms=$(( (fin - debut) / 1000000 )) fichiers=$(find "$WORK/vdir/agenda" "$WORK/vdir/contacts" -type f | wc -l)"
debut=$(date +%s%N)
vdirsyncer -c "$WORK/vdir/config" sync > "$WORK/vdir/sync2.log" 2>&1
fin=$(date +%s%N)
echo "vdirsyncer sync sans changement ms=$(( (fin - debut) / 1000000 ))"
