#!/usr/bin/python3
"""A linked client that has the key but means harm: fuzzed requests against a host.

  hostile_client.py PORT KEY SEED COUNT KNOWN_THREAD PROJECT

Sends COUNT requests (never shell input) mixing real and made-up threads, projects, paths,
uploads and settings, then one action on a made-up thread as a marker, and prints
{"event":"done", ...} with what it sent and was answered once the marker's answer came.
"""
import asyncio
import base64
import json
import random
import sys

import websockets

GONE = "That thread is gone."
ACTIONS = ["send", "queue", "steer_queued", "remove_queued", "interrupt", "permission", "answer",
           "ask_submit", "ask_skip", "background", "stop_task", "set_model", "set_permission_mode",
           "set_reasoning", "set_fast_mode", "settle", "unsettle", "pin", "snooze", "rename",
           "cancel_resume", "schedule_resume", "delete"]
NASTY_NAMES = ["../../../../escaped.txt", "..", ".", "", "/etc/passwd", "a/../../b", "~/.bashrc",
               "con\u0000nul", "x" * 300, "name.txt", "name.txt", "\u00e9t\u00e9.png", ".hidden"]
NASTY_PATHS = ["/", "", "~", "~/..", "~/../../..", "~root", "/etc", "/proc/self", "../../..", "~x",
               "/nonexistent", "\u0000", "a" * 5000]
BIG = 2 ** 64 - 1


def say(**kw):
    sys.stdout.write(json.dumps(kw) + "\n")
    sys.stdout.flush()


def upload(rng):
    data = base64.b64encode(rng.randbytes(rng.randint(0, 64))).decode()
    if rng.random() < 0.2:
        data = rng.choice(["!!!", "YQ", "====", data[:-1] or "Y"])
    return {"name": rng.choice(NASTY_NAMES), "data": data}


def number(rng):
    return rng.choice([0, 1, 2, 5, 49, 1000, BIG, rng.randint(0, 1 << 40)])


def action(rng, kind):
    a = {"action": kind}
    if kind in ("send", "queue"):
        a["text"] = rng.choice(["hi", "", "\u202e", "x" * 1000])
        a["attachments"] = [upload(rng) for _ in range(rng.randint(0, 3))]
    elif kind in ("steer_queued", "remove_queued", "ask_skip", "background"):
        a["ix"] = number(rng)
    elif kind == "permission":
        a["ix"] = number(rng)
        a["decision"] = rng.choice(["allow", "always", "deny", "Deny", "ALLOW", "", "maybe"])
    elif kind == "answer":
        a["ix"] = number(rng)
        a["option"] = number(rng)
    elif kind == "ask_submit":
        a["ix"] = number(rng)
        a["answers"] = ["a"] * rng.randint(0, 3)
    elif kind == "stop_task":
        a["task_id"] = rng.choice(["", "t", "../x"])
    elif kind == "set_model":
        a["model"] = rng.choice([None, "", "m", "x" * 200])
    elif kind == "set_permission_mode":
        a["mode"] = rng.choice(["default", "plan", "bypassPermissions", "Plan", ""])
    elif kind == "set_reasoning":
        a["reasoning"] = rng.choice(["default", "high", "ultrathink", "HIGH", ""])
    elif kind == "set_fast_mode":
        a["on"] = rng.random() < 0.5
    elif kind == "pin":
        a["pinned"] = rng.random() < 0.5
    elif kind == "snooze":
        a["until"] = rng.choice([None, 0, BIG, 1700000000000])
    elif kind == "rename":
        a["title"] = rng.choice(["", "   ", "new", "\u0000", "t" * 500])
    elif kind == "schedule_resume":
        a["at"] = number(rng)
    return a


