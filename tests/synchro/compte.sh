#!/usr/bin/env bash
# corvane --synchro-compte against Radicale and Xandikos, with the desktop
# keyring on a private session bus: what it prints, what it keeps (the
# account in the settings file, the password in the keyring and nowhere
# else), and that every failure keeps nothing.
set -uo pipefail
source "$(dirname "$0")/lib_serveurs.sh"
debut_script_synchro "$@"

ECHECS=0
REUSSIS=0
ok() { REUSSIS=$((REUSSIS + 1)); }
ko() { echo "FAIL: $*" >&2; ECHECS=$((ECHECS + 1)); }

MDP='Zèbre-Ph0ne-4217'
demarrer_trousseau "$WORK/trousseau" || exit 1
demarrer_radicale "$WORK/radicale" "$MDP" || exit 1
demarrer_xandikos "$WORK/xandikos" || exit 1

N=0
# Runs corvane --synchro-compte with its own settings folder; sets CFG, SORTIE, ERREURS, CODE.
lancer() {  # PASSWORD_LINE ARGS...
  local entree=$1; shift
  if [ -z "${MEME_REGLAGES:-}" ]; then
    N=$((N + 1))
    CFG="$WORK/config$N"
  fi
  mkdir -p "$CFG"
  printf '%s\n' "$entree" | HOME="$WORK/maison" XDG_CONFIG_HOME="$CFG" timeout 60 \
    "$BUILD/corvane" --synchro-compte "$@" > "$WORK/sortie" 2> "$WORK/erreurs"
  CODE=$?
  SORTIE=$(cat "$WORK/sortie")
  ERREURS=$(cat "$WORK/erreurs")
}

mot_de_passe_garde() {  # URL USER
  secret-tool lookup server Corvane user "synchro $2 $1" 2>/dev/null
}

rien_garde() {  # WHAT URL USER
  if [ -f "$CFG/Corvane/Corvane.conf" ] && grep -q Synchronisation "$CFG/Corvane/Corvane.conf"; then
    ko "$1 : le compte a été enregistré malgré l'échec"
  elif [ -n "$(mot_de_passe_garde "$2" "$3")" ]; then
    ko "$1 : le mot de passe a été gardé malgré l'échec"
  else
    ok
  fi
}

# --- Radicale: the first calendar that takes events, and the address book ---
lancer "$MDP" "$RADICALE_URL" alice
if [ $CODE -ne 0 ]; then
  ko "Radicale : code $CODE ($ERREURS)"
else
  ok
  grep -q "Agenda synchronisé : Travail" <<<"$SORTIE" && ok || ko "Radicale : agenda choisi : $SORTIE"
  grep -q "Carnet d'adresses synchronisé : Contacts" <<<"$SORTIE" && ok || ko "Radicale : carnet : $SORTIE"
  grep -q "Tâches" <<<"$SORTIE" && ok || ko "Radicale : la liste des agendas trouvés manque : $SORTIE"
  CONF="$CFG/Corvane/Corvane.conf"
  grep -q "^Agenda=${RADICALE_URL}alice/travail/$" "$CONF" && grep -q "^Utilisateur=alice$" "$CONF" \
    && grep -q "^Carnet=${RADICALE_URL}alice/contacts/$" "$CONF" && ok || ko "Radicale : réglages : $(cat "$CONF")"
  [ "$(mot_de_passe_garde "$RADICALE_URL" alice)" = "$MDP" ] && ok || ko "Radicale : le trousseau n'a pas le mot de passe"
  # Nowhere else: no file of the settings or of the home, no output.
  if grep -rqF "$MDP" "$CFG" "$WORK/maison" 2>/dev/null || grep -qF "$MDP" <<<"$SORTIE$ERREURS"; then
    ko "le mot de passe se trouve dans un fichier ou une sortie"
  else
    ok
  fi
fi

