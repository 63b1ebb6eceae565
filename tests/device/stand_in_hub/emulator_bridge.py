#!/usr/bin/env python3
"""A stand-in for the device hub's emulator bridge ("/vendor/serve-emu/ws?device=<id>&frame-meta=1"),
for the device stream's tests.

emulator_bridge.py CLIP.h264

Listens on 127.0.0.1 (a port chosen by the system) and reports {"event": "port", "port": N}
first. The clip is real H.264 (Annex-B with access unit delimiters, as ffmpeg's libx264 writes
it with aud=1); the bridge sends one access unit per binary message, and answers each
{"type":"reset-video"} with the next access unit that holds an IDR slice. The device id picks
what it does:
    semu          every unit behind a 16-byte "SEMU" header (bit 0 of byte 5: keyframe), from the first
    plain         no header, starting in the middle of a group of pictures, then units that are no
                  keyframe until a reset after the fifth unit asks for one
    session       as semu; after 5 units {"type":"video-session"}, then units that are no keyframe
                  until a reset asks for one
    garbage       as semu, but first a "keyframe" of an IDR slice's start code and random bytes, then
                  units that are no keyframe until a reset after the fifth unit asks for one
    nokey         only units that are no keyframe, resets ignored
    close         3 units from the first, then a close with the reason "bridge going away"
    silent        3 units from the first, then nothing
    refuse-NNN    the upgrade refused with status NNN
Reports on standard output, one JSON object per line: {"event": "request", "path": P,
"authorization": A or null}, {"event": "text", "data": T} for every text message received,
{"event": "sent", "index": I, "idr": B} for every unit sent, {"event": "closed"}.
"""
import asyncio
import json
import os
import sys
import urllib.parse
from http import HTTPStatus

import websockets


def report(**event):
    sys.stdout.write(json.dumps(event) + "\n")
    sys.stdout.flush()


def split_units(data):
    """The access units of an Annex-B stream, each starting at its delimiter (NAL type 9)."""
    starts = []
    i = 0
    n = len(data)
    while i + 3 < n:
        if data[i] == 0 and data[i + 1] == 0 and data[i + 2] == 1:
            starts.append((i, i + 3))
            i += 3
        elif data[i] == 0 and data[i + 1] == 0 and data[i + 2] == 0 and data[i + 3] == 1:
            starts.append((i, i + 4))
            i += 4
        else:
            i += 1
    units, current = [], None
    for k, (begin, header) in enumerate(starts):
        if data[header] & 0x1F == 9 and current is not None:
            units.append(data[current:begin])
            current = begin
        elif current is None:
            current = begin
    if current is not None:
        units.append(data[current:])
    return units


def has_idr(unit):
    for i in range(len(unit) - 3):
        if unit[i] == 0 and unit[i + 1] == 0 and unit[i + 2] == 1 and unit[i + 3] & 0x1F == 5:
            return True
    return False


UNITS = []
IDR = []


def semu(unit, key):
    return b"SEMU" + bytes([1, 1 if key else 0]) + bytes(10) + unit


def next_idr(after):
    for k in range(1, len(UNITS) + 1):
        j = (after + k) % len(UNITS)
        if IDR[j]:
            return j
    return 0


async def process_request(path, headers):
    query = urllib.parse.parse_qs(urllib.parse.urlparse(path).query)
    report(event="request", path=path, authorization=headers.get("Authorization"))
    device = query.get("device", [""])[0]
    if device.startswith("refuse-"):
        return HTTPStatus(int(device[7:])), [("Content-Type", "text/plain")], b"refused\n"
    return None


async def handler(ws, path=None):
    query = urllib.parse.parse_qs(urllib.parse.urlparse(ws.path).query)
    mode = query.get("device", [""])[0]
    header = mode != "plain"
    state = {"at": 0, "hold_idr": False, "sent": 0}
    if mode == "plain":
        state["at"] = next((i for i in range(len(UNITS)) if not IDR[i] and i > 2), 3)
        state["hold_idr"] = True
    nokey = [i for i in range(len(UNITS)) if not IDR[i]]

    async def reader():
        async for message in ws:
            if isinstance(message, str):
                report(event="text", data=message)
                try:
                    value = json.loads(message)
                except ValueError:
                    continue
                if mode in ("plain", "garbage") and state["sent"] < 5:
                    continue
                if isinstance(value, dict) and value.get("type") == "reset-video" and mode != "nokey":
                    state["at"] = next_idr(state["at"] - 1)
                    state["hold_idr"] = False

    async def send_unit(index):
        unit = UNITS[index]
        await ws.send(semu(unit, IDR[index]) if header else unit)
        state["sent"] += 1
        report(event="sent", index=index, idr=IDR[index])

    async def writer():
        sent = 0
        if mode == "garbage":
            await ws.send(semu(b"\x00\x00\x00\x01\x65" + os.urandom(600), True))
            report(event="sent", index=-1, idr=True)
            state["at"] = 1  # past the first IDR: only a reset brings the next one
            state["hold_idr"] = True
        while True:
            await asyncio.sleep(0.01)
            if mode == "nokey":
                await send_unit(nokey[sent % len(nokey)])
                sent += 1
                continue
            if mode in ("close", "silent") and sent == 3:
                if mode == "close":
                    await ws.close(code=1000, reason="bridge going away")
                    return
                await asyncio.sleep(3600)
            if mode == "session" and sent == 5:
                await ws.send(json.dumps({"type": "video-session"}))
                report(event="sent", index=-2, idr=False)
                state["hold_idr"] = True
            while state["hold_idr"] and IDR[state["at"]]:
                state["at"] = (state["at"] + 1) % len(UNITS)
            await send_unit(state["at"])
            state["at"] = (state["at"] + 1) % len(UNITS)
            sent += 1

    tasks = [asyncio.ensure_future(reader()), asyncio.ensure_future(writer())]
    try:
        await asyncio.wait(tasks, return_when=asyncio.FIRST_COMPLETED)
    finally:
        for t in tasks:
            t.cancel()
        report(event="closed")


async def main():
    with open(sys.argv[1], "rb") as f:
        UNITS.extend(split_units(f.read()))
    IDR.extend(has_idr(u) for u in UNITS)
    async with websockets.serve(handler, "127.0.0.1", 0, process_request=process_request,
                                max_size=None, ping_interval=None) as server:
        port = server.sockets[0].getsockname()[1]
        report(event="port", port=port)
        await asyncio.Future()


if __name__ == "__main__":
    asyncio.run(main())
