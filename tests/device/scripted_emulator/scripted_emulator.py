#!/usr/bin/env python3
"""A scripted Android emulator for the real adb: an adbd speaking the ADB transport (CNXN, OPEN,
OKAY, WRTE, CLSE; no auth) with shell v2, and the emulator console one port below it.

Shell commands run under /bin/sh -c with the given folder of recording programs first on PATH, so
a command line reaches a real shell as a device's would. The console records each line it gets.

  scripted_emulator.py --adb-server-port P --bin DIR --log DIR

Prints "console <port>" once both ports listen and it has told the adb server about itself, then
serves until its standard input closes.
"""
import argparse
import os
import socket
import struct
import subprocess
import sys
import threading

A_CNXN, A_OPEN, A_OKAY, A_WRTE, A_CLSE = (struct.unpack("<I", n)[0] for n in (b"CNXN", b"OPEN", b"OKAY", b"WRTE", b"CLSE"))
VERSION = 0x01000001
MAX_DATA = 256 * 1024
BANNER = b"device::ro.product.name=sdk_gphone;ro.product.model=sdk_gphone;ro.product.device=generic;features=shell_v2,cmd,stat_v2"


def packet(command, arg0, arg1, data=b""):
    return struct.pack("<6I", command, arg0, arg1, len(data), sum(data) & 0xFFFFFFFF, command ^ 0xFFFFFFFF) + data


def read_exact(conn, n):
    out = b""
    while len(out) < n:
        chunk = conn.recv(n - len(out))
        if not chunk:
            raise EOFError
        out += chunk
    return out


class Transport:
    """One adb server connection: streams are shell commands, each on a thread of its own."""

    def __init__(self, conn, args):
        self.conn = conn
        self.args = args
        self.lock = threading.Lock()
        self.next_id = 1
        self.streams = {}  # our id -> (remote id, event set when the host acknowledged a write)

    def send(self, *parts):
        with self.lock:
            self.conn.sendall(packet(*parts))

    def serve(self):
        try:
            while True:
                head = read_exact(self.conn, 24)
                command, arg0, arg1, length, _, _ = struct.unpack("<6I", head)
                data = read_exact(self.conn, length) if length else b""
                if command == A_CNXN:
                    self.send(A_CNXN, VERSION, MAX_DATA, BANNER)
                elif command == A_OPEN:
                    self.open(arg0, data.rstrip(b"\0").decode("utf-8", "replace"))
                elif command == A_OKAY:
                    stream = self.streams.get(arg1)
                    if stream:
                        stream[1].set()
                elif command == A_WRTE:
                    self.send(A_OKAY, arg1, arg0)  # stdin and close-stdin packets are read and dropped
                elif command == A_CLSE:
                    stream = self.streams.pop(arg1, None)
                    if stream:
                        stream[1].set()
        except (EOFError, OSError):
            pass

    def open(self, remote, service):
        local = self.next_id
        self.next_id += 1
        acked = threading.Event()
        self.streams[local] = (remote, acked)
        if not service.startswith("shell"):
            self.send(A_CLSE, 0, remote)
            self.streams.pop(local, None)
            return
        options, _, command = service.partition(":")
        self.send(A_OKAY, local, remote)
        threading.Thread(target=self.shell, args=(local, remote, "v2" in options.split(","), command), daemon=True).start()

    def write(self, local, remote, data):
        acked = self.streams[local][1]
        for start in range(0, len(data), MAX_DATA):
            acked.clear()
            self.send(A_WRTE, local, remote, data[start : start + MAX_DATA])
            acked.wait(30)

    def shell(self, local, remote, v2, command):
        env = dict(os.environ, PATH=self.args.bin + ":/usr/bin:/bin", SCRIPTED_LOG=self.args.log)
        run = subprocess.run(["/bin/sh", "-c", command], stdin=subprocess.DEVNULL, capture_output=True, env=env)
        if v2:
            out = b""
            if run.stdout:
                out += struct.pack("<BI", 1, len(run.stdout)) + run.stdout
            if run.stderr:
                out += struct.pack("<BI", 2, len(run.stderr)) + run.stderr
            out += struct.pack("<BIB", 3, 1, run.returncode & 0xFF)
        else:
            out = run.stdout + run.stderr
        try:
            self.write(local, remote, out)
            self.send(A_CLSE, local, remote)
        except OSError:
            pass


def console(conn, log):
    with conn, open(os.path.join(log, "console.log"), "a") as record:
        conn.sendall(b"Android Console: type 'help' for a list of commands\r\nOK\r\n")
        pending = b""
        while True:
            chunk = conn.recv(4096)
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                line = line.rstrip(b"\r").decode()
                if line == "quit":
                    return
                record.write(line + "\n")
                record.flush()
                conn.sendall(b"OK\r\n")


def listen_pair():
    """An even console port with the adb port just above it, both free."""
    for _ in range(200):
        probe = socket.socket()
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1] & ~1
        probe.close()
        try:
            pair = []
            for p in (port, port + 1):
                s = socket.socket()
                s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
                s.bind(("127.0.0.1", p))
                s.listen(16)
                pair.append(s)
            return port, pair
        except OSError:
            for s in pair:
                s.close()
    raise SystemExit("no free port pair")


def accept_loop(server, handle):
    while True:
        conn, _ = server.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--adb-server-port", type=int, required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    port, (console_server, adb_server) = listen_pair()
    threading.Thread(target=accept_loop, args=(console_server, lambda c: console(c, args.log)), daemon=True).start()
    threading.Thread(target=accept_loop, args=(adb_server, lambda c: Transport(c, args).serve()), daemon=True).start()
    # An emulator tells the adb server where its adbd listens.
    with socket.create_connection(("127.0.0.1", args.adb_server_port)) as server:
        request = "host:emulator:%d" % (port + 1)
        server.sendall(b"%04x%s" % (len(request), request.encode()))
    print("console", port, flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
