#!/usr/bin/env python3
"""A local HTTP server answering each path from a table, for the tests of the program's HTTP
clients: release checks, usage hubs, the plan-usage endpoint of a Codex login.

    route_server.py ROUTES.json

ROUTES.json maps a path to {"status": 200, "body": "...", "delay": seconds, "key": "k",
"redirect": "http://..."}. With "key", a request must carry "Authorization: Bearer <key>", else
it is answered 401 {"error": "invalid management key"}. With "redirect", the answer is a 302
to that address. With "bytes": n, the body is n bytes made as they are sent (never held or
written anywhere), with a Content-Length unless "chunked" is true. Other paths get 404. Every request is appended to ROUTES.json.log with its
headers. Prints "PORT <n>" once it listens on 127.0.0.1.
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

    def answer(self, status, body, headers=()):
        data = body.encode()
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            for name, value in headers:
                self.send_header(name, value)
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def stream(self, total, chunked):
        piece = b'{"rows":"' + b"x" * ((1 << 20) - 9)
        try:
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            if chunked:
                self.send_header("Transfer-Encoding", "chunked")
            else:
                self.send_header("Content-Length", str(total))
            self.end_headers()
            sent = 0
            while sent < total:
                data = piece[: min(len(piece), total - sent)]
                if chunked:
                    self.wfile.write(b"%x\r\n" % len(data) + data + b"\r\n")
                else:
                    self.wfile.write(data)
                sent += len(data)
            if chunked:
                self.wfile.write(b"0\r\n\r\n")
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_GET(self):
        with LOCK, open(ROUTES_PATH + ".log", "a") as log:
            log.write(json.dumps({"path": self.path, "headers": [[k, v] for k, v in self.headers.items()]}) + "\n")
        route = ROUTES.get(self.path)
        if route is None:
            self.answer(404, "")
            return
        time.sleep(route.get("delay", 0))
        if "key" in route and self.headers.get("Authorization") != "Bearer " + route["key"]:
            self.answer(401, json.dumps({"error": "invalid management key"}))
            return
        if "bytes" in route:
            self.stream(route["bytes"], route.get("chunked", False))
            return
        if "redirect" in route:
            self.answer(302, "", [("Location", route["redirect"])])
            return
        self.answer(route.get("status", 200), route.get("body", ""))

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print("PORT %d" % server.server_address[1], flush=True)
server.serve_forever()
