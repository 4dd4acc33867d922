#!/usr/bin/python3
"""Judges an autostart entry the way a GNOME session reads it (GLib).

usage: entree_session.py ENTRY PROGRAM [--lancer PID_FILE]
Checks that the key file parses, that its Exec splits into exactly
[PROGRAM, "-debut"], that its TryExec is PROGRAM, and that GLib accepts the entry as an application
(which also needs PROGRAM to exist). With --lancer, starts the entry as a
session would and writes the started process id to PID_FILE.
"""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402


def main():
    entree, programme = sys.argv[1], sys.argv[2]
    cle = GLib.KeyFile()
    cle.load_from_file(entree, GLib.KeyFileFlags.NONE)
    exec_ = cle.get_string("Desktop Entry", "Exec")
    _, argv = GLib.shell_parse_argv(exec_)
    argv = [a.replace("%%", "%") for a in argv]
    if argv != [programme, "-debut"]:
        sys.exit("Exec gives %r instead of %r" % (argv, [programme, "-debut"]))
    # A session skips an entry whose TryExec is gone instead of failing at login.
    essai = cle.get_string("Desktop Entry", "TryExec")
    if essai != programme:
        sys.exit("TryExec gives %r instead of %r" % (essai, programme))
    try:
        appli = Gio.DesktopAppInfo.new_from_filename(entree)
    except TypeError:
        appli = None
    if appli is None:
        sys.exit("GLib refuses the entry")
    if len(sys.argv) > 4 and sys.argv[3] == "--lancer":
        pids = []
        appli.launch_uris_as_manager([], None, GLib.SpawnFlags.SEARCH_PATH, None, None,
                                     lambda _a, pid, _d: pids.append(pid), None)
        with open(sys.argv[4], "w") as f:
            f.write("%d\n" % pids[0])


main()
