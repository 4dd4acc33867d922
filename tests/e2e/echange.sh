#!/usr/bin/env bash
# Exchange from the command line, as a user would: import a calendar with no
# display, see it in the agenda, export beside the running program, and hand
# an import to the running program, which imports it and saves it at quit.
source "$(dirname "$0")/lib.sh"

D=$(new_folder echange)
jour=$(date +%Y%m%d)
semaine=$(date -d '7 days ago' +%Y%m%d)
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 'PRODID:-//Essai//FR' \
  BEGIN:VEVENT UID:a@essai DTSTAMP:20260101T000000Z "DTSTART:${jour}T090000" "DTEND:${jour}T100000" \
  'SUMMARY:Réunion importée' PRIORITY:1 END:VEVENT \
  BEGIN:VEVENT UID:b@essai DTSTAMP:20260101T000000Z "DTSTART:${semaine}T140000" "DTEND:${semaine}T143000" \
  'SUMMARY:Point quotidien' RRULE:FREQ=DAILY END:VEVENT \
  BEGIN:VTODO UID:c@essai DTSTAMP:20260101T000000Z SUMMARY:Tâche END:VTODO END:VCALENDAR >"$D/essai.ics"

cli() { env -u DISPLAY XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" "$D/corvane" "$@"; }

out=$(cli --importer "$D/essai.ics" 2>&1) || fail "the import ended in error: $out"
case $out in *"2 rendez-vous importés, 0 déjà présent, 0 ignoré"*"Dont 1 événement répété"*"Non importés : 1 tâche"*) ;;
  *) fail "unexpected summary: $out" ;; esac
n=$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")
[ "$n" = 2 ] || fail "$n appointments in the file, not 2"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous_identite WHERE Horaire LIKE 'RRULE:FREQ=DAILY%'")" = 1 ] \
  || fail "the daily series is not kept with its rule"
pass "an import without display writes each event once to the file, the series with its rule"
out=$(cli --importer "$D/essai.ics" 2>&1) || fail "the second import ended in error: $out"
case $out in "0 rendez-vous importé, $n déjà présents"*) ;; *) fail "second import: $out" ;; esac
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")" = "$n" ] || fail "the second import added rows"
pass "importing the same file again adds nothing"

start_display
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"
click_in "$WIN" 318 482
xdotool mousemove 5 5
sleep 0.5
import -window "$WIN" "$BUILD/e2e-echange.png"

before=$(md5sum <"$D/bdd.mdb")
out=$(cli --exporter-agenda "$D/sortie.ics" 2>&1) || fail "the export beside the program failed: $out"
case $out in "$n rendez-vous exportés"*) ;; *) fail "export summary: $out" ;; esac
/usr/bin/python3 -c "import icalendar,sys; c=icalendar.Calendar.from_ical(open(sys.argv[1],'rb').read()); print(len(c.walk('VEVENT')))" \
  "$D/sortie.ics" | grep -qx "$n" || fail "an independent reader does not find $n events"
pass "the export runs beside the program and reads back elsewhere"
printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 'PRODID:-//Essai//FR' \
  BEGIN:VEVENT UID:d@essai DTSTAMP:20260101T000000Z "DTSTART:${jour}T150000" "DTEND:${jour}T160000" \
  'SUMMARY:Remis au programme' END:VEVENT END:VCALENDAR >"$D/remis.ics"
avant=$(corvane_boxes)
out=$(cli --importer "$D/remis.ics" 2>&1) || fail "the hand-off to the running program failed: $out"
case $out in "Corvane est déjà lancé : il importe"*) ;; *) fail "hand-off message: $out" ;; esac
[ "$(md5sum <"$D/bdd.mdb")" = "$before" ] || fail "the file changed behind the running program"
# The running program shows its summary in a box of its own.
close_new_box "$avant" || fail "the running program showed no import summary"
pass "an import while the program runs is handed to it, and the file is left to its save"

click_in "$WIN" 337 30
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 10 || fail "the program did not end"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous WHERE Titre = 'Remis au programme'")" = 1 ] ||
  fail "the handed import was not saved at quit"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM rendezvous")" = $((n + 1)) ] || fail "the handed import changed other rows"
pass "the handed import is saved at quit"
echo "5 passed, 0 failed (screenshot: $BUILD/e2e-echange.png)"
