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


def stream(event):
    send({"type": "stream_event", "event": event})


def streamed_reply(pieces):
    """One text reply streamed as the deltas `pieces` yields, then the turn's end."""
    stream({"type": "message_start", "message": {"id": "msg_scripted", "role": "assistant"}})
    stream({"type": "content_block_start", "index": 0, "content_block": {"type": "text", "text": ""}})
    for line in pieces:
        out.write(line)
    out.write(delta_line(" The end of the reply."))
    out.flush()
    stream({"type": "content_block_stop", "index": 0})
    stream({"type": "message_stop"})
    send({"type": "result", "subtype": "success", "is_error": False, "total_cost_usd": 0.01})


def delta_line(text):
    return json.dumps({"type": "stream_event", "event": {
        "type": "content_block_delta", "index": 0,
        "delta": {"type": "text_delta", "text": text}}}).encode() + b"\n"


def on_user_message(script):
    if script == "delta-flood":
        # Three million small deltas of one reply, as fast as the pipe takes them.
        line = delta_line("word ")
        streamed_reply(line for _ in range(int(os.environ.get("QC_DELTAS", "3000000"))))
        return
    if script == "huge-reply":
        # About QC_REPLY_MB megabytes of markdown paragraphs, in deltas of 64 KiB.
        paragraph = "A paragraph of a reply that goes on and on, with **bold** and `code` in it.\n\n"
        piece = delta_line(paragraph * ((64 << 10) // len(paragraph)))
        count = (int(os.environ.get("QC_REPLY_MB", "200")) << 20) // (64 << 10)
        streamed_reply(piece for _ in range(count))
        return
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


def note_received(kind):
    # The test reads this to tell a message that never left the window from one the case ate.
    path = os.environ.get("QC_AGENT_LOG")
    if path:
        with open(path, "a") as f:
            f.write(kind + "\n")


def main():
    script = os.environ.get("QC_SCRIPT", "")
    for raw in sys.stdin:
        try:
            message = json.loads(raw)
        except ValueError:
            continue
        note_received(str(message.get("type")))
        if message.get("type") == "control_request":
            send({"type": "control_response",
                  "response": {"subtype": "success", "request_id": message.get("request_id"), "response": {}}})
        elif message.get("type") == "user":
            # A later message ("ping") gets a plain answer: the program is still there.
            if "ping" in raw:
                streamed_reply([delta_line("pong")])
            else:
                on_user_message(script)


main()
