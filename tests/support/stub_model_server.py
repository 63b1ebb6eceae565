#!/usr/bin/env python3
"""A local stand-in for a model provider, for tests that run the real agent programs.

Speaks enough of the Anthropic Messages API (plain and streamed as server-sent events) for the
agents to finish a turn. Listens on 127.0.0.1 with a port chosen by the system and prints
"PORT <n>" on its first line. It is also the agents' HTTP(S) proxy, so a request meant for any
other host arrives here and is refused and logged rather than leaving the machine.

Each request is logged as one JSON line to the file given as the first argument. Requests to
"/mcp" are logged with their Authorization header and answered 404.

An optional second argument names a script (JSON) that decides the replies:

    {"rules": [{"marker": "use the tool", "steps": [STEP, STEP, ...]}, ...], "default": STEP}

The rule whose marker occurs in the latest user message holding any rule's marker applies (the
agents add texts of their own to later user messages); its step is chosen by how many assistant
messages followed that message (or, when more, how many of the rule's tool calls the request
answers), the last step repeating. Without a matching rule the default step applies (else the plain reply). A
STEP is an object with any of:
    "text": the reply text; "chunks": how many deltas it is streamed in (default 1);
    "thinking": a thinking block before the text;
    "tool_use": [{"name": ..., "input": {...}}, ...] tool calls after the text (stop reason
        "tool_use"); "id" may be given, else one is made;
    "error": {"status": 529, "type": "overloaded_error", "message": "..."}: an error answer;
    "delay_ms": a pause before each streamed delta (to interrupt a reply mid-stream);
    "until": a file whose existence ends the pauses: the rest of the reply goes at once (a test
        holds a reply open for as long as it needs, and no longer);
    "usage": {"input": 10, "output": 5, "cache_write": 0, "cache_read": 0}: the token counts the
        reply reports (the script's top-level "usage" applies to every reply without its own).
Each reply has a message id and a "request-id" header of its own ("msg_stub_<n>", "req_stub_<n>").
The log line of each request also holds the names of the tools offered ("tools"), the tool
results the request carried ("tool_results": id, text, is_error) and how many messages of the
conversation it sent ("messages", which shows whether an agent resumed an earlier one) and the
texts of all its user messages ("user_texts", which show what an agent kept of an interrupted turn),
and, for a reply, what it answered ("reply": message id, request id and the usage it reported).
"""
import itertools
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

REPLY = "Hello from the stub."
log_lock = threading.Lock()
log_path = sys.argv[1] if len(sys.argv) > 1 else None
script = {}
if len(sys.argv) > 2:
    with open(sys.argv[2], encoding="utf-8") as f:
        script = json.load(f)
tool_ids = itertools.count(1)
reply_ids = itertools.count(1)
DEFAULT_USAGE = {"input": 10, "output": 5, "cache_write": 0, "cache_read": 0}
issued = {}  # tool call id -> the marker of the rule that made it


