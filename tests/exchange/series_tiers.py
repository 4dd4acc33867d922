#!/usr/bin/python3
"""Compares the occurrences two iCalendar files give over a range, as an
independent reader (python3-icalendar with recurring-ical-events) finds
them: a file imported into Corvane and exported again must give the same.
Usage: series_tiers.py ORIGINAL EXPORT FROM TO  (dates as YYYY-MM-DD)"""
import datetime
import sys

import icalendar
import recurring_ical_events


def occurrences(path, debut, fin):
    with open(path, "rb") as f:
        cal = icalendar.Calendar.from_ical(f.read())
    found = set()
    for ev in recurring_ical_events.of(cal).between(debut, fin):
        start = ev["DTSTART"].dt
        if isinstance(start, datetime.datetime):
            # the same instant whatever zone each file writes it in
            start = start.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M") if start.tzinfo \
                else start.strftime("%Y-%m-%dT%H:%M")
        else:
            start = start.isoformat()
        found.add((str(ev.get("SUMMARY")), start))
    return found


def main():
    original, export, debut, fin = sys.argv[1:5]
    debut = datetime.date.fromisoformat(debut)
    fin = datetime.date.fromisoformat(fin)
    a = occurrences(original, debut, fin)
    b = occurrences(export, debut, fin)
    if not a:
        print("the original gives no occurrence in the range")
        return 1
    if a != b:
        print("only in the original:", sorted(a - b))
        print("only in the export:", sorted(b - a))
        return 1
    print(f"{len(a)} occurrences, the same in both")
    return 0


if __name__ == "__main__":
    sys.exit(main())
