#!/usr/bin/env python3
"""A local stand-in for a model provider, for tests that run the real agent programs.

Speaks enough of the Anthropic Messages API (plain and streamed as server-sent events) for the
agents to finish a turn. Listens on 127.0.0.1 with a port chosen by the system and prints
"PORT <n>" on its first line. It is also the agents' HTTP(S) proxy, so a request meant for any
other host arrives here and is refused and logged rather than leaving the machine.

Each request is logged as one JSON line to the file given as the first argument. Requests to
"/mcp" are logged with their Authorization header and answered 404.
"""
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

REPLY = "Hello from the stub."
log_lock = threading.Lock()
log_path = sys.argv[1] if len(sys.argv) > 1 else None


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


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_json(self, status, value):
        data = json.dumps(value).encode()
        self.send_response(status)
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
        log({"path": path, "model": model, "stream": bool(body.get("stream")), "user": last_user_text(body),
             "api_key": self.headers.get("x-api-key") is not None})
        message = {"id": "msg_stub", "type": "message", "role": "assistant", "model": model, "content": [],
                   "stop_reason": None, "stop_sequence": None,
                   "usage": {"input_tokens": 10, "output_tokens": 1, "cache_creation_input_tokens": 0,
                             "cache_read_input_tokens": 0}}
        if not body.get("stream"):
            message["content"] = [{"type": "text", "text": REPLY}]
            message["stop_reason"] = "end_turn"
            message["usage"]["output_tokens"] = 5
            self.send_json(200, message)
            return
        events = [
            ("message_start", {"type": "message_start", "message": message}),
            ("content_block_start", {"type": "content_block_start", "index": 0, "content_block": {"type": "text", "text": ""}}),
            ("ping", {"type": "ping"}),
            ("content_block_delta", {"type": "content_block_delta", "index": 0, "delta": {"type": "text_delta", "text": REPLY}}),
            ("content_block_stop", {"type": "content_block_stop", "index": 0}),
            ("message_delta", {"type": "message_delta", "delta": {"stop_reason": "end_turn", "stop_sequence": None},
                               "usage": {"output_tokens": 5}}),
            ("message_stop", {"type": "message_stop"}),
        ]
        payload = "".join(f"event: {name}\ndata: {json.dumps(data)}\n\n" for name, data in events).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/event-stream")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)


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
