#!/usr/bin/python3
"""A server that fails in the middle of a run: it passes every request on
to a real server and its answers back, except one write. On a loopback
port it prints on its first line. Stopped by its pid.

usage: mandataire_defaillant.py TARGET_URL WRITES MODE
  After WRITES writes (PUT, DELETE) passed on, the next one:
  500     is answered 500 without reaching the server
  ferme   reaches the server, which stores it, and the connection is then
          closed without its answer (the answer lost on the way); the
          client's own resend of that write, if it comes next, too
  Then every request passes again, as a server back on its feet."""
import http.client
import http.server
import socket
import sys
import threading
import urllib.parse

CIBLE = urllib.parse.urlsplit(sys.argv[1])
ECRITURES_AVANT = int(sys.argv[2])
MODE = sys.argv[3]
verrou = threading.Lock()
ecritures = 0
en_panne = None  # (method, path, rank) of the write that failed
SANS_SUITE = {'connection', 'keep-alive', 'transfer-encoding', 'content-length', 'host'}


class Gestion(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def relayer(self):
        global ecritures, en_panne
        longueur = int(self.headers.get('Content-Length') or 0)
        corps = self.rfile.read(longueur) if longueur else None
        defaillance = False
        if self.command in ('PUT', 'DELETE'):
            with verrou:
                ecritures += 1
                defaillance = ecritures == ECRITURES_AVANT + 1 or (
                    MODE == 'ferme' and en_panne == (self.command, self.path, ecritures - 1))
                if defaillance:
                    en_panne = (self.command, self.path, ecritures)
        if defaillance and MODE == '500':
            self.send_response(500)
            self.send_header('Content-Length', '6')
            self.end_headers()
            self.wfile.write(b'erreur')
            return
        serveur = http.client.HTTPConnection(CIBLE.hostname, CIBLE.port, timeout=60)
        entetes = {k: v for k, v in self.headers.items() if k.lower() not in SANS_SUITE}
        serveur.request(self.command, self.path, body=corps, headers=entetes)
        reponse = serveur.getresponse()
        donnees = reponse.read()
        serveur.close()
        if defaillance:  # 'ferme': written there, the answer never comes back
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.send_response(reponse.status, reponse.reason)
        for k, v in reponse.getheaders():
            if k.lower() not in SANS_SUITE:
                self.send_header(k, v)
        self.send_header('Content-Length', str(len(donnees)))
        self.end_headers()
        self.wfile.write(donnees)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = do_HEAD = do_MKCOL = relayer


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Gestion)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
