"""The outside reference for a save tick: Python turning the given thread files into JSON text
with json.dumps and writing each atomically (a temporary file, then a rename). Prints the best
wall time of five passes in milliseconds.

python_save.py FILE...
"""
import json
import os
import sys
import time

records = []
for name in sys.argv[1:]:
    with open(name, "rb") as f:
        records.append((name, json.loads(f.read())))
best = None
for _ in range(5):
    start = time.perf_counter()
    for name, record in records:
        temp = name + ".py-tmp"
        with open(temp, "w") as f:
            f.write(json.dumps(record, ensure_ascii=False, indent=2))
            f.flush()
            os.fsync(f.fileno())
        os.rename(temp, name + ".py-copy")
    elapsed = time.perf_counter() - start
    best = elapsed if best is None or elapsed < best else best
for name, _ in records:
    os.unlink(name + ".py-copy")
print(f"{best * 1000:.2f}")
