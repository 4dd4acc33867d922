#!/usr/bin/env bash
# --base typed on the command line: a device or a named pipe is refused at
# once with a French message, whatever the command (it used to be read
# without end, or to block for ever), and a new name with --importer
# becomes the diary, created with its folder, as --help says.
source "$(dirname "$0")/lib.sh"

D=$(new_folder base)
cli() { env -u DISPLAY XDG_CONFIG_HOME="$D/cfg" XDG_RUNTIME_DIR="$D/rt" timeout 10 "$D/corvane" "$@"; }
printf '%s\r\n' BEGIN:VCARD VERSION:3.0 'N:Dupont;Jean;;;' 'FN:Jean Dupont' END:VCARD >"$D/c.vcf"
mkfifo "$D/tube"

for cible in /dev/zero /dev/urandom "$D/tube"; do
  for commande in "" "--exporter-agenda $D/x.ics" "--importer $D/c.vcf"; do
    # shellcheck disable=SC2086
    rc=0; out=$(cli --base "$cible" $commande 2>&1) || rc=$?
    [ "$rc" -ne 124 ] || fail "--base $cible $commande did not end"
    [ "$rc" -ne 0 ] || fail "--base $cible $commande succeeded: $out"
    case $out in *"« $cible » est "*", pas un fichier"*) ;; *) fail "--base $cible $commande: $out" ;; esac
  done
done
[ ! -e "$D/x.ics" ] || fail "an export was written from a device"
pass "a device or a pipe given to --base is refused at once, with the reason, by every command"

out=$(cli --base "$D/Sync/neuf.mdb" --importer "$D/c.vcf" 2>&1) || fail "--base NEW --importer failed: $out"
[ "$(sql "$D/Sync/neuf.mdb" "SELECT Nom || ' ' || Prenom FROM contact")" = "Dupont Jean" ] ||
  fail "the new diary does not hold the imported contact: $out"
[ "$(sql "$D/bdd.mdb" "SELECT count(*) FROM contact")" = 0 ] || fail "the usual diary changed"
pass "--base NEW --importer FILE creates the diary with its folder and imports into it"
echo "2 passed, 0 failed"
