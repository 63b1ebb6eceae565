#!/usr/bin/env python3
"""Records the real agent-browser's stream frames of a text-and-colour page, for the stream
benchmark's replay.

Usage: record_frames.py <agent-browser> <output folder>
Serves a page from 127.0.0.1, opens it in a session of its own with Debian's chromium (its own
socket folder; chromium's and the tool's traffic sent to a closed local port), and for 1280 by 720
and 1920 by 1080 scrolls the page in steps and keeps the frame messages the stream sends, as they
came, one per line: frames-720p.jsonl and frames-1080p.jsonl."""
import base64
import http.server
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

FRAMES = 3


def page():
    words = ("frame stream daemon panel viewport agent browser session websocket decode picture pixel "
             "letterbox thread chromium address toolbar reload forward").split()
    paras = []
    for i in range(60):
        text = " ".join(words[(i * 7 + j * 3) % len(words)] for j in range(70))
        hue = (i * 37) % 360
        paras.append(f'<section style="margin:18px 0;padding:16px;border-radius:12px;'
                     f'background:linear-gradient(135deg,hsl({hue},70%,92%),hsl({(hue + 60) % 360},70%,80%))">'
                     f'<h2 style="margin:0 0 8px;color:hsl({hue},60%,30%)">Section {i}: {words[i % len(words)]}</h2>'
                     f'<p style="margin:0;line-height:1.5">{text}</p>'
                     f'<pre style="background:#1e1e24;color:#e8e6e3;padding:10px;border-radius:8px">'
                     f'for (int n = {i}; n &lt; {i * 3 + 10}; ++n) render(frame[n], {hue});</pre></section>')
    return ("<!doctype html><html><head><title>bench</title></head><body style=\"margin:0;padding:24px 48px;"
            "font:16px/1.4 sans-serif;background:#fbfaf7\">" + "".join(paras) + "</body></html>")


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def stream_frames(port, count, scroll):
    sock = socket.create_connection(("127.0.0.1", port))
    key = base64.b64encode(os.urandom(16)).decode()
    sock.sendall((f"GET /?maxFps=30 HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nUpgrade: websocket\r\n"
                  f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
    buf = b""
    while b"\r\n\r\n" not in buf:
        buf += sock.recv(4096)
    buf = buf.split(b"\r\n\r\n", 1)[1]

    def need(n):
        nonlocal buf
        while len(buf) < n:
            chunk = sock.recv(1 << 20)
            if not chunk:
                raise EOFError
            buf += chunk

    frames = []
    scrolled = 0
    while len(frames) < count:
        need(2)
        n = buf[1] & 0x7F
        at = 2
        if n == 126:
            need(4)
            n, at = struct.unpack(">H", buf[2:4])[0], 4
        elif n == 127:
            need(10)
            n, at = struct.unpack(">Q", buf[2:10])[0], 10
        need(at + n)
        payload, buf = buf[at:at + n], buf[at + n:]
        if not payload.startswith(b"{"):
            continue
        try:
            message = json.loads(payload)
        except ValueError:
            continue
        if message.get("type") == "frame":
            frames.append(payload.decode())
            scrolled += 1
            scroll(scrolled)
    sock.close()
    return frames


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    tool, out = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="qc-record-")
    with open(os.path.join(work, "page.html"), "w") as f:
        f.write(page())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), lambda *a: Quiet(*a, directory=work))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    args = ["--disable-background-networking", "--no-first-run", "--proxy-server=http://127.0.0.1:9",
            "--proxy-bypass-list=127.0.0.1;localhost", "--hide-scrollbars"]
    if os.geteuid() == 0:
        args.insert(0, "--no-sandbox")
    sockdir = os.path.join(work, "sock")
    os.makedirs(sockdir)
    env = {**os.environ, "AGENT_BROWSER_SOCKET_DIR": sockdir, "AGENT_BROWSER_EXECUTABLE_PATH": "/usr/bin/chromium",
           "AGENT_BROWSER_ARGS": "\n".join(args), "AGENT_BROWSER_NO_VERSION_CHECK": "1",
           "AGENT_BROWSER_PROXY": "http://127.0.0.1:9", "HTTP_PROXY": "http://127.0.0.1:9",
           "HTTPS_PROXY": "http://127.0.0.1:9", "NO_PROXY": "127.0.0.1,localhost", "HOME": work}

    def cli(*words):
        subprocess.run([tool, "--session", "record", *words, "--json"], env=env, capture_output=True, timeout=60)

    try:
        cli("open", f"http://127.0.0.1:{server.server_address[1]}/page.html")
        port = int(open(os.path.join(sockdir, "record.stream")).read().strip())
        for width, height, name in ((1280, 720, "720p"), (1920, 1080, "1080p")):
            cli("set", "viewport", str(width), str(height), "1")
            time.sleep(1)
            frames = stream_frames(port, FRAMES, lambda i: threading.Thread(
                target=cli, args=("scroll", "down", str(300 + 40 * i))).start())
            with open(os.path.join(out, f"frames-{name}.jsonl"), "w") as f:
                for frame in frames:
                    f.write(frame + "\n")
            print(name, [len(f) for f in frames])
    finally:
        cli("close")
        server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
