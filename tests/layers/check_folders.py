#!/usr/bin/env python3
"""Guards the floors of the house: the folders of src/ include one another in
one direction only. A folder A depends on B when a file of A includes
"B/...". The check fails on any circle of that graph and prints it, with the
includes that close it.

usage: check_folders.py SRC_DIR        (prints the graph's floors when clean)"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)


def folder_graph(src):
    graph = defaultdict(lambda: defaultdict(list))
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        graph[folder]
        for root, _, files in os.walk(path):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                file = os.path.join(root, name)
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


def main():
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
    by_floor = defaultdict(list)
    for folder, level in floors(graph).items():
        by_floor[level].append(folder)
    for level in sorted(by_floor, reverse=True):
        print(f'floor {level}: ' + ', '.join(sorted(by_floor[level])))
    print(f'{len(graph)} folders, no circle')
    return 0


if __name__ == '__main__':
    sys.exit(main())
