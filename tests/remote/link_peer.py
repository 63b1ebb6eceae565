#!/usr/bin/python3
"""Outside peers of the remote link, with Python's websockets.

  link_peer.py stranger PORT KEY SCENARIO...   runs each scenario against a link server at once,
                                               one JSON line of what it saw per scenario
  link_peer.py host MODE                       a scripted host: {"event":"port"} first, then a
                                               line per connection, frame and close (MODE
                                               welcome_kib:N welcomes with a host name of N KiB)
  link_peer.py flood PORT KEY COUNT            COUNT connections at once beside one welcomed client
  link_peer.py fuzz PORT KEY SEED COUNT        COUNT mutated frames after the welcome, each followed
                                               by a good one
  link_peer.py echo                            an echo server for the benchmark
"""
import asyncio
import json
import random
import socket
import sys
import time

import websockets

HELLO = {"type": "hello", "key": None, "name": "stranger", "protocol": 1}


def say(**kw):
    sys.stdout.write(json.dumps(kw) + "\n")
    sys.stdout.flush()


def hello(key, protocol=1):
    return json.dumps({"type": "hello", "key": key, "name": "stranger", "protocol": protocol})


async def answer(ws, timeout=30):
    """The first text the server sends, and when; or how the connection ended."""
    start = time.monotonic()
    try:
        text = await asyncio.wait_for(ws.recv(), timeout)
        return {"text": text, "ms": (time.monotonic() - start) * 1000}
    except websockets.ConnectionClosed as e:
        return {"closed": e.code, "ms": (time.monotonic() - start) * 1000}


async def raw(port, data, pieces_gap=0.0, read_timeout=15):
    start = time.monotonic()
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    for i, piece in enumerate(data):
        if i and pieces_gap:
            await asyncio.sleep(pieces_gap)
        writer.write(piece)
        await writer.drain()
    try:
        got = await asyncio.wait_for(reader.read(4096), read_timeout)
    except (ConnectionResetError, asyncio.TimeoutError):
        got = b""
    writer.close()
    return {"reply": got.decode("latin-1"), "ms": (time.monotonic() - start) * 1000}


async def scenario(port, key, name):
    url = f"ws://127.0.0.1:{port}/"
    if name.startswith("device"):
        target = {"device_bare": "/device-hub", "device_right_key": "/device-hub/vendor/serve-emu/ws"}.get(name, "/device-hub/x")
        bearer = key if name == "device_right_key" else key + "x"
        head = (f"GET {target} HTTP/1.1\r\nHost: h\r\nAuthorization: Bearer {bearer}\r\n\r\n").encode()
        if name == "device_split":
            return await raw(port, [head[:6], head[6:]], pieces_gap=0.2)
        return await raw(port, [head])
    if name == "no_line_end":
        return await raw(port, [b"\x16\x03\x01\x02\x00" + b"x" * 100])
    compression = "deflate" if name == "deflate_offered" else None
    async with websockets.connect(url, compression=compression, max_size=None, open_timeout=30) as ws:
        out = {"extensions": [type(e).__name__ for e in ws.extensions],
               "subprotocol": ws.subprotocol}
        start = time.monotonic()
        if name in ("right", "deflate_offered"):
            await ws.send(hello(key))
        elif name == "ping_first":
            await ws.ping()
            await ws.send(hello(key))
        elif name == "last_byte":
            await ws.send(hello(key[:-1] + chr(ord(key[-1]) ^ 1)))
        elif name == "shorter":
            await ws.send(hello(key[:-1]))
        elif name == "protocol2":
            await ws.send(hello(key, 2))
        elif name == "protocol2_wrong":
            await ws.send(hello(key + "x", 2))
        elif name == "binary_first":
            await ws.send(b"\x00\x01")
        elif name == "subscribe_first":
            await ws.send(json.dumps({"type": "subscribe", "thread": "t"}))
        elif name == "fragmented":
            text = hello(key)
            await ws.send([text[:5], text[5:17], text[17:]])
        elif name == "huge_hello":
            await ws.send(json.dumps({"type": "hello", "key": key, "name": "x" * (70 << 10), "protocol": 1}))
        elif name == "silent":
            pass
        first = await answer(ws)
        first["ms"] = (time.monotonic() - start) * 1000
        out.update(first)
        if "text" in first and '"welcome"' in first["text"]:
            out["after"] = "welcomed"
        elif "text" in first:
            try:
                await asyncio.wait_for(ws.recv(), 30)
                out["after"] = "more"
            except websockets.ConnectionClosed as e:
                out["after"] = "closed"
                out["close_code"] = e.code
        return out


async def stranger(port, key, names):
    async def one(n):
        try:
            r = await scenario(port, key, n)
        except BaseException as e:
            r = {"error": repr(e)}
        say(event="scenario", name=n, **r)
    await asyncio.gather(*(one(n) for n in names))


