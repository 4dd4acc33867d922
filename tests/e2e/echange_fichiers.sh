#!/usr/bin/env bash
# Files from anywhere, from the command line and into the running window: an
# export to a full disk fails loudly and keeps the previous file; devices and
# pipes are refused at once; a file's name never sends escape sequences to
# the terminal; two command-line imports at once both land; a stop signal
# during an import the window is reading still saves what was there.
source "$(dirname "$0")/lib.sh"

D=$(new_folder fichiers)
cli() { env -u DISPLAY XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" "$D/corvane" "$@"; }
jour=$(date +%Y%m%d)
# Four hundred appointments: an export well past the 8 KB limit below.
{
  printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0
  for i in $(seq 400); do
    printf '%s\r\n' BEGIN:VEVENT "UID:j$i@essai" DTSTAMP:20260101T000000Z "DTSTART:$(date -d "$i days" +%Y%m%d)T090000" \
      "DTEND:$(date -d "$i days" +%Y%m%d)T100000" "SUMMARY:Jour $i" END:VEVENT
  done
  printf '%s\r\n' END:VCALENDAR
} >"$D/jours.ics"
cli --importer "$D/jours.ics" >/dev/null 2>&1 || fail "the first import failed"
n=$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")

# A file-size limit makes the disk full for the export.
echo "l'export d'hier" >"$D/sortie.ics"
set +e
out=$( (ulimit -f 8; cli --exporter-agenda "$D/sortie.ics") 2>&1)
code=$?
set -e
[ "$code" -ne 0 ] || fail "an export to a full disk said it succeeded: $out"
case $out in *"Impossible d'écrire"*"taille de fichier permise"*) ;; *) fail "full-disk message: $out" ;; esac
[ "$(cat "$D/sortie.ics")" = "l'export d'hier" ] || fail "the previous export was not kept"
[ -z "$(find "$D" -maxdepth 1 -name '.sortie.ics.*')" ] || fail "a temporary file was left"
pass "an export to a full disk exits $code with a French reason and keeps the previous file"

mkfifo "$D/tube.ics"
for f in /dev/zero "$D/tube.ics"; do
  set +e
  out=$(timeout 10 env -u DISPLAY XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" "$D/corvane" --importer "$f" 2>&1)
  code=$?
  set -e
  [ "$code" -ne 124 ] || fail "--importer $f hung"
  [ "$code" -ne 0 ] || fail "--importer $f succeeded: $out"
  case $out in *"ne peut pas être lu"*"Rien n'a été importé."*) ;; *) fail "--importer $f: $out" ;; esac
done
pass "a device and a pipe are refused at once"

nom=$(printf 'titre\033[31mrouge\033]0;piege\007.ics')
echo "pas un agenda" >"$D/$nom"
set +e
out=$(cli --importer "$D/$nom" 2>&1)
set -e
case $out in *$'\033'*|*$'\007'*) fail "a control character reached the terminal" ;; esac
case $out in *"titre"*"rouge"*) ;; *) fail "the name is not said: $out" ;; esac
pass "a file's name reaches the terminal without its control characters"

# Values libical cannot read: counted in French, nothing of libical's own English on the terminal.
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:m@essai "DTSTART:${jour}T100000Z" DTEND:nimporte \
  'RRULE:FREQ=SOUVENT' 'SUMMARY;X=:Valeurs abîmées' EXDATE:zz DURATION:PXYZ END:VEVENT END:VCALENDAR >"$D/abime.ics"
cli --importer "$D/abime.ics" >"$D/abime.out" 2>"$D/abime.err" || fail "an import of damaged values failed: $(cat "$D/abime.err")"
[ ! -s "$D/abime.err" ] || fail "the import wrote on the standard error: $(cat "$D/abime.err")"
grep -q "lignes ignorées" "$D/abime.out" || fail "the damaged values are not counted: $(cat "$D/abime.out")"
pass "damaged values are counted in French, with no English on the terminal"

# Two command-line imports at once: the second waits for the first.
python3 -c "import sys; sys.stdout.write(''.join('BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nom%d;Prenom;;;\r\nEND:VCARD\r\n' % i for i in range(20000)))" >"$D/gros.vcf"
printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:Seul;Paul;;;\r\nEND:VCARD\r\n' >"$D/seul.vcf"
cli --importer "$D/gros.vcf" >"$D/un.log" 2>&1 &
p1=$!
sleep 0.05
cli --importer "$D/seul.vcf" >"$D/deux.log" 2>&1 &
p2=$!
wait "$p1" || fail "the first of two imports failed: $(cat "$D/un.log")"
wait "$p2" || fail "the second of two imports failed: $(cat "$D/deux.log")"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM contact")" = 20001 ] || fail "two imports at once lost records"
pass "two command-line imports at once both land"

# The window reads a large file; SIGTERM meanwhile ends it and saves what it held.
python3 -c "import sys; sys.stdout.write(''.join('BEGIN:VCARD\r\nVERSION:3.0\r\nN:Autre%d;Marie;;;\r\nNOTE:%d\r\nEND:VCARD\r\n' % (i, i) for i in range(250000)))" >"$D/enorme.vcf"
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:r@essai DTSTAMP:20260101T000000Z \
  "DTSTART:${jour}T150000" 'SUMMARY:Remis avant la fin' END:VEVENT END:VCALENDAR >"$D/remis.ics"
start_display
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
avant=$(corvane_boxes)
cli --importer "$D/remis.ics" >/dev/null 2>&1 || fail "the hand-off failed"
close_new_box "$avant" || fail "the running program showed no import summary"
sleep 0.3
cli --importer "$D/enorme.vcf" >/dev/null 2>&1 || fail "the second hand-off failed"
sleep 1.5
import -window root "$BUILD/e2e-import-barre.png" 2>/dev/null || true
kill -TERM "$APP_PID"
wait_exit "$APP_PID" 20 || fail "SIGTERM during an import did not end the program"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous WHERE Titre = 'Remis avant la fin'")" = 1 ] ||
  fail "the change made before the import was not saved"
# Stopped while reading it adds nothing; had the reading ended first, all of it.
marie=$(sql "$D/bdd.mdb" "SELECT count(*) FROM contact WHERE Prenom = 'Marie'")
case $marie in 0|250000) ;; *) fail "a file stopped half-way was partly added ($marie)" ;; esac
pass "SIGTERM during an import saves the run's changes ($marie of the file's contacts: all or none)"
echo "6 passed, 0 failed (screenshot: $BUILD/e2e-import-barre.png)"
