#!/usr/bin/env python3
"""Guards the floors of the house: the folders of src/ include one another in
one direction only. A folder A depends on B when a file of A includes
"B/...". The check fails on any circle of that graph and prints it, with the
includes that close it. It also fails when a file defines members of a class
declared in another folder, and when a file calls a function declared in a
header of a higher floor (through a declaration of its own, which no
include shows).

usage: check_folders.py SRC_DIR        (prints the graph's floors when clean)"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def source_files(src, endings=('.cpp', '.h')):
    """(folder, path) for each source file, folder by folder, in order."""
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith(endings):
                    yield folder, os.path.join(root, name)


def folder_graph(src):
    graph = defaultdict(lambda: defaultdict(list))
    for folder in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, folder)):
            graph[folder]
    for folder, file in source_files(src):
        with open(file, encoding='utf-8') as fh:
            for target in INCLUDE.findall(fh.read()):
                if target != folder and os.path.isdir(os.path.join(src, target)):
                    graph[folder][target].append(os.path.relpath(file, src))
    return graph


def circles(graph):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in graph[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def floors(graph):
    """Each folder's floor: one above the highest folder it includes."""
    floor = {}

    def height(v):
        if v not in floor:
            floor[v] = 0
            floor[v] = 1 + max((height(w) for w in graph[v]), default=-1)
        return floor[v]

    for v in graph:
        height(v)
    return floor


# --- Members defined away from their class --------------------------------
# A class's member functions are defined in its own folder: a member defined
# in a file of another folder is a call path the include graph cannot see
# (the main window's handlers written in editing/ and agenda/ call up from
# ui/ without any include saying so).
CLASSE = re.compile(r'^\s*(?:class|struct)\s+([A-Z]\w*)\b[^;{]*\{', re.M)
DEFINITION = re.compile(r'^[\w:<>,*& \t]*?\b([A-Z]\w*)::(~?\w+)\s*\([^;]*?\)\s*(?:const\s*)?(?:noexcept\s*)?(?::[^{;]*)?\{',
                        re.M)


def class_folders(src):
    """Each class declared in a header: the folder of that header."""
    found = {}
    for folder, file in source_files(src, '.h'):
        with open(file, encoding='utf-8') as fh:
            for cls in CLASSE.findall(fh.read()):
                found.setdefault(cls, folder)
    return found


def stray_definitions(src):
    """(class, file) for each file defining members of a class declared in another folder."""
    homes = class_folders(src)
    stray = set()
    for folder, file in source_files(src, '.cpp'):
        with open(file, encoding='utf-8') as fh:
            for cls, _member in DEFINITION.findall(fh.read()):
                if homes.get(cls, folder) != folder:
                    stray.add((cls, os.path.relpath(file, src)))
    return stray


# --- Calls up a floor ------------------------------------------------------
# A file that declares for itself a function of a higher floor (or gets it
# through a lower header that does) calls up with no include to show it.
# The functions are those a header declares outside any class; a call is the
# name followed by "(", not after ".", "->" or "::" (another class's member).
FONCTION = re.compile(r'(?:^|[;}])\s*(?:(?:inline|static|extern|constexpr|\[\[nodiscard\]\])\s+)*'
                      r'[A-Za-z_][\w:<>,*& \t]*?[\s*&]([A-Za-z_]\w*)\s*\([^;{}()]*(?:\([^;{}()]*\)[^;{}()]*)*\)'
                      r'\s*(?:const\s*)?(?:noexcept\s*)?;', re.M)
MOTS = {'return', 'using', 'typedef', 'friend', 'class', 'struct', 'enum', 'namespace', 'operator', 'delete', 'new'}


def sans_commentaires(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)


def hors_classes(text):
    """The text at namespace level: class, function and initialiser bodies
    taken out, namespace braces kept open."""
    out, stack, i = [], [], 0
    for m in re.finditer(r'[{}]', text):
        if not stack or all(k == 'ns' for k in stack):
            out.append(text[i:m.start()])
        if m.group() == '{':
            before = text[max(0, m.start() - 200):m.start()]
            stack.append('ns' if re.search(r'namespace\s*\w*\s*$', before) or re.search(r'extern\s*"C"\s*$', before)
                         else 'body')
        elif stack:
            kind = stack.pop()
            if kind == 'body' and all(k == 'ns' for k in stack):
                out.append(';')
        i = m.end()
    out.append(text[i:])
    return ''.join(out)


def declared_functions(src):
    """Each free function a header declares: the folders declaring it."""
    found = defaultdict(set)
    for folder, file in source_files(src, ('.h',)):
        with open(file, encoding='utf-8') as fh:
            text = hors_classes(sans_commentaires(fh.read()))
        for name in FONCTION.findall(text):
            if name not in MOTS:
                found[name].add(folder)
    return found


