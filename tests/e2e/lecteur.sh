#!/usr/bin/env bash
# What a screen reader reads, through the accessibility bus (AT-SPI) on the
# real program: the date, the day line with its count, the week line, the
# badge number, the agenda rows with their titles, the add panel's boxes by
# their captions (the description box by its caption when it has the focus),
# the view panel's values, and each popup menu while it is open.
if [ -z "${CORVANE_BUS_PRIVE:-}" ]; then
  CORVANE_BUS_PRIVE=1 exec dbus-run-session -- bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
LECTEUR=(/usr/bin/python3 "$(dirname "$0")/lecteur.py")
start_display
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
PIDS+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
trayer --edge bottom --align left --widthtype pixel --width 120 --height 32 >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

D=$(new_folder lecteur)
sql "$D/bdd.mdb" "INSERT INTO rendezvous (Date, Heure_debut, Heure_fin, Titre, Priorite) VALUES
  (strftime('%d/%m/%Y', 'now', 'localtime'), '23:10', '23:40', 'Réunion équipe', 2),
  (strftime('%d/%m/%Y', 'now', 'localtime'), '00:15', '01:00', 'Petit déjeuner', 1);
  INSERT INTO contact (Nom, Prenom) VALUES ('Martin', 'Paul');"
start_app "$D"
WIN=$(wait_main_window 20) || fail "no window"

# Reads the tree until line $1 (role|name|description, a grep pattern) shows.
lire() {
  for _ in $(seq 50); do
    "${LECTEUR[@]}" >"$WORK/arbre" 2>/dev/null && grep -qx -- "$1" "$WORK/arbre" && return 0
    sleep 0.2
  done
  fail "a screen reader does not find '$1' in: $(cat "$WORK/arbre")"
}

lire "label|$(date +%d/%m/%Y)|Jour sélectionné"
lire "label|Vous avez [0-9]* rendez-vous aujourd'hui !|Rendez-vous du jour"
n=$(grep "|Rendez-vous du jour$" "$WORK/arbre" | sed "s/label|Vous avez \([0-9]*\) .*/\1/")
lire "label|Vous avez encore 2 rendez-vous cette semaine !|Rendez-vous de la semaine"
lire "label|$n|Rendez-vous aujourd'hui"
pass "the date, the day line ($n today), the week line and the badge number read as shown"

click_in "$WIN" 318 482                           # Mes Rendez-vous
lire "label|0 h : Petit déjeuner, priorité Moyenne|Sélectionner un rendez-vous !"
lire "label|23 h : Réunion équipe, priorité Haute|Sélectionner un rendez-vous !"
lire "label|12 h|Sélectionner un rendez-vous !"
pass "the agenda rows read with their hour, title and priority"

click_in "$WIN" 73 481                            # Ajouter un rendez-vous !
lire "text|Titre|"
lire "combo box|Faible|Priorité"
lire "spin button|Début|"
pass "the add panel's boxes are named by their captions"
# Clicked into, the description box is what has the focus, by its caption
# (its inner drawing area used to be an unnamed "filler" with the focus).
click_in "$WIN" 150 330
for _ in $(seq 25); do
  "${LECTEUR[@]}" --focus >"$WORK/focus" 2>/dev/null
  [ "$(cat "$WORK/focus")" = "text|Description|" ] && break
  sleep 0.2
done
[ "$(cat "$WORK/focus")" = "text|Description|" ] || fail "the focused description box reads as: $(cat "$WORK/focus")"
pass "the description box has the focus under its caption"
click_in "$WIN" 233 482                           # Annuler

# Each popup menu, while open, reads with its name and its items.
menu() {  # name, an item; the menu is open
  lire "popup menu|$1|"
  lire "menu item|$2|"
  xdotool key Escape
  sleep 0.3
}
click_in "$WIN" 200 97 3                          # select row 0 (right click)
menu "Rendez-vous" "Voir ce rendez-vous"
click_in "$WIN" 345 482                           # Mon Planning
click_in "$WIN" 150 150 3
menu "Planning" "Voir les rendez-vous"
click_in "$WIN" 291 482                           # Mes Contacts
click_in "$WIN" 100 120 3
menu "Contacts" "Voir ce contact"
read -r IX IY < <(tray_icon_centre) || fail "the icon is not in the tray"
xdotool mousemove "$IX" "$IY" click 3
menu "Corvane" "Démarrer avec la session"
pass "the agenda's, the planning's, the contacts' and the tray's menus read while open"
click_in "$WIN" 318 482                           # back to the agenda, row 0 chosen again
click_in "$WIN" 200 97 3
sleep 0.3; xdotool key Escape; sleep 0.2
click_in "$WIN" 148 481                           # Voir ce rendez-vous !
lire "label|Petit déjeuner|Titre"
lire "label|00:15:00|Début"
lire "label|Moyenne|Priorité"
lire "label|$(date +%d/%m/%Y)|Date"
pass "the view panel's values read as shown, their captions as descriptions"

kill -TERM "$APP_PID"; wait_exit "$APP_PID" 20 || fail "no end"
echo "6 passed, 0 failed"
