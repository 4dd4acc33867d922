#!/usr/bin/python3
"""A second client on the account, as a phone would be: it creates
collections and puts, changes and deletes items through python3-caldav,
independently of Corvane's own client.

usage: telephone.py URL USER PASSWORD COMMAND ARGS...
  calendrier ID NOM [VTODO]       create a calendar (events, or tasks only with VTODO)
  evenement CAL_URL UID TITRE     put an event into that calendar (created or replaced)
  supprimer ITEM_URL              delete an item
  carnet URL_CARNET NOM           create an address book
  compter CAL_URL                 print the number of items and of distinct UIDs in that calendar
Prints the item's URL for evenement."""
import sys

import caldav


def vevenement(uid, titre):
    return ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Essai//Telephone//FR\r\nBEGIN:VEVENT\r\n"
            f"UID:{uid}\r\nDTSTAMP:20261201T080000Z\r\nDTSTART:20261214T100000Z\r\n"
            f"DTEND:20261214T110000Z\r\nSUMMARY:{titre}\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def main():
    url, user, password, command, *args = sys.argv[1:]
    client = caldav.DAVClient(url, username=user or None, password=password or None)
    if command == 'calendrier':
        ident, nom = args[0], args[1]
        composants = [args[2]] if len(args) > 2 else ['VEVENT']
        client.principal().make_calendar(name=nom, cal_id=ident, supported_calendar_component_set=composants)
    elif command == 'evenement':
        calendrier = caldav.Calendar(client=client, url=args[0])
        uid, titre = args[1], args[2]
        try:
            existant = calendrier.event_by_uid(uid)
            existant.data = vevenement(uid, titre)
            existant.save()
            print(existant.url)
        except caldav.error.NotFoundError:
            print(calendrier.save_event(vevenement(uid, titre)).url)
    elif command == 'carnet':
        corps = ('<?xml version="1.0" encoding="utf-8"?><d:mkcol xmlns:d="DAV:" '
                 'xmlns:a="urn:ietf:params:xml:ns:carddav"><d:set><d:prop><d:resourcetype><d:collection/>'
                 f'<a:addressbook/></d:resourcetype><d:displayname>{args[1]}</d:displayname></d:prop></d:set>'
                 '</d:mkcol>')
        reponse = client.request(args[0], 'MKCOL', corps, {'Content-Type': 'application/xml; charset=utf-8'})
        if reponse.status not in (200, 201):
            sys.exit(f'MKCOL : {reponse.status}')
    elif command == 'compter':
        calendrier = caldav.Calendar(client=client, url=args[0])
        uids = []
        for objet in calendrier.objects():
            objet.load()
            for ligne in objet.data.splitlines():
                if ligne.startswith('UID:'):
                    uids.append(ligne[4:])
                    break
        print(len(uids), len(set(uids)))
    elif command == 'supprimer':
        caldav.Event(client=client, url=args[0]).delete()
    else:
        sys.exit(f'commande inconnue : {command}')


if __name__ == '__main__':
    main()