def log(entry):
    if not log_path:
        return
    with log_lock, open(log_path, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def last_user_text(body):
    for message in reversed(body.get("messages", [])):
        if message.get("role") != "user":
            continue
        content = message.get("content")
        if isinstance(content, str):
            return content
        texts = [b.get("text", "") for b in content or [] if isinstance(b, dict) and b.get("type") == "text"]
        return "\n".join(texts)
    return ""


def content_text(content):
    if isinstance(content, str):
        return content
    parts = []
    for block in content or []:
        if isinstance(block, dict) and block.get("type") == "text":
            parts.append(block.get("text", ""))
    return "\n".join(parts)


def tool_results(body):
    messages = body.get("messages", [])
    if not messages or messages[-1].get("role") != "user" or isinstance(messages[-1].get("content"), str):
        return []
    out = []
    for block in messages[-1].get("content") or []:
        if isinstance(block, dict) and block.get("type") == "tool_result":
            inner = block.get("content")
            out.append({"id": block.get("tool_use_id"), "text": content_text(inner),
                        "is_error": bool(block.get("is_error"))})
    return out


def answered_calls(body, marker):
    """How many tool calls made for the rule's marker the request answers: Claude Rido reorders
    a conversation (results and the next prompt end up after its tool calls), so the assistant
    messages after the marker do not always tell how far the rule has got."""
    ids = {i for i, m in issued.items() if m == marker}
    return sum(1 for r in tool_results_anywhere(body) if r in ids)


def tool_results_anywhere(body):
    for message in body.get("messages", []):
        if message.get("role") != "user" or isinstance(message.get("content"), str):
            continue
        for block in message.get("content") or []:
            if isinstance(block, dict) and block.get("type") == "tool_result":
                yield block.get("tool_use_id")


def choose_step(body):
    """The script's step for this request (None for the plain reply) and the marker of its rule."""
    messages = body.get("messages", [])
    rules = script.get("rules", [])
    for at in range(len(messages) - 1, -1, -1):
        message = messages[at]
        if message.get("role") != "user":
            continue
        text = content_text(message.get("content"))
        # Claude Rido may merge several prompts into one message: the latest marker decides.
        found = [(text.rfind(r.get("marker", "")), i) for i, r in enumerate(rules)
                 if text and r.get("marker", "") in text]
        if not found:
            continue
        rule = rules[max(found)[1]]
        steps = rule.get("steps") or [{}]
        replies = sum(1 for m in messages[at + 1:] if m.get("role") == "assistant")
        replies = max(replies, answered_calls(body, rule.get("marker", "")))
        return steps[min(replies, len(steps) - 1)], rule.get("marker", "")
    return script.get("default"), None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_json(self, status, value, headers=None):
        data = json.dumps(value).encode()
        self.send_response(status)
        for name, header in (headers or {}).items():
            self.send_header(name, header)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def refuse(self):
        log({"unexpected": self.command, "path": self.path, "host": self.headers.get("Host")})
        self.send_json(403 if self.command == "CONNECT" else 404, {"type": "error", "error": {"type": "not_found_error", "message": "stub"}})

    def do_CONNECT(self):
        self.refuse()
        self.close_connection = True

    def mcp(self):
        # The workbench's MCP address points here in the tests: note how the agent called it.
        log({"mcp": self.command, "authorization": self.headers.get("Authorization")})
        self.send_json(404, {"error": "no MCP server in the stub"})

    def do_GET(self):
        if self.path.split("?", 1)[0] == "/mcp":
            self.mcp()
            return
        self.refuse()

    def do_HEAD(self):
        self.refuse()

    def do_POST(self):
        # The keys the agents sent, one a line beside the log ("<log>.keys"): tests check which
        # secret an instance's program really received.
        received_key = self.headers.get("x-api-key")
        if log_path and received_key is not None:
            with log_lock, open(log_path + ".keys", "a", encoding="utf-8") as f:
                f.write(received_key + "\n")
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length else b""
        path = self.path.split("?", 1)[0]
        if path == "/mcp":
            self.mcp()
            return
        if self.path.startswith("http://") or self.path.startswith("https://"):
            self.refuse()
            return
        if path.endswith("/v1/messages/count_tokens"):
            self.send_json(200, {"input_tokens": 10})
            return
        if not path.endswith("/v1/messages"):
            self.refuse()
            return
        try:
            body = json.loads(raw or b"{}")
        except ValueError:
            self.send_json(400, {"type": "error", "error": {"type": "invalid_request_error", "message": "bad json"}})
            return
        model = body.get("model", "stub-model")
        step, marker = choose_step(body)
        step = step or {}
        entry = {"path": path, "model": model, "stream": bool(body.get("stream")), "user": last_user_text(body),
                 "api_key": self.headers.get("x-api-key") is not None,
                 "tools": [t.get("name") for t in body.get("tools") or [] if isinstance(t, dict)],
                 "tool_results": tool_results(body), "messages": len(body.get("messages", [])),
                 "roles": [m.get("role") for m in body.get("messages", [])],
                 "user_texts": [content_text(m.get("content")) for m in body.get("messages", []) if m.get("role") == "user"]}
        if "error" in step:
            log(entry)
            error = step["error"]
            self.send_json(int(error.get("status", 500)),
                           {"type": "error", "error": {"type": error.get("type", "api_error"),
                                                       "message": error.get("message", "stub error")}})
            return
        number = next(reply_ids)
        usage = dict(DEFAULT_USAGE)
        usage.update(script.get("usage", {}))
        usage.update(step.get("usage", {}))
        entry["reply"] = {"message_id": f"msg_stub_{number}", "request_id": f"req_stub_{number}", "usage": usage}
        log(entry)
        text = step.get("text", REPLY if "tool_use" not in step else "")
        calls = []
        for call in step.get("tool_use") or []:
            calls.append({"type": "tool_use", "id": call.get("id") or f"toolu_stub_{next(tool_ids)}",
                          "name": call["name"], "input": call.get("input", {})})
            issued[calls[-1]["id"]] = marker
        stop_reason = "tool_use" if calls else "end_turn"
        message = {"id": entry["reply"]["message_id"], "type": "message", "role": "assistant", "model": model,
                   "content": [], "stop_reason": None, "stop_sequence": None,
                   "usage": {"input_tokens": usage["input"], "output_tokens": 1,
                             "cache_creation_input_tokens": usage["cache_write"],
                             "cache_read_input_tokens": usage["cache_read"]}}
        blocks = []
        if step.get("thinking"):
            blocks.append({"type": "thinking", "thinking": step["thinking"], "signature": "stub"})
        if text:
            blocks.append({"type": "text", "text": text})
        blocks.extend(calls)
        if not body.get("stream"):
            message["content"] = blocks
            message["stop_reason"] = stop_reason
            message["usage"]["output_tokens"] = usage["output"]
            self.send_json(200, message, {"request-id": entry["reply"]["request_id"]})
            return
        self.send_response(200)
        self.send_header("request-id", entry["reply"]["request_id"])
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        delay = step.get("delay_ms", 0) / 1000.0
        until = step.get("until")

        def pause():
            end = time.monotonic() + delay
            while not (until and os.path.exists(until)):
                left = end - time.monotonic()
                if left <= 0:
                    return
                time.sleep(min(left, 0.05) if until else left)

        def send(name, data):
            self.wfile.write(f"event: {name}\ndata: {json.dumps(data)}\n\n".encode())
            self.wfile.flush()

        try:
            send("message_start", {"type": "message_start", "message": message})
            send("ping", {"type": "ping"})
            for index, block in enumerate(blocks):
                if block["type"] == "thinking":
                    send("content_block_start", {"type": "content_block_start", "index": index,
                                                 "content_block": {"type": "thinking", "thinking": ""}})
                    send("content_block_delta", {"type": "content_block_delta", "index": index,
                                                 "delta": {"type": "thinking_delta", "thinking": block["thinking"]}})
                    send("content_block_delta", {"type": "content_block_delta", "index": index,
                                                 "delta": {"type": "signature_delta", "signature": "stub"}})
                elif block["type"] == "text":
                    send("content_block_start", {"type": "content_block_start", "index": index,
                                                 "content_block": {"type": "text", "text": ""}})
                    chunks = max(1, int(step.get("chunks", 1)))
                    size = max(1, -(-len(block["text"]) // chunks))
                    for at in range(0, len(block["text"]), size):
                        if delay:
                            pause()
                        send("content_block_delta", {"type": "content_block_delta", "index": index,
                                                     "delta": {"type": "text_delta", "text": block["text"][at:at + size]}})
                else:
                    send("content_block_start", {"type": "content_block_start", "index": index,
                                                 "content_block": {"type": "tool_use", "id": block["id"],
                                                                   "name": block["name"], "input": {}}})
                    send("content_block_delta", {"type": "content_block_delta", "index": index,
                                                 "delta": {"type": "input_json_delta",
                                                           "partial_json": json.dumps(block["input"])}})
                send("content_block_stop", {"type": "content_block_stop", "index": index})
            send("message_delta", {"type": "message_delta", "delta": {"stop_reason": stop_reason, "stop_sequence": None},
                                   "usage": {"output_tokens": usage["output"]}})
            send("message_stop", {"type": "message_stop"})
        except (BrokenPipeError, ConnectionResetError):
            pass  # the agent hung up mid-reply (an interrupt)


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(f"PORT {server.server_address[1]}", flush=True)
    # Ends with its parent: standard input closes when the test goes.
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        sys.stdin.read()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
