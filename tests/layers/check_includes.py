#!/usr/bin/env python3
"""Guards the direction of the house: the widget-free core never includes a
header of the windows' library.

usage: check_includes.py SRC_DIR CORE_SOURCES GUI_SOURCES
(the source lists are ';'-separated, as CMake gives a target's SOURCES)."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s+<([^>]+)>', re.M)


def widget_headers():
    """Header names of Qt Widgets, found beside the Qt the build uses."""
    names = {'QtWidgets'}
    for root in ('/usr/include/x86_64-linux-gnu/qt6/QtWidgets', '/usr/include/aarch64-linux-gnu/qt6/QtWidgets',
                 '/usr/include/qt6/QtWidgets'):
        if os.path.isdir(root):
            names.update(os.listdir(root))
    return names


def normalise(src, files):
    out = set()
    for f in files.split(';'):
        f = os.path.relpath(f, src) if os.path.isabs(f) else f
        # Generated files (moc, rules) live in the build folder; only ours count.
        if f and f.endswith(('.cpp', '.h')) and not f.startswith('..'):
            out.add(os.path.normpath(f))
    return out


def main():
    src, core, gui = sys.argv[1], normalise(sys.argv[1], sys.argv[2]), normalise(sys.argv[1], sys.argv[3])
    gui_only = gui - core
    widgets = widget_headers()
    faults = []
    for f in sorted(core):
        with open(os.path.join(src, f), encoding='utf-8') as fh:
            text = fh.read()
            for inc in INCLUDE.findall(text):
                if inc in gui_only:
                    faults.append(f'{f} includes {inc}, which belongs to the windows')
            for inc in SYSTEM_INCLUDE.findall(text):
                if inc.split('/')[0] in widgets or inc.split('/')[-1] in widgets - {'qtwidgetsglobal.h'}:
                    faults.append(f'{f} includes <{inc}>, a widget header')
    for line in faults:
        print(line)
    print(f'{len(core)} core files checked, {len(faults)} include the windows')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