def request(rng, known, project, state):
    r = rng.random()
    thread = known if rng.random() < 0.3 else "ghost-%d" % rng.randint(0, 10 ** 9)
    if r < 0.45:
        kind = rng.choice(ACTIONS)
        if thread == known and kind == "delete":
            kind = "pin"  # the known thread stays, so later actions still find it
        if thread == known:
            state["known_actions"] += 1
        else:
            state["ghost_actions"] += 1
        return {"type": "action", "thread": thread, "action": action(rng, kind)}
    if r < 0.55:
        return {"type": rng.choice(["subscribe", "unsubscribe"]), "thread": thread}
    if r < 0.65:
        return {"type": "create", "reference": number(rng),
                "project": rng.choice([project, project + "/", project + "/..", "/", "/etc", ""]),
                "instance": rng.choice(["claude", "", "nope"]), "provider": "claude",
                "model": None, "permission_mode": rng.choice(["default", "bogus"]),
                "reasoning": rng.choice(["high", "bogus"]), "fast_mode": False,
                "worktree": False, "text": "", "attachments": [upload(rng) for _ in range(rng.randint(0, 2))],
                "base": None}
    if r < 0.75:
        return {"type": "list_folders", "path": rng.choice(NASTY_PATHS)}
    if r < 0.80:
        source = rng.choice([
            {"kind": "folder", "path": rng.choice(["/", "/etc", project, "/nonexistent"])},
            {"kind": "new", "name": rng.choice(["../../evil", "/abs", "", ".", "ok-%d" % rng.randint(0, 9)])},
            {"kind": "url", "url": rng.choice(["ext::sh -c touch% /tmp/qc-hostile-pwned", "-uhelp",
                                               "file:///nonexistent/repo.git", "--upload-pack=touch /tmp/x"])},
        ])
        return {"type": "add_project", "source": source}
    if r < 0.85:
        return {"type": "update_settings", "patch": {"values": {"default_model": "m"}, "projects": {}}}
    if r < 0.92:
        kind = rng.choice(["terminal_open", "terminal_resize", "terminal_close"])
        m = {"type": kind, "terminal": number(rng)}
        if kind == "terminal_open":
            m.update({"thread": rng.choice([None, thread]), "project": rng.choice([project, "/", "/nonexistent"]),
                      "columns": rng.choice([0, 1, 80, 65535]), "lines": rng.choice([0, 1, 24, 65535])})
        elif kind == "terminal_resize":
            m.update({"columns": rng.choice([0, 80, 65535]), "lines": rng.choice([0, 24, 65535])})
        return m
    if r < 0.96:
        return {"type": "device", "request": number(rng),
                "call": {"call": rng.choice(["watch", "list"])}}
    # Not a request at all, or a broken one: the host drops what it cannot read.
    return rng.choice([{"type": "nonsense"}, {"type": "action"}, {"type": "hello", "key": "x", "name": "n",
                                                                   "protocol": 1}, [1, 2, 3]])


async def main(port, key, seed, count, known, project):
    rng = random.Random(seed)
    state = {"known_actions": 0, "ghost_actions": 0}
    answers = {"gone": 0, "errors": 0, "other": 0, "terminals": 0}
    url = "ws://127.0.0.1:%d/" % port
    async with websockets.connect(url, compression=None, max_size=None, open_timeout=30) as ws:
        await ws.send(json.dumps({"type": "hello", "key": key, "name": "hostile", "protocol": 1}))
        welcome = json.loads(await asyncio.wait_for(ws.recv(), 30))
        if welcome.get("type") != "welcome":
            say(event="denied", message=welcome)
            return
        marker_seen = asyncio.Event()

        async def read():
            async for text in ws:
                m = json.loads(text)
                if m.get("type") == "error" and m.get("message") == GONE:
                    if marker_seen.is_set():
                        continue
                    answers["gone"] += 1
                elif m.get("type") == "error":
                    answers["errors"] += 1
                elif m.get("type") == "terminal_exited":
                    answers["terminals"] += 1
                elif m.get("type") == "device_reply" and m.get("request") == 424242424242:
                    marker_seen.set()
                else:
                    answers["other"] += 1

        reader = asyncio.ensure_future(read())
        for _ in range(count):
            await ws.send(json.dumps(request(rng, known, project, state)))
        # The marker's answer comes after every earlier request's own (one client, in order);
        # a device call's reply comes from a job, after the request was carried out.
        await ws.send(json.dumps({"type": "device", "request": 424242424242, "call": {"call": "list"}}))
        await asyncio.wait_for(marker_seen.wait(), 300)
        reader.cancel()
    say(event="done", sent=count, **state, **answers)


if __name__ == "__main__":
    a = sys.argv[1:]
    asyncio.run(main(int(a[0]), a[1], int(a[2]), int(a[3]), a[4], a[5]))
