#!/usr/bin/env python3
"""Keeps an appointment's date and time texts (its Date, Heure_debut and
Heure_fin fields) read in one place: store/occurrences, which turns them into
occurrences for every view, count, reminder and exchange. Writing them (a
panel or an import filling a record) is allowed anywhere; the persistence
column list names them by member pointer and is not a read.

usage: check_time_reads.py SRC_DIR
       check_time_reads.py --essai      (checks the checker on its own cases)

A few readers are still known and listed below with how many reads each
has; a new read there fails as one elsewhere does, and a file that reads
less than its allowance fails too, so the list only shrinks.
"""
import os
import re
import sys

from check_record_writes import strip

FIELDS = r'(?:Date|Heure_debut|Heure_fin)'
READ = re.compile(r'(?:\.|->)\s*' + FIELDS + r'\b(?!\s*=(?!=))')
HOME = ('store/occurrences.cpp', 'store/occurrences.h')

# file: (reads, why it still reads them itself)
KNOWN = {
    'editing/aller_a.cpp': (1, 'going to an appointment selects the hour its start text names'),
    'editing/operations_rv.cpp': (3, "the modify panel's boxes show the texts as typed; its day"),
    'editing/panneaux_rv.cpp': (2, 'the view panel shows the hours as typed'),
    'exchange/icalendar.cpp': (6, "the export's reading of the end, and its messages"),
    'exchange/importer.cpp': (3, 'the duplicate key and a message name the texts'),
    'exchange/vcard.cpp': (2, 'the UID of a record without a key is derived from its texts'),
    'store/recherche.cpp': (1, 'a found appointment without a readable day prints its text'),
    'store/regles.cpp': (1, 'fctDateRendezvous keeps each date read once'),
}


def reads(text):
    text = strip(text)
    return [text.count('\n', 0, m.start()) + 1 for m in READ.finditer(text)]


CAS = [  # (code, reads)
    ('f(rv.Date);', 1),
    ('x = tabRendezvous[k].Heure_debut.trimmed();', 1),
    ('if (p->Heure_fin.isEmpty()) {}', 1),
    ('rv.Date == d;', 1),
    ('rv.Date = fctDateTexte(j);', 0),
    ('rv.Heure_debut  = h; rv.Heure_fin = f;', 0),
    ('&Rendezvous::Date', 0),
    ('// rv.Date', 0),
    ('msg("rv.Date")', 0),
    ('rv.DateModif', 0),
]


def essai():
    wrong = [(code, n) for code, n in CAS if len(reads(code)) != n]
    for code, n in wrong:
        print(f'expected {n} reads: {code}')
    print(f'{len(CAS)} cases, {len(wrong)} wrong')
    return 1 if wrong else 0


def main():
    if sys.argv[1:] == ['--essai']:
        return essai()
    src = sys.argv[1]
    faults = 0
    for root, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, '/')
            if rel in HOME:
                continue
            with open(path, encoding='utf-8') as fh:
                text = fh.read()
            found = reads(text)
            allowed = KNOWN.get(rel, (0, ''))[0]
            if len(found) > allowed:
                lines = text.splitlines()
                for line in found:
                    print(f'{rel}:{line}: reads a time text: {lines[line - 1].strip()}')
                print(f'{rel}: {len(found)} reads, {allowed} known: ask store/occurrences instead')
                faults += 1
            elif len(found) < allowed:
                print(f'{rel}: {len(found)} reads, {allowed} known: lower its allowance in {os.path.basename(__file__)}')
                faults += 1
    print(f'{faults} files read the time texts outside store/occurrences beyond the known ones')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
