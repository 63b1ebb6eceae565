#!/usr/bin/env python3
"""A local HTTP server for the release-check tests: answers each path from a JSON table.

    release_server.py ROUTES.json

The table maps a path to {"status": 200, "body": "...", "delay": seconds}; other paths get 404
with an empty body. Every request line is appended to ROUTES.json.log with its headers. Prints
"PORT <n>" once it listens on 127.0.0.1.
"""
import http.server
import json
import sys
import threading
import time

ROUTES_PATH = sys.argv[1]
with open(ROUTES_PATH) as f:
    ROUTES = json.load(f)
LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        with LOCK, open(ROUTES_PATH + ".log", "a") as log:
            log.write(json.dumps({"path": self.path, "headers": [[k, v] for k, v in self.headers.items()]}) + "\n")
        route = ROUTES.get(self.path, {"status": 404, "body": ""})
        time.sleep(route.get("delay", 0))
        body = route.get("body", "").encode()
        try:
            self.send_response(route.get("status", 200))
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
