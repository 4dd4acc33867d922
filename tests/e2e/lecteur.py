#!/usr/bin/python3
"""Prints what a screen reader finds in Corvane's windows, one object a line:
role|name|description, for every object on screen (AT-SPI).
With --focus, only the object that has the keyboard focus."""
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
        nom = (objet.name or "").replace("\n", "\\n")
        desc = (objet.description or "").replace("\n", "\\n")
        print("%s|%s|%s" % (objet.getRoleName(), nom, desc))
    for i in range(objet.childCount):
        parcourir(objet.getChildAtIndex(i), profondeur + 1)


bureau = pyatspi.Registry.getDesktop(0)
trouve = False
for appli in bureau:
    if appli is not None and (appli.name or "").lower() == "corvane":
        trouve = True
        parcourir(appli)
sys.exit(0 if trouve else "Corvane is not on the accessibility bus")
