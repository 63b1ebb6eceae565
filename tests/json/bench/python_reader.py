"""Python's json.loads over the same input as the benchmark: best rate of three passes in MB/s,
by processor time (the machine may be busy with other work).

python_reader.py lines FILE   each line read on its own (agent output)
python_reader.py whole FILE   the file as one value (a thread file)
"""
import json
import sys
import time

mode, path = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    data = f.read()
parts = [line for line in data.split(b"\n") if line] if mode == "lines" else [data]
best = None
for _ in range(3):
    start = time.process_time()
    for part in parts:
        json.loads(part)
    elapsed = time.process_time() - start
    best = elapsed if best is None or elapsed < best else best
print(f"{len(data) / best / 1e6:.1f}")
