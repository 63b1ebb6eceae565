#!/usr/bin/env python3
"""Writes a thread file of about a given size, made at test time and never kept: turns of a
message, a markdown reply and a tool whose result is a long file's text, then one last very long
reply (the one a reopened thread shows first). Written a piece at a time, so that the writer
itself holds little.

Usage: huge_thread.py <thread file> <project folder> <megabytes>"""
import json
import os
import sys

MB = 1 << 20


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"))


def record(thread_id, project):
    # Every field in the order the program writes them, so that the file reads as its own.
    return {
        "id": thread_id, "instance": "claude", "provider": "claude", "title": "A very long thread",
        "title_custom": False, "project": project, "cwd": project, "worktree": None,
        "pending_worktree": None, "pull_request": None, "branch": None, "resume_id": None,
        "model": None, "active_model": None, "permission_mode": "default", "reasoning": "default",
        "fast_mode": False, "total_cost": 0.0, "context_tokens": None, "context_window": None,
        "created": 1700000000000, "updated": 1700000000000, "last_message": 1700000000000,
        "settled": False, "pinned": False, "snoozed_until": None, "settled_at": None,
        "unread": False, "woke": False, "auto_settle": True, "archived": False,
        "limit_resets": None, "resume_at": None, "queue": [], "working": False, "items": [],
        "turn_changes": [],
    }


PARAGRAPH = "A paragraph of a reply that goes on and on, with **bold**, `code` and ünïcödé in it.\n\n"
SOURCE_LINE = 'fn line_{0}(x: u32) -> u32 {{ x.wrapping_mul({0}) ^ 0x5f3759df }} // "quoted" \\ tab\t\n'


def items(size):
    """The thread's items as their JSON texts, about `size` bytes of them in all. The long texts
    are written out once and repeated."""
    reply = compact(PARAGRAPH * ((256 << 10) // len(PARAGRAPH)))
    result = compact("".join(SOURCE_LINE.format(i) for i in range((768 << 10) // len(SOURCE_LINE))))
    last = max(size // 5, MB)
    turn = len(reply) + len(result)
    for n in range(max(1, (size - last) // turn)):
        at = 1700000000000 + n * 1000
        yield compact({"type": "user", "text": f"Turn {n}: read the next file", "attachments": [], "at": at})
        yield '{"type":"assistant","text":' + reply + "}"
        yield ('{"type":"tool","id":"toolu_%d","name":"Read","input":{"file_path":"/src/f%d.rs"},"result":%s,'
               '"state":"done","permission":null,"subagent_tool_count":0}' % (n, n, result))
        yield compact({"type": "turn_end", "duration_ms": 1200, "cost": 0.01, "at": at + 900})
    yield compact({"type": "user", "text": "And now the whole story", "attachments": [], "at": 1700000900000})
    yield compact({"type": "assistant", "text": PARAGRAPH * (last // len(PARAGRAPH)) + "The end of the story."})
    yield compact({"type": "turn_end", "duration_ms": 9000, "cost": 0.5, "at": 1700000909000})


def write_huge_thread(path, thread_id, project, size):
    head = compact(record(thread_id, project))
    before, after = head.split('"items":[]', 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(before + '"items":[')
        for i, item in enumerate(items(size)):
            if i:
                f.write(",")
            f.write(item)
        f.write("]" + after)
    return os.path.getsize(path)


if __name__ == "__main__":
    out, project, megabytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    print(write_huge_thread(out, "t-huge", project, megabytes * MB))
