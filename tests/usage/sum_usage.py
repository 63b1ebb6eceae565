#!/usr/bin/env python3
"""Sums the token usage in Claude Rido's and Pi's session logs the way the usage tracker reads
them, as an outside reference for its tests and its benchmark.

    sum_usage.py --since SECONDS [--claude NAME=FOLDER ...] [--pi NAME=FOLDER ...]

Walks "<FOLDER>/projects" (Claude) and "<FOLDER>/sessions" (Pi) for "*.jsonl" files changed at or
after SECONDS (since the epoch), keeps the lines that hold both "usage" and "assistant" in
double quotes, and sums each source's assistant messages at or after that time: Claude's once
per message id and request id (the line with more output tokens), Pi's all, with Pi's own cost.
Prints one JSON object: {"<NAME>": {"input", "output", "cache_write", "cache_read", "rows",
"sessions", "cost"}} with cost [input, output, cache_write, cache_read] or null.
"""
import argparse
import json
import os
import sys
from datetime import datetime


def timestamp(value):
    """Seconds since the epoch, or None."""
    if isinstance(value, bool):
        return None
    if isinstance(value, int):
        return value / 1000 if -2**63 <= value < 2**63 else None
    if isinstance(value, str):
        try:
            parsed = datetime.fromisoformat(value.replace("z", "Z").replace("Z", "+00:00"))
        except ValueError:
            return None
        return parsed.timestamp() if parsed.tzinfo else None
    return None


def session_files(root, since):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".jsonl") and not name.startswith(".") and os.stat(path).st_mtime >= since:
                yield path


def lines(path):
    with open(path, "rb") as f:
        for raw in f:
            if b'"usage"' not in raw or b'"assistant"' not in raw:
                continue
            try:
                yield json.loads(raw.decode("utf-8"))
            except (UnicodeDecodeError, ValueError):
                continue


def count(usage, key, strict):
    value = usage.get(key)
    if value is None:
        return 0
    if isinstance(value, int) and not isinstance(value, bool) and value >= 0:
        return value
    if strict:
        raise ValueError(key)
    return 0


def claude_rows(root, since):
    rows, keys = [], {}
    for path in session_files(os.path.join(root, "projects"), since):
        for line in lines(path):
            try:
                message = line.get("message")
                if not isinstance(line, dict) or line.get("type") != "assistant" or not isinstance(message, dict):
                    continue
                usage = message.get("usage")
                if not isinstance(usage, dict):
                    continue
                tokens = [count(usage, k, True) for k in
                          ("input_tokens", "output_tokens", "cache_creation_input_tokens", "cache_read_input_tokens")]
            except (ValueError, AttributeError):
                continue
            at = timestamp(line.get("timestamp"))
            model = message.get("model")
            if at is None or at < since or not isinstance(model, str) or not model or sum(tokens) == 0:
                continue
            row = {"tokens": tokens, "session": line.get("sessionId"), "cost": None}
            key = (message.get("id"), line.get("requestId"))
            if isinstance(key[0], str) and isinstance(key[1], str):
                if key in keys:
                    if rows[keys[key]]["tokens"][1] < tokens[1]:
                        rows[keys[key]] = row
                    continue
                keys[key] = len(rows)
            rows.append(row)
    return rows


def pi_cost(cost):
    number = lambda v: isinstance(v, (int, float)) and not isinstance(v, bool)
    if not isinstance(cost, dict) or not number(cost.get("total")):
        return None
    if number(cost.get("input")) and number(cost.get("output")):
        extra = [cost.get(k) if number(cost.get(k)) else 0 for k in ("cacheWrite", "cacheRead")]
        return [cost["input"], cost["output"]] + extra
    return [cost["total"], 0, 0, 0]


def pi_rows(root, since):
    rows = []
    for path in session_files(os.path.join(root, "sessions"), since):
        session = os.path.splitext(os.path.basename(path))[0]
        for line in lines(path):
            if not isinstance(line, dict):
                continue
            message = line.get("message")
            if line.get("type") != "message" or not isinstance(message, dict) or message.get("role") != "assistant":
                continue
            usage = message.get("usage")
            if not isinstance(usage, dict):
                continue
            tokens = [count(usage, k, False) for k in ("input", "output", "cacheWrite", "cacheRead")]
            if sum(tokens) == 0:
                continue
            at = timestamp(line.get("timestamp"))
            if at is None:
                at = timestamp(message.get("timestamp"))
            if at is None or at < since:
                continue
            rows.append({"tokens": tokens, "session": session, "cost": pi_cost(usage.get("cost"))})
    return rows


def total(rows):
    out = {"input": 0, "output": 0, "cache_write": 0, "cache_read": 0, "rows": len(rows), "cost": None}
    for row in rows:
        for name, value in zip(("input", "output", "cache_write", "cache_read"), row["tokens"]):
            out[name] += value
        if row["cost"] is not None:
            out["cost"] = [a + b for a, b in zip(out["cost"] or [0, 0, 0, 0], row["cost"])]
    out["sessions"] = len({row["session"] for row in rows if isinstance(row["session"], str)})
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--since", type=float, required=True)
    parser.add_argument("--claude", action="append", default=[])
    parser.add_argument("--pi", action="append", default=[])
    args = parser.parse_args()
    result = {}
    for kind, reader in (("claude", claude_rows), ("pi", pi_rows)):
        for source in getattr(args, kind):
            name, _, folder = source.partition("=")
            result[name] = total(reader(folder, args.since))
    json.dump(result, sys.stdout)
    print()


if __name__ == "__main__":
    main()