async def flood(port, key, count):
    url = f"ws://127.0.0.1:{port}/"
    async with websockets.connect(url, compression=None) as friend:
        await friend.send(hello(key))
        welcome = await friend.recv()
        say(event="welcomed", text=welcome)

        async def one(i):
            try:
                reader, writer = await asyncio.open_connection("127.0.0.1", port)
                got = await asyncio.wait_for(reader.read(1), 10)
                writer.close()
                return "closed" if got == b"" else "data"
            except (ConnectionResetError, ConnectionRefusedError, BrokenPipeError):
                return "closed"
            except asyncio.TimeoutError:
                return "held"

        outcomes = await asyncio.gather(*(one(i) for i in range(count)))
        # The welcomed client goes on: a subscribe is still carried.
        await friend.send(json.dumps({"type": "subscribe", "thread": "after-flood"}))
        say(event="flood", held=outcomes.count("held"), closed=outcomes.count("closed"))
        await asyncio.sleep(0.5)


def mutate(rng, text):
    b = list(text)
    for _ in range(rng.randint(1, 4)):
        op = rng.randrange(4)
        i = rng.randrange(len(b) + 1)
        if op == 0 and b:
            del b[min(i, len(b) - 1)]
        elif op == 1:
            b.insert(i, rng.choice('{}[]":,0123456789aeflnrstu\\ '))
        elif op == 2 and b:
            b[min(i, len(b) - 1)] = rng.choice('{}[]":,0x\\')
        else:
            j = rng.randrange(len(b) + 1)
            b = b[:min(i, j)] + b[max(i, j):]
    return "".join(b)


async def fuzz(port, key, seed, count, corpus):
    rng = random.Random(seed)
    url = f"ws://127.0.0.1:{port}/"
    async with websockets.connect(url, compression=None, max_size=None) as ws:
        await ws.send(hello(key))
        await ws.recv()
        for i in range(count):
            frame = mutate(rng, rng.choice(corpus))
            say(event="mutated", text=frame)
            await ws.send(frame)
            await ws.send(json.dumps({"type": "subscribe", "thread": f"good-{i}"}))
        say(event="sent", count=count)
        await asyncio.sleep(1)


async def host(mode):
    connections = 0

    async def handler(ws, path=None):
        nonlocal connections
        connections += 1
        say(event="connection", n=connections)
        try:
            if mode == "silent":
                await asyncio.sleep(3600)
            first = await ws.recv()
            say(event="hello", text=first)
            if mode.startswith("welcome_kib:"):
                # A welcome whose host name is that many KiB long.
                kib = int(mode.split(":")[1])
                await ws.send(json.dumps({"type": "welcome", "host": "x" * (kib << 10), "version": "0", "protocol": 1}))
                try:
                    await ws.recv()
                except websockets.ConnectionClosed as e:
                    say(event="closed_by_client", code=e.code)
                return
            if mode == "denied":
                await ws.send(json.dumps({"type": "denied", "reason": "Go away."}))
                await asyncio.sleep(3600)
            if mode == "state_first":
                await ws.send(json.dumps({"type": "state", "projects": [], "threads": []}))
                await asyncio.sleep(3600)
            if mode == "mute":
                await asyncio.sleep(3600)
            await ws.send(json.dumps({"type": "welcome", "host": "scripted", "version": "0", "protocol": 1}))
            if mode == "again":
                await ws.send(json.dumps({"type": "welcome", "host": "twice", "version": "0", "protocol": 1}))
                await ws.send(json.dumps({"type": "denied", "reason": "late"}))
            if mode == "drop":
                await asyncio.sleep(0.05)
                await ws.close()
                return
            async for text in ws:
                say(event="frame", text=text)
        except websockets.ConnectionClosed:
            pass
        say(event="closed", n=connections)

    if mode == "raw_silent":
        async def accept(reader, writer):
            nonlocal connections
            connections += 1
            say(event="connection", n=connections)
            await reader.read()
            say(event="closed", n=connections)
        server = await asyncio.start_server(accept, "127.0.0.1", 0)
    else:
        server = await websockets.serve(handler, "127.0.0.1", 0, compression=None, max_size=None)
    say(event="port", port=server.sockets[0].getsockname()[1])
    await asyncio.Event().wait()


async def echo():
    async def handler(ws, path=None):
        async for m in ws:
            await ws.send(m)
    server = await websockets.serve(handler, "127.0.0.1", 0, compression=None)
    say(event="port", port=server.sockets[0].getsockname()[1])
    await asyncio.Event().wait()


def main():
    cmd = sys.argv[1]
    if cmd == "stranger":
        asyncio.run(stranger(int(sys.argv[2]), sys.argv[3], sys.argv[4:]))
    elif cmd == "flood":
        asyncio.run(flood(int(sys.argv[2]), sys.argv[3], int(sys.argv[4])))
    elif cmd == "fuzz":
        corpus = [json.dumps({"type": "subscribe", "thread": "t"}),
                  json.dumps({"type": "hello", "key": "k", "name": "n", "protocol": 1}),
                  json.dumps({"type": "terminal_input", "terminal": 3, "data": "aGk="}),
                  json.dumps({"type": "action", "thread": "t", "action": {"action": "interrupt"}})]
        asyncio.run(fuzz(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), int(sys.argv[5]), corpus))
    elif cmd == "host":
        asyncio.run(host(sys.argv[2]))
    elif cmd == "echo":
        asyncio.run(echo())


if __name__ == "__main__":
    main()
