"""The outside reference for one settings click: Python reading settings.json's text with
json.loads and writing it back with json.dumps (indented, as the program writes it). Prints the
best time of one load plus one dump in microseconds.

python_settings_roundtrip.py FILE
"""
import json
import sys
import time

with open(sys.argv[1], "rb") as f:
    text = f.read().decode("utf-8")
best = None
for _ in range(20):
    rounds = 200
    start = time.perf_counter()
    for _ in range(rounds):
        json.dumps(json.loads(text), ensure_ascii=False, indent=2)
    elapsed = (time.perf_counter() - start) / rounds
    best = elapsed if best is None or elapsed < best else best
print(f"{best * 1e6:.2f}")
