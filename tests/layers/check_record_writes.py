#!/usr/bin/env python3
"""Guards the direction of the house: the windows' library never writes a
field of a stored record; every write goes through the core's operations
(store/ajouts, store/operations), which check, journal and announce it.

usage: check_record_writes.py SRC_DIR CORE_SOURCES GUI_SOURCES
       check_record_writes.py --essai      (checks the checker on its own cases)
(the source lists are ';'-separated, as CMake gives a target's SOURCES).

A write is an assignment (=, +=, ..., not ==), ++/-- or a mutating call
(clear, append, ...) on a field of Contact or Rendezvous, the field names read
from store/records.h, where the record is a slot of tabContact/tabRendezvous
or a name the file declares as a writable reference or pointer to a record.
A record held by value is a copy the panels fill before handing it to the
core; writing it reaches no table, so it is allowed. Binding a writable
reference or pointer to a slot of the tables is refused too, since writes
through it could not be seen.
"""
import os
import re
import sys

from check_includes import normalise  # the same reading of CMake's source lists

RECORDS = ('Contact', 'Rendezvous')
TABLES = r'\btab(?:Contact|Rendezvous)\s*\[(?:[^\[\]]|\[[^\[\]]*\])*\]'
ASSIGN = r'\s*(?:(?:[-+*/%&|^]|<<|>>)?=(?!=)|\+\+|--)'
MUTATORS = r'\s*\.\s*(?:clear|append|prepend|insert|remove|replace|truncate|chop|fill|resize|swap|squeeze)\s*\('


def record_fields(records_h):
    """Every field of the records, as records.h declares them."""
    text = strip(open(records_h, encoding='utf-8').read())
    fields = set()
    for name in RECORDS:
        m = re.search(r'\bstruct\s+' + name + r'\s*\{(.*?)\n\};', text, re.S)
        if not m:
            raise SystemExit(f'{records_h}: struct {name} not found')
        for decl in m.group(1).split(';'):
            decl = decl.strip()
            if not decl or '(' in decl:
                continue  # a function, not a field
            decl = decl.split('=')[0].split('{')[0].strip()
            field = re.search(r'(\w+)\s*(?:\[[^\]]*\])?$', decl)
            if field:
                fields.add(field.group(1))
    if not fields:
        raise SystemExit(f'{records_h}: no field found')
    return fields


def strip(text):
    """Comments and string literals blanked out, lines kept in place."""
    def blank(m):
        s = m.group(0)
        if s.startswith(('"', "'")):
            return s[0] + re.sub(r'[^\n]', ' ', s[1:-1]) + s[-1]
        return re.sub(r'[^\n]', ' ', s)
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def handles(text):
    """Names declared as writable references or pointers to a record."""
    names = set()
    for m in re.finditer(r'(\bconst\s+)?\b(?:' + '|'.join(RECORDS) + r')\b(\s+const\b)?\s*[&*]+\s*(?:const\s+)?(\w+)', text):
        if not m.group(1) and not m.group(2):
            names.add(m.group(3))
    return names


def faults(text, fields):
    """(line number, reason) of every write to a record in this text."""
    text = strip(text)
    field = r'\s*(?:\.|->)\s*(?:' + '|'.join(sorted(fields)) + r')\b'
    names = handles(text)
    holder = TABLES if not names else r'(?:' + TABLES + r'|\b(?:' + '|'.join(sorted(names)) + r')\b)'
    patterns = [
        (holder + field + r'(?:' + ASSIGN + '|' + MUTATORS + ')', 'writes a record field'),
        (r'(?:\+\+|--)\s*' + holder + field, 'writes a record field'),
        (TABLES + ASSIGN, 'replaces a stored record'),
        (r'(?<!const )\b(?:auto|' + '|'.join(RECORDS) + r')\s*[&*]+\s*\w+\s*(?:=|:)\s*&?\s*' + TABLES,
         'holds a writable reference to a stored record'),
    ]
    found = {}
    for pattern, reason in patterns:
        for m in re.finditer(pattern, text):
            line = text.count('\n', 0, m.start()) + 1
            found.setdefault(line, reason)
    return sorted(found.items())


CAS = [  # (code, writes a record)
    ('tabRendezvous[k].Titre = t;', True),
    ('tabContact[fctSlot(a[1])].Nom += x;', True),
    ('tabRendezvous[k].Priorite++;', True),
    ('--tabRendezvous[k].Priorite;', True),
    ('tabRendezvous[k].Heure_fin.clear();', True),
    ('tabRendezvous[k] = rv;', True),
    ('void f(Rendezvous& rv) { rv.Date = d; }', True),
    ('void f(Contact* c) { c->Email = e; }', True),
    ('Rendezvous& rv = tabRendezvous[k];', True),
    ('auto& c = tabContact[k];', True),
    ('tabRendezvous[k].Priorite == 2;', False),
    ('tabRendezvous[k].Priorite <= 2 && x >= 1;', False),
    ('const Rendezvous& rv = tabRendezvous[k]; f(rv.Titre);', False),
    ('Rendezvous rv; rv.Titre = t; fctAjouterRendezvous(rv);', False),
    ('ligne.Titre = tabRendezvous[k].Titre;', False),
    ('// tabRendezvous[k].Titre = t;', False),
    ('msg("tabRendezvous[k].Titre = t");', False),
    ('tabRendezvous[k].Inconnu = 1;', False),
]


def essai():
    here = os.path.dirname(os.path.abspath(__file__))
    fields = record_fields(os.path.join(here, '..', '..', 'src', 'store', 'records.h'))
    wrong = [(code, ecrit) for code, ecrit in CAS if bool(faults(code, fields)) != ecrit]
    for code, ecrit in wrong:
        print(f'{"missed" if ecrit else "wrongly flagged"}: {code}')
    print(f'{len(CAS)} cases, {len(wrong)} wrong')
    return 1 if wrong else 0


def main():
    if sys.argv[1:] == ['--essai']:
        return essai()
    src, core, gui = sys.argv[1], normalise(sys.argv[1], sys.argv[2]), normalise(sys.argv[1], sys.argv[3])
    fields = record_fields(os.path.join(src, 'store', 'records.h'))
    count = 0
    for f in sorted(gui - core):
        with open(os.path.join(src, f), encoding='utf-8') as fh:
            lines = fh.read()
        for line, reason in faults(lines, fields):
            print(f'{f}:{line}: {reason}: {lines.splitlines()[line - 1].strip()}')
            count += 1
    print(f'{len(gui - core)} files of the windows checked, {count} write records outside the core')
    return 1 if count else 0


if __name__ == '__main__':
    sys.exit(main())
