#!/usr/bin/env python3
"""A scripted stand-in for the agent-browser daemon's frame stream, for the stream's tests.

Listens on 127.0.0.1 (a port chosen by the system) and reports {"event": "port", "port": N} first.
Each websocket client
is answered with a standard handshake; what the peer then does is read as JSON commands, one per
line, on standard input, applied to the newest connection:
    {"send": TEXT}           a text frame
    {"send_file": PATH}      a text frame holding the file's bytes
    {"send_many": [TEXT..]}  several text frames in one write
    {"send_huge": BYTES}     a text frame whose header declares BYTES, its payload streamed in
                             chunks until the client goes (never held whole)
    {"ping": true}           a ping frame
    {"close": true}          a close frame, then the socket is closed
    {"refuse": true}         from now on connections are closed before the handshake
    {"drop": true}           from now on each connection is closed right after its handshake
    {"accept": true}         and from now on answered again (and kept)
It reports on standard output, one JSON object per line: {"event": "connected", "n": N,
"path": PATH}, {"event": "text", "n": N, "data": TEXT}, {"event": "closed", "n": N} and
{"event": "refused", "n": N}.
"""
import base64
import hashlib
import json
import socket
import struct
import sys
import threading

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
out_lock = threading.Lock()
conns = []
conns_lock = threading.Lock()
refusing = False
dropping = False


def report(**entry):
    with out_lock:
        sys.stdout.write(json.dumps(entry) + "\n")
        sys.stdout.flush()


def frame(opcode, payload):
    head = bytes([0x80 | opcode])
    n = len(payload)
    if n < 126:
        head += bytes([n])
    elif n < 65536:
        head += bytes([126]) + struct.pack(">H", n)
    else:
        head += bytes([127]) + struct.pack(">Q", n)
    return head + payload


class Conn:
    def __init__(self, sock, n):
        self.sock = sock
        self.n = n
        self.lock = threading.Lock()
        self.alive = True

    def send(self, data):
        with self.lock:
            try:
                self.sock.sendall(data)
            except OSError:
                self.alive = False

    def recv_exact(self, buf, n):
        while len(buf) < n:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError
            buf += chunk
        return buf

    def read_loop(self, rest):
        buf = rest
        try:
            while True:
                buf = self.recv_exact(buf, 2)
                b0, b1 = buf[0], buf[1]
                n = b1 & 0x7F
                at = 2
                if n == 126:
                    buf = self.recv_exact(buf, 4)
                    n = struct.unpack(">H", buf[2:4])[0]
                    at = 4
                elif n == 127:
                    buf = self.recv_exact(buf, 10)
                    n = struct.unpack(">Q", buf[2:10])[0]
                    at = 10
                mask = b""
                if b1 & 0x80:
                    buf = self.recv_exact(buf, at + 4)
                    mask = buf[at:at + 4]
                    at += 4
                buf = self.recv_exact(buf, at + n)
                payload = bytearray(buf[at:at + n])
                buf = buf[at + n:]
                if mask:
                    for i in range(len(payload)):
                        payload[i] ^= mask[i % 4]
                opcode = b0 & 0x0F
                if opcode == 1:
                    report(event="text", n=self.n, data=payload.decode("utf-8", "replace"))
                elif opcode == 8:
                    self.send(frame(8, b""))
                    break
                elif opcode == 9:
                    self.send(frame(10, bytes(payload)))
        except (EOFError, OSError):
            pass
        self.alive = False
        try:
            self.sock.close()
        except OSError:
            pass
        report(event="closed", n=self.n)

    def send_huge(self, size):
        head = bytes([0x81, 127]) + struct.pack(">Q", size)
        self.send(head)
        chunk = b"A" * 65536
        sent = 0
        while self.alive and sent < size:
            part = chunk[: min(len(chunk), size - sent)]
            self.send(part)
            sent += len(part)


def serve(sock, n):
    buf = b""
    try:
        while b"\r\n\r\n" not in buf:
            chunk = sock.recv(4096)
            if not chunk:
                return
            buf += chunk
    except OSError:
        return
    head, rest = buf.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    path = lines[0].split(" ")[1] if " " in lines[0] else ""
    headers = {}
    for line in lines[1:]:
        if ":" in line:
            k, v = line.split(":", 1)
            headers[k.strip().lower()] = v.strip()
    accept = base64.b64encode(hashlib.sha1((headers.get("sec-websocket-key", "") + GUID).encode()).digest()).decode()
    sock.sendall(("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  f"Sec-WebSocket-Accept: {accept}\r\n\r\n").encode())
    if dropping:
        report(event="connected", n=n, path=path)
        sock.close()
        report(event="closed", n=n)
        return
    conn = Conn(sock, n)
    with conns_lock:
        conns.append(conn)
    report(event="connected", n=n, path=path)
    conn.read_loop(rest)


def listen(server):
    n = 0
    while True:
        sock, _ = server.accept()
        n += 1
        if refusing:
            sock.close()
            report(event="refused", n=n)
            continue
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=serve, args=(sock, n), daemon=True).start()


def current():
    with conns_lock:
        live = [c for c in conns if c.alive]
    return live[-1] if live else None


def main():
    global refusing, dropping
    server = socket.socket()
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    report(event="port", port=server.getsockname()[1])
    threading.Thread(target=listen, args=(server,), daemon=True).start()
    for line in sys.stdin:
        command = json.loads(line)
        if "refuse" in command:
            refusing = True
            continue
        if "accept" in command:
            refusing = False
            dropping = False
            continue
        if "drop" in command:
            dropping = True  # each connection closed right after its handshake
            continue
        conn = current()
        if conn is None:
            report(event="no-connection")
            continue
        if "send" in command:
            conn.send(frame(1, command["send"].encode()))
        elif "send_file" in command:
            with open(command["send_file"], "rb") as f:
                conn.send(frame(1, f.read()))
        elif "send_many" in command:
            conn.send(b"".join(frame(1, t.encode()) for t in command["send_many"]))
        elif "send_huge" in command:
            threading.Thread(target=conn.send_huge, args=(command["send_huge"],), daemon=True).start()
        elif "ping" in command:
            conn.send(frame(9, b"hi"))
        elif "close" in command:
            conn.send(frame(8, b"\x03\xe8"))
            conn.alive = False
            try:
                conn.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


if __name__ == "__main__":
    main()
