#!/usr/bin/python3
"""A server that answers every request badly, in one chosen way, on a
loopback port it prints on its first line. Stopped by its pid.

usage: serveur_factice.py MODE [CERT KEY]
  500, 503, 401       that status, for every request
  xml                 207 Multi-Status with a body cut in the middle of an element
  pas-multistatus     207 with well-formed XML that is not a multistatus
  silence             reads the request and never answers
  ferme               reads the request and closes the connection
  redirection-http    301 to a plain http address elsewhere
With CERT and KEY, it speaks TLS with that certificate."""
import http.server
import socket
import ssl
import sys
import time

MODE = sys.argv[1]


class Gestion(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def repondre(self):
        longueur = int(self.headers.get('Content-Length') or 0)
        if longueur:
            self.rfile.read(longueur)
        if MODE == 'silence':
            time.sleep(60)
            return
        if MODE == 'ferme':
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        corps = b''
        if MODE in ('500', '503', '401'):
            statut = int(MODE)
            corps = b'erreur'
        elif MODE == 'xml':
            statut = 207
            corps = (b'<?xml version="1.0"?><d:multistatus xmlns:d="DAV:"><d:response><d:href>/a/</d:href>'
                     b'<d:propstat><d:prop><d:current-user-principal><d:href>/alice/</d:hr')
        elif MODE == 'pas-multistatus':
            statut = 207
            corps = b'<?xml version="1.0"?><html><body>Bienvenue</body></html>'
        elif MODE == 'redirection-http':
            statut = 301
        else:
            statut = 500
        self.send_response(statut)
        if statut == 401:
            self.send_header('WWW-Authenticate', 'Basic realm="essai"')
        if MODE == 'redirection-http':
            self.send_header('Location', 'http://192.0.2.1/dav/')
        self.send_header('Content-Type', 'application/xml; charset=utf-8')
        self.send_header('Content-Length', str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    do_GET = do_PUT = do_DELETE = do_PROPFIND = do_REPORT = do_OPTIONS = repondre


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', 0), Gestion)
serveur.daemon_threads = True
if len(sys.argv) > 3:
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(sys.argv[2], sys.argv[3])
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()
