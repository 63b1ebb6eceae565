#!/usr/bin/env python3
"""A stand-in for an agent gone wrong: it speaks Claude Rido's stream-json far enough to start,
then does what QC_SCRIPT names. Any arguments are ignored."""

import json
import os
import signal
import sys

out = sys.stdout.buffer


def send(value):
    out.write(json.dumps(value).encode() + b"\n")
    out.flush()


def big_line(size, byte=b"x"):
    chunk = byte * (1 << 20)
    left = size
    while left > 0:
        n = min(left, len(chunk))
        out.write(chunk[:n])
        left -= n
    out.write(b"\n")
    out.flush()


def nested(levels):
    text = "1"
    for i in range(levels):
        text = "[" + text + "]" if i % 2 else '{"k":' + text + "}"
    return text


def on_user_message(script):
    if script == "huge-text-then-exit":
        big_line(200 << 20)
        sys.exit(3)
    if script == "overlong-line":
        big_line(300 << 20, b"{")
        send({"type": "result", "subtype": "success", "is_error": False, "total_cost_usd": 0.25})
    elif script == "huge-number":
        out.write(b'{"type":"result","subtype":"success","is_error":false,"total_cost_usd":1e400}\n')
        out.flush()
    elif script == "deep-permission":
        line = ('{"type":"control_request","request_id":"deep-1","request":{"subtype":"can_use_tool",'
                '"tool_name":"Bash","tool_use_id":"toolu_deep","input":' + nested(125) + "}}\n")
        out.write(line.encode())
        out.flush()
    elif script == "garbage-then-kill":
        out.write(b'{"type":"assistant","message":\n{"\xff\n[1,2\n')
        out.flush()
        os.kill(os.getpid(), signal.SIGKILL)


def main():
    script = os.environ.get("QC_SCRIPT", "")
    for raw in sys.stdin:
        try:
            message = json.loads(raw)
        except ValueError:
            continue
        if message.get("type") == "control_request":
            send({"type": "control_response",
                  "response": {"subtype": "success", "request_id": message.get("request_id"), "response": {}}})
        elif message.get("type") == "user":
            on_user_message(script)


main()
