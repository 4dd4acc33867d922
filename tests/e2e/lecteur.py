#!/usr/bin/python3
"""Prints what a screen reader finds in Corvane's windows, one object a line:
role|name|description, for every object on screen (AT-SPI).
With --focus, only the object that has the keyboard focus. With
--ecouter SECONDES, listens that long and prints each object that gains the
focus, as a screen reader hears it announced."""
import sys

import pyatspi


FOCUS = "--focus" in sys.argv[1:]


def parcourir(objet, profondeur=0):
    if objet is None or profondeur > 40:
        return
    try:
        etats = objet.getState()
        visible = etats.contains(pyatspi.STATE_SHOWING)
    except Exception:
        return
    if visible and profondeur > 0 and (not FOCUS or etats.contains(pyatspi.STATE_FOCUSED)):
        print(ligne(objet))
    for i in range(objet.childCount):
        parcourir(objet.getChildAtIndex(i), profondeur + 1)


def ligne(objet):
    nom = (objet.name or "").replace("\n", "\\n")
    desc = (objet.description or "").replace("\n", "\\n")
    return "%s|%s|%s" % (objet.getRoleName(), nom, desc)


if "--ecouter" in sys.argv[1:]:
    from gi.repository import GLib

    def annonce(evenement):
        if evenement.detail1 == 1:
            try:
                print(ligne(evenement.source), flush=True)
            except Exception:
                pass

    pyatspi.Registry.registerEventListener(annonce, "object:state-changed:focused")
    duree = float(sys.argv[sys.argv.index("--ecouter") + 1])
    GLib.timeout_add(int(duree * 1000), pyatspi.Registry.stop)
    print("pret", flush=True)
    pyatspi.Registry.start()
    sys.exit(0)

bureau = pyatspi.Registry.getDesktop(0)
trouve = False
for appli in bureau:
    if appli is not None and (appli.name or "").lower() == "corvane":
        trouve = True
        parcourir(appli)
sys.exit(0 if trouve else "Corvane is not on the accessibility bus")
