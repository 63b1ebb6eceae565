#!/usr/bin/env python3
"""A loopback npm registry for the device tests: it serves a packument and a tarball for each
package it is given, so that `npm install <name>@<version>` with npm_config_registry pointed
here installs them without the network.

  npm_registry.py [--tarball-delay S] NAME=FOLDER ...   the folder is a package's root (its
                                                        package.json), packed here

With --tarball-delay every tarball is answered S seconds late (an install that takes a while).

It prints "port N" once it listens, logs each request path to stderr, and answers 404 for any
other name."""
import base64
import hashlib
import http.server
import io
import json
import os
import sys
import tarfile
import time


def pack(folder):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w:gz") as tar:
        for root, dirs, files in os.walk(folder):
            dirs[:] = sorted(d for d in dirs if d != "node_modules")
            for name in sorted(files):
                path = os.path.join(root, name)
                arc = "package/" + os.path.relpath(path, folder)
                info = tar.gettarinfo(path, arc)
                info.uid = info.gid = 0
                info.uname = info.gname = ""
                with open(path, "rb") as f:
                    tar.addfile(info, f)
    return data.getvalue()


packages = {}
tarball_delay = 0.0
args = sys.argv[1:]
if args[:1] == ["--tarball-delay"]:
    tarball_delay, args = float(args[1]), args[2:]
for arg in args:
    name, folder = arg.split("=", 1)
    with open(os.path.join(folder, "package.json")) as f:
        manifest = json.load(f)
    packages[name] = (manifest, pack(folder))


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):
        sys.stderr.write("%s %s\n" % (self.command, self.path))
        sys.stderr.flush()

    def send(self, status, body, kind="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?", 1)[0].replace("%2f", "/").replace("%2F", "/").lstrip("/")
        host = "http://127.0.0.1:%d" % self.server.server_port
        for name, (manifest, tgz) in packages.items():
            version = manifest["version"]
            tarball = "%s/-/%s-%s.tgz" % (name, name.split("/")[-1], version)
            if path == name:
                meta = dict(manifest)
                meta["_id"] = "%s@%s" % (name, version)
                meta["dist"] = {
                    "tarball": "%s/%s" % (host, tarball),
                    "shasum": hashlib.sha1(tgz).hexdigest(),
                    "integrity": "sha512-" + base64.b64encode(hashlib.sha512(tgz).digest()).decode(),
                }
                doc = {"name": name, "dist-tags": {"latest": version}, "versions": {version: meta}}
                return self.send(200, json.dumps(doc).encode())
            if path == tarball:
                time.sleep(tarball_delay)
                return self.send(200, tgz, "application/octet-stream")
        self.send(404, b'{"error":"not found"}')


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print("port %d" % server.server_port, flush=True)
server.serve_forever()
