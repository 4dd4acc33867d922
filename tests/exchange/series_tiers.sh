#!/usr/bin/env bash
# A calendar of series (a weekly meeting in another zone across the clock
# changes, with an exception and a moved occurrence; a monthly one with a
# count; a trip over three days; a yearly birthday) imported by the real
# program and exported again: two independent readers (recurring-ical-events
# and calcurse) find the same occurrences in both files.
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
# The moved occurrence goes out as an override of its series (its UID and
# RECURRENCE-ID), not as an event of its own with an EXDATE on the series.
[ "$(grep -c '^UID:hebdo@essai' "$W/export.ics")" = 2 ] \
  && grep -q '^RECURRENCE-ID;TZID=America/New_York:20260323T090000' "$W/export.ics" \
  && ! grep -q 'hebdo@essai#' "$W/export.ics" \
  && [ "$(grep -c '^EXDATE' "$W/export.ics")" = 1 ] \
  || { echo "FAIL: the moved occurrence is not an override of its series"; grep -E '^(UID|RECURRENCE-ID|EXDATE)' "$W/export.ics"; exit 1; }
echo "ok - the moved occurrence is an override of its series"
/usr/bin/python3 "$ICI/series_tiers.py" "$W/original.ics" "$W/export.ics" 2026-01-01 2027-12-31
echo "ok - the same occurrences in the original and the export"
# A terminal calendar reads both files into diaries of its own (each with
# its own settings folder) and lists the same occurrences over two years.
for f in original export; do
  mkdir -p "$W/calcurse-$f/donnees" "$W/calcurse-$f/config"
  calcurse -D "$W/calcurse-$f/donnees" -C "$W/calcurse-$f/config" -i "$W/$f.ics" > "$W/calcurse-$f.log" 2>&1 \
    || { echo "FAIL: calcurse cannot read $f.ics"; cat "$W/calcurse-$f.log"; exit 1; }
  calcurse -D "$W/calcurse-$f/donnees" -C "$W/calcurse-$f/config" -Q --from 01/01/2026 --days 730 > "$W/calcurse-$f.txt"
done
grep -q "Point hebdo (déplacé)" "$W/calcurse-original.txt" || { echo "FAIL: calcurse lists nothing"; exit 1; }
diff "$W/calcurse-original.txt" "$W/calcurse-export.txt" \
  || { echo "FAIL: calcurse lists other occurrences in the export"; exit 1; }
echo "ok - calcurse lists the same occurrences in the original and the export"
"$BUILD/corvane" --base "$W/bdd.mdb" --importer "$W/export.ics" > "$W/reimport.log" 2>&1
[ "$(sqlite3 "$W/bdd.mdb" 'SELECT count(*) FROM rendezvous')" = 5 ] || { echo "FAIL: the export re-imported added records"; cat "$W/reimport.log"; exit 1; }
echo "ok - the export re-imported adds nothing"
echo "5 passed, 0 failed"
