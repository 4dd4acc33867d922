#!/usr/bin/env bash
# kill -9 at many instants of a large save: the file must always pass
# integrity_check and hold either the whole save or none of it. Then kill -9
# at as many instants of a run of automatic saves: the file holds the first
# k saves whole and nothing of the next.
# Usage: kill9.sh BUILD_DIR [INSTANTS=60]
source "$(dirname "$0")/lib.sh"
N=${2:-60}
TOOL="$BUILD/tests/corvane_essai_sauvegarde"
[ -x "$TOOL" ] || fail "missing $TOOL"

BASE="$WORK/base.mdb"
"$BUILD/tools/corvane_mkdb" "$BASE"
sql "$BASE" "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 2000)
  INSERT INTO contact (Nom, Prenom, Ville, Note) SELECT 'Nom' || i, 'Prénom', 'Lyon', 'note ' || i FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i < 700)
  INSERT INTO rendezvous (Date, Heure_debut, Titre, Priorite) SELECT '01/01/2004', '09:00', 'rdv ' || i, 0 FROM n;"
mkdir -p "$WORK/run"

# One run: starts the save, kills it DELAY seconds after "pret" (none: let it finish).
run_once() {
  local delay=$1 mode=${2:-}
  cp "$BASE" "$WORK/run/bdd.mdb"
  rm -f "$WORK/run/bdd.mdb-journal"
  coproc ESSAI { exec "$TOOL" "$WORK/run" $mode 2>/dev/null; }
  local pid=$ESSAI_PID line
  read -r line <&"${ESSAI[0]}"
  [ "$line" = pret ] || fail "the save did not start"
  START=$(date +%s%N)
  if [ -n "$delay" ]; then
    sleep "$delay"
    kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# A run's length (MODE), from "pret" to the end, over three whole runs: sets T (ns).
measure() {
  local t=0 e
  for _ in 1 2 3; do
    run_once "" "$1"; e=$(date +%s%N)
    t=$(( t + (e - START) ))
  done
  T=$(( t / 3 ))
}
# The I-th of N instants spread over T, in seconds.
instant() { local d=$(( T * $1 / N )); printf '%d.%09d' $(( d / 1000000000 )) $(( d % 1000000000 )); }

measure ""
echo "a whole save takes about $(( T / 1000000 )) ms"

before=0; after=0
for i in $(seq 1 "$N"); do
  run_once "$(instant "$i")"
  db="$WORK/run/bdd.mdb"
  [ "$(sql "$db" 'PRAGMA integrity_check')" = ok ] || fail "integrity_check failed after kill $i"
  changed=$(sql "$db" "SELECT count(*) FROM contact WHERE Note LIKE 'modifié %'")
  added=$(sql "$db" "SELECT count(*) FROM rendezvous WHERE Titre LIKE 'ajout %'")
  kept=$(sql "$db" "SELECT count(*) FROM rendezvous WHERE Titre LIKE 'rdv %'")
  contacts=$(sql "$db" "SELECT count(*) FROM contact")
  [ "$contacts" = 2000 ] || fail "kill $i: $contacts contacts"
  if [ "$changed" = 0 ] && [ "$added" = 0 ] && [ "$kept" = 700 ]; then
    before=$((before + 1))
  elif [ "$changed" = 2000 ] && [ "$added" = 300 ] && [ "$kept" = 400 ]; then
    after=$((after + 1))
  else
    fail "kill $i left a partial save: $changed changed, $added added, $kept kept"
  fi
done
pass "$N kills spread over the save: $before left the file as before, $after as after, none in between"

# The automatic saves: 300 in a row, each one change and one add. The file
# must hold the first k of them whole (sets changed for the caller).
check_prefix() {
  local db="$WORK/run/bdd.mdb" what=$1
  [ "$(sql "$db" 'PRAGMA integrity_check')" = ok ] || fail "integrity_check failed after $what"
  changed=$(sql "$db" "SELECT count(*) FROM contact WHERE Note LIKE 'auto %'")
  last=$(sql "$db" "SELECT coalesce(max(Id_contact), 0) FROM contact WHERE Note LIKE 'auto %'")
  added=$(sql "$db" "SELECT count(*) FROM rendezvous WHERE Titre LIKE 'auto %'")
  ids=$(sql "$db" "SELECT count(*) FROM rendezvous_identite i JOIN rendezvous r ON r.Id_rendezvous = i.Id WHERE r.Titre LIKE 'auto %'")
  [ "$changed" = "$last" ] && [ "$added" = "$changed" ] && [ "$ids" = "$added" ] \
    || fail "$what left a partial save: $changed changed (last $last), $added added, $ids identities"
}

# Kills spread over runs of MODE, each leaving whole saves only: sets seen.
kill_loop() {
  local mode=$1 what=$2
  seen=""
  for i in $(seq 1 "$N"); do
    run_once "$(instant "$i")" "$mode"
    check_prefix "$what kill $i"
    seen="$seen $changed"
  done
}
measure auto
echo "300 automatic saves take about $(( T / 1000000 )) ms"
kill_loop auto automatic-save
pass "$N kills spread over 300 automatic saves: each left whole saves only (saves kept:$seen)"
# The timer's saves, whose commits run beside the changes that go on: a kill
# at any instant leaves whole saves only, and once the last commit is known
# to have ended, a kill right then finds every change in the file.
measure differee
echo "300 changes saved beside them take about $(( T / 1000000 )) ms"
kill_loop differee background-commit
for i in 1 2 3; do
  cp "$BASE" "$WORK/run/bdd.mdb"
  rm -f "$WORK/run/bdd.mdb-journal"
  coproc ESSAI { exec "$TOOL" "$WORK/run" differee 2>/dev/null; }
  pid=$ESSAI_PID
  line=""
  while [ "$line" != fini ] && read -r line <&"${ESSAI[0]}"; do :; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$line" = fini ] || fail "the background saves did not end"
  check_prefix "kill right after the last commit ended"
  [ "$changed" = 300 ] || fail "killed right after its last commit ended, the file holds $changed of 300 changes"
done
pass "$N kills spread over saves committed beside the changes left whole saves only (kept:$seen); killed as the last commit ended, all 300 were there"
echo "3 passed, 0 failed"