def calls_up(src, floor):
    """(file, function, folder) for each call of a function declared only in
    a folder of a higher floor than the file's."""
    homes = {name: next(iter(folders)) for name, folders in declared_functions(src).items() if len(folders) == 1}
    found = []
    for folder, file in source_files(src):
        with open(file, encoding='utf-8') as fh:
            text = sans_commentaires(fh.read())
        for name in sorted(set(re.findall(r'(?<![\w.>:~])([A-Za-z_]\w*)\s*\(', text))):
            home = homes.get(name)
            if home and floor.get(home, 0) > floor.get(folder, 0):
                found.append((os.path.relpath(file, src), name, home))
    return found


def check_calls(src, graph):
    found = calls_up(src, floors(graph))
    for file, name, home in found:
        print(f'call up a floor: {file} calls {name}, declared in {home}/')
    print(f'{len(found)} calls up a floor')
    return len(found)


def check_definitions(src):
    """Prints the members defined away from their class's folder; each is a
    failure. Returns their number."""
    stray = sorted(stray_definitions(src))
    for cls, file in stray:
        print(f'member of {cls} defined outside its folder: {file}')
    print(f'{len(stray)} files define members outside their class\'s folder')
    return len(stray)


def essai():
    """The definitions check on a made-up tree: a member defined in another
    folder is found, one defined at home or a mere mention is not."""
    import tempfile
    with tempfile.TemporaryDirectory() as src:
        files = {
            'ui/fenetre.h': 'class Fenetre : public QWidget {\npublic:\n    void clic();\n};\n',
            'ui/fenetre.cpp': 'void Fenetre::clic()\n{\n}\n',
            'editing/actions.cpp': 'void Fenetre::clic(int a,\n                   int b) const\n{\n}\n'
                                   'void f() { connect(x, &Fenetre::clic, y); }\n',
            'agenda/vue.cpp': 'auto p = &Fenetre::clic;\nint Fenetre::compte = 0;\n',
        }
        for name, text in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(src, name), 'w', encoding='utf-8') as fh:
                fh.write(text)
        found = stray_definitions(src)
        expected = {('Fenetre', 'editing/actions.cpp')}
        print('essai:', 'ok' if found == expected else f'found {sorted(found)}, expected {sorted(expected)}')
        if found != expected:
            return 1
        # A call up: ui/ declares for itself a function of editing/ (which
        # includes ui/, so stands above it); a member of the same name, a
        # mere mention and a call down are not.
        files = {
            'editing/commandes.h': 'namespace n {\nvoid ouvrir(int slot);\n}\nclass C {\n    void fermer();\n};\n',
            'editing/commandes.cpp': '#include "ui/fenetre.h"\nvoid ouvrir(int) { Fenetre f; f.clic(); }\n',
            'ui/appel.cpp': 'void ouvrir(int slot);\nvoid g() { ouvrir(3); x.fermer(); p->ouvrir(1); }\n',
            'ui/mention.cpp': '// ouvrir(2) in a comment\nconst char* t = "ouvrir(2)";\n',
        }
        for name, text in files.items():
            with open(os.path.join(src, name), 'w', encoding='utf-8') as fh:
                fh.write(text)
        appels = calls_up(src, floors(folder_graph(src)))
        attendus = [('ui/appel.cpp', 'ouvrir', 'editing')]
        print('essai:', 'ok' if appels == attendus else f'found {appels}, expected {attendus}')
        return 0 if appels == attendus else 1


def main():
    if sys.argv[1:] == ['--essai']:
        return essai()
    graph = folder_graph(sys.argv[1])
    found = circles(graph)
    for component in found:
        print('circle: ' + ' <-> '.join(component))
        for a in component:
            for b in component:
                files = sorted(set(graph[a].get(b, [])))
                if files:
                    more = f' and {len(files) - 3} more' if len(files) > 3 else ''
                    print(f'  {a} -> {b}: ' + ', '.join(files[:3]) + more)
    if found:
        return 1
    fails = check_definitions(sys.argv[1])
    fails += check_calls(sys.argv[1], graph)
    by_floor = defaultdict(list)
    for folder, level in floors(graph).items():
        by_floor[level].append(folder)
    for level in sorted(by_floor, reverse=True):
        print(f'floor {level}: ' + ', '.join(sorted(by_floor[level])))
    print(f'{len(graph)} folders, no circle')
    return 1 if fails else 0


if __name__ == '__main__':
    sys.exit(main())
