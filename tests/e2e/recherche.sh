#!/usr/bin/env bash
# Search as a user would: from the command line with no display, then in the
# window, Ctrl+F, a few letters without accents, Return on the appointment
# three days ahead, and its day and view are shown.
source "$(dirname "$0")/lib.sh"

D=$(new_folder recherche)
dans3=$(date -d '3 days' +%d/%m/%Y)
hier=$(date -d '1 day ago' +%d/%m/%Y)
sql "$D/bdd.mdb" "
  INSERT INTO contact(Nom, Prenom, Ville, Note) VALUES ('Lefèvre', 'Élise', 'Besançon', 'Élève de piano');
  INSERT INTO contact(Nom, Prenom) VALUES ('Dupont', 'Jean');
  INSERT INTO rendezvous(Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact)
    VALUES ('$dans3', '15:00', '16:00', 'Audition de l''Élève', 'salle 2', 2, 1),
           ('$hier', '09:30', '', 'Dentiste', '', 0, 2);"

cli() { env -u DISPLAY XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" "$D/corvane" "$@"; }

out=$(cli --rechercher ELEVE) || fail "--rechercher found nothing: $out"
attendu="Rendez-vous : $dans3 15 h : Audition de l'Élève
Contact : Lefèvre Élise"
[ "$out" = "$attendu" ] || fail "--rechercher ELEVE printed:
$out"
out=$(cli --rechercher "jean dentiste") || fail "no match through the linked contact's name"
[ "$out" = "Rendez-vous : $hier 09 h : Dentiste" ] || fail "--rechercher 'jean dentiste' printed: $out"
out=$(cli --rechercher "BESANCON") || fail "no match on a contact's town"
[ "$out" = "Contact : Lefèvre Élise" ] || fail "--rechercher BESANCON printed: $out"
pass "--rechercher prints the matches, best first, accents and case ignored"

# A weekly series begun ten weeks ago (yesterday's weekday) is printed on its
# next occurrence, six days ahead, as the window's search shows it (in a
# diary of its own).
cat > "$D/serie.ics" <<ICS
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//essai//recherche//FR
BEGIN:VEVENT
UID:chorale@essai
DTSTAMP:20260101T000000Z
DTSTART:$(date -d '71 days ago' +%Y%m%d)T070000
DTEND:$(date -d '71 days ago' +%Y%m%d)T080000
RRULE:FREQ=WEEKLY
SUMMARY:Chorale
END:VEVENT
END:VCALENDAR
ICS
QT_QPA_PLATFORM=offscreen cli --base "$D/serie.mdb" --importer "$D/serie.ics" > "$D/import.log" 2>&1 || fail "import: $(cat "$D/import.log")"
out=$(cli --base "$D/serie.mdb" --rechercher chorale) || fail "the series is not found"
[ "$out" = "Rendez-vous : $(date -d '6 days' +%d/%m/%Y) 07 h : Chorale" ] || fail "--rechercher chorale printed: $out"
pass "--rechercher prints a series on its next occurrence"

set +e
out=$(cli --rechercher "introuvable" 2>&1); rc=$?
set -e
[ "$rc" = 1 ] && [ -z "$out" ] || fail "no match: exit $rc, printed '$out'"
set +e
out=$(cli --base "$D/absente.mdb" --rechercher piano 2>&1); rc=$?
set -e
[ "$rc" = 2 ] || fail "a missing diary: exit $rc"
case $out in *"introuvable"*) ;; *) fail "a missing diary: '$out'" ;; esac
[ ! -e "$D/absente.mdb" ] || fail "the search created a diary"
pass "exit 1 when nothing matches, 2 with a French message when the diary cannot be read"

# Today at the same hour as the one three days ahead: Delete after the
# search must reach the one found, on its own day.
sql "$D/bdd.mdb" "INSERT INTO rendezvous(Date, Heure_debut, Heure_fin, Titre, Description, Priorite, Id_contact)
                  VALUES ('$(date +%d/%m/%Y)', '15:00', '16:00', 'Cours de solfège', '', 0, 0);"
start_display
start_app "$D"
WIN=$(wait_main_window 20) || fail "the main window did not appear"
xdotool windowfocus --sync "$WIN" 2>/dev/null || true
sleep 0.5
k() { xdotool key --delay 80 "$@"; sleep 0.3; }
shot() { import -window "$WIN" "$BUILD/e2e-recherche-$1.png"; }

k ctrl+f
xdotool type --delay 40 "audition eleve"
sleep 0.4
shot liste
k Return
sleep 0.3
shot vue
k Escape                              # the view closes on the appointment's row
k Delete
answer_box "Suppression d'un rendez-vous ?" Return
pass "Ctrl+F, a few letters without accents and Return open the appointment three days ahead"

xdotool windowfocus --sync "$WIN" 2>/dev/null || true
k ctrl+f
xdotool type --delay 40 "zzz"
k Escape                              # closes the search, not the window
window_shown "$WIN" || fail "Escape in the search hid the window"
k ctrl+q
answer_box "Quitter ?" Return
wait_exit "$APP_PID" 15 || fail "Ctrl+Q answered Oui did not end the program"
rows=$(sql "$D/bdd.mdb" "SELECT Titre FROM rendezvous ORDER BY Titre")
[ "$rows" = "Cours de solfège
Dentiste" ] || fail "the appointments left: '$rows'"
pass "the one found, on its own day, was the one deleted; Escape closes the search"