# --- A calendar chosen by name ---
secret-tool clear server Corvane user "synchro alice $RADICALE_URL"
lancer "$MDP" "$RADICALE_URL" alice travail
[ $CODE -eq 0 ] && grep -q "Agenda synchronisé : Travail" <<<"$SORTIE" && ok || ko "AGENDA nommé : $CODE $SORTIE $ERREURS"

# --- Failures: a French message, a non-zero exit, nothing kept ---
secret-tool clear server Corvane user "synchro alice $RADICALE_URL"
declare -a CAS=(
  "mauvais-mot-de-passe|$RADICALE_URL|alice||mot de passe"
  "$MDP|$RADICALE_URL|alice|Tâches|ne prend pas de rendez-vous"
  "$MDP|$RADICALE_URL|alice|Inconnu|Aucun agenda ne s'appelle « Inconnu »"
  "$MDP|http://127.0.0.1:$(port_libre)/|alice||injoignable"
  "$MDP|http://exemple.org/dav/|alice||n'est pas chiffrée"
  "$MDP|dav.exemple.org|alice||n'est pas une adresse de serveur"
  "|$RADICALE_URL|alice||Aucun mot de passe lu"
)
for cas in "${CAS[@]}"; do
  IFS='|' read -r entree url utilisateur agenda attendu <<<"$cas"
  if [ -n "$agenda" ]; then lancer "$entree" "$url" "$utilisateur" "$agenda"; else lancer "$entree" "$url" "$utilisateur"; fi
  if [ $CODE -eq 0 ]; then
    ko "« $attendu » : code 0"
  elif ! grep -qF "$attendu" <<<"$ERREURS"; then
    ko "« $attendu » attendu, lu : $ERREURS"
  else
    ok
  fi
  rien_garde "$attendu" "$url" "$utilisateur"
done

# --- Without a keyring: refused, and the settings keep nothing either ---
N=$((N + 1)); CFG="$WORK/config$N"; mkdir -p "$CFG"
printf '%s\n' "$MDP" | HOME="$WORK/maison" XDG_CONFIG_HOME="$CFG" DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/aucun-bus" \
  timeout 60 "$BUILD/corvane" --synchro-compte "$RADICALE_URL" alice > "$WORK/sortie" 2> "$WORK/erreurs"
CODE=$?
if [ $CODE -ne 0 ] && grep -q "trousseau" "$WORK/erreurs"; then ok; else ko "sans trousseau : code $CODE, $(cat "$WORK/erreurs")"; fi
rien_garde "sans trousseau" "$RADICALE_URL" alice

# --- Xandikos: its default calendar and address book ---
lancer "autre-secret" "$XANDIKOS_URL" bob
if [ $CODE -eq 0 ] && grep -q "Agenda synchronisé : calendar" <<<"$SORTIE" \
  && grep -q "Carnet d'adresses synchronisé : addressbook" <<<"$SORTIE" \
  && grep -q "^Agenda=${XANDIKOS_URL}user/calendars/calendar/$" "$CFG/Corvane/Corvane.conf" \
  && [ "$(mot_de_passe_garde "$XANDIKOS_URL" bob)" = "autre-secret" ]; then
  ok
else
  ko "Xandikos : code $CODE, $SORTIE $ERREURS"
fi

# --- Another account in place of the first: its password leaves the keyring ---
lancer "$MDP" "$RADICALE_URL" alice
MEME_REGLAGES=1 lancer "autre-secret" "$XANDIKOS_URL" carole
if [ $CODE -eq 0 ] && [ -z "$(mot_de_passe_garde "$RADICALE_URL" alice)" ] \
  && [ "$(mot_de_passe_garde "$XANDIKOS_URL" carole)" = "autre-secret" ] \
  && grep -q "^Utilisateur=carole$" "$CFG/Corvane/Corvane.conf"; then
  ok
else
  ko "compte remplacé : code $CODE, ancien mot de passe « $(mot_de_passe_garde "$RADICALE_URL" alice) »"
fi

echo "synchro-compte: $REUSSIS passed, $ECHECS failed"
[ $ECHECS -eq 0 ]
