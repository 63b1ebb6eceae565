#!/usr/bin/env python3
"""The reference for the stream benchmark: each frame message of a file (one per line) through
json.loads, base64 and a Pillow decode to RGBA, as many passes as asked; prints the processor
milliseconds per frame of the best pass.

Usage: python_frames.py <frames.jsonl> <passes>"""
import base64
import io
import json
import sys
import time

from PIL import Image


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line]
    best = None
    for _ in range(int(sys.argv[2])):
        start = time.process_time()
        for line in lines:
            message = json.loads(line)
            picture = Image.open(io.BytesIO(base64.b64decode(message["data"], validate=True)))
            picture.convert("RGBA").load()
        spent = (time.process_time() - start) * 1000 / len(lines)
        best = spent if best is None else min(best, spent)
    print(f"{best:.4f}")


if __name__ == "__main__":
    main()
