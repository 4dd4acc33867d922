#!/usr/bin/env bash
# A calendar of series (a weekly meeting in another zone across the clock
# changes, with an exception and a moved occurrence; a monthly one with a
# count; a trip over three days; a yearly birthday) imported by the real
# program and exported again: an independent reader finds the same
# occurrences in both files.
set -euo pipefail
BUILD=${1:?usage: $0 BUILD_DIR}
ICI=$(cd "$(dirname "$0")" && pwd)
W=$(mktemp -d /tmp/corvane-series.XXXXXX)
trap 'rm -rf "$W"' EXIT
cat > "$W/original.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//essai//series//FR
BEGIN:VEVENT
UID:hebdo@essai
DTSTAMP:20260101T000000Z
DTSTART;TZID=America/New_York:20260302T090000
DTEND;TZID=America/New_York:20260302T100000
RRULE:FREQ=WEEKLY;BYDAY=MO;UNTIL=20260601T130000Z
EXDATE;TZID=America/New_York:20260316T090000
SUMMARY:Point hebdo
END:VEVENT
BEGIN:VEVENT
UID:hebdo@essai
DTSTAMP:20260101T000000Z
RECURRENCE-ID;TZID=America/New_York:20260323T090000
DTSTART;TZID=America/New_York:20260324T110000
DTEND;TZID=America/New_York:20260324T120000
SUMMARY:Point hebdo (déplacé)
END:VEVENT
BEGIN:VEVENT
UID:mensuel@essai
DTSTAMP:20260101T000000Z
DTSTART:20260115T140000Z
DTEND:20260115T150000Z
RRULE:FREQ=MONTHLY;BYMONTHDAY=15;COUNT=6
SUMMARY:Comité
END:VEVENT
BEGIN:VEVENT
UID:voyage@essai
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20260410
DTEND;VALUE=DATE:20260413
SUMMARY:Voyage
END:VEVENT
BEGIN:VEVENT
UID:anniv@essai
DTSTAMP:20260101T000000Z
DTSTART;VALUE=DATE:20000229
RRULE:FREQ=YEARLY
SUMMARY:Anniversaire
END:VEVENT
END:VCALENDAR
ICS
export XDG_CONFIG_HOME="$W/cfg" XDG_RUNTIME_DIR="$W/rt" QT_QPA_PLATFORM=offscreen
mkdir -p "$W/cfg" "$W/rt" && chmod 700 "$W/rt"
"$BUILD/corvane" --base "$W/bdd.mdb" --importer "$W/original.ics" > "$W/import.log" 2>&1 \
  || { echo "FAIL: import"; cat "$W/import.log"; exit 1; }
grep -q "Dont 3 événements répétés" "$W/import.log" || { echo "FAIL: summary"; cat "$W/import.log"; exit 1; }
[ "$(sqlite3 "$W/bdd.mdb" 'SELECT count(*) FROM rendezvous')" = 5 ] || { echo "FAIL: one record per event"; exit 1; }
echo "ok - five events, five records"
"$BUILD/corvane" --base "$W/bdd.mdb" --exporter-agenda "$W/export.ics" > "$W/export.log" 2>&1 \
  || { echo "FAIL: export"; cat "$W/export.log"; exit 1; }
grep -q "^RRULE:FREQ=WEEKLY" "$W/export.ics" || { echo "FAIL: no rule in the export"; exit 1; }
/usr/bin/python3 "$ICI/series_tiers.py" "$W/original.ics" "$W/export.ics" 2026-01-01 2027-12-31
echo "ok - the same occurrences in the original and the export"
"$BUILD/corvane" --base "$W/bdd.mdb" --importer "$W/export.ics" > "$W/reimport.log" 2>&1
[ "$(sqlite3 "$W/bdd.mdb" 'SELECT count(*) FROM rendezvous')" = 5 ] || { echo "FAIL: the export re-imported added records"; cat "$W/reimport.log"; exit 1; }
echo "ok - the export re-imported adds nothing"
echo "3 passed, 0 failed"
