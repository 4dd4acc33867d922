# The benchmarks' account contents, written straight into a server's
# storage as files (filling through HTTP would take longer than what is
# measured). Sourced; needs $PYTHON_DEBIAN (tests/synchro/lib_serveurs.sh).

# AGENDA_DIR CARNET_DIR EVENTS CARDS: one .ics per event, one .vcf per card.
remplir_collections() {
  "$PYTHON_DEBIAN" - "$1" "$2" "$3" "$4" <<'PY'
import os, sys
agenda, carnet, n_ev, n_ct = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
for i in range(n_ev):
    jour = 1 + i % 28
    with open(os.path.join(agenda, f'ev-{i}.ics'), 'w', newline='') as f:
        f.write('BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Banc//FR\r\nBEGIN:VEVENT\r\n'
                f'UID:ev-{i}\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:202701{jour:02d}T{8 + i % 10:02d}0000Z\r\n'
                f'DTEND:202701{jour:02d}T{9 + i % 10:02d}0000Z\r\nSUMMARY:Rendez-vous {i}\r\n'
                f'DESCRIPTION:Description du rendez-vous numéro {i}\\, avec quelques mots.\r\n'
                'END:VEVENT\r\nEND:VCALENDAR\r\n')
for i in range(n_ct):
    with open(os.path.join(carnet, f'ct-{i}.vcf'), 'w', newline='') as f:
        f.write(f'BEGIN:VCARD\r\nVERSION:3.0\r\nUID:ct-{i}\r\nFN:Prénom{i} Nom{i}\r\nN:Nom{i};Prénom{i};;;\r\n'
                f'TEL;TYPE=CELL:+33 6 00 00 {i // 100:02d} {i % 100:02d}\r\nEMAIL:p{i}@exemple.org\r\nEND:VCARD\r\n')
PY
}
