"""The outside reference for the workspace's start-up: Python reading every thread file of a
folder with json.loads. Prints the best wall time of three passes in milliseconds, the peak
resident memory of this process over the files' size, and the best CPU time of the passes in
milliseconds.

python_startup.py FOLDER
"""
import json
import os
import resource
import sys
import time

folder = sys.argv[1]
names = [n for n in os.listdir(folder) if n.endswith(".json")]
size = sum(os.path.getsize(os.path.join(folder, n)) for n in names)
base = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
best = None
best_cpu = None
for _ in range(3):
    start = time.perf_counter()
    cpu_start = time.process_time()
    records = []
    for name in names:
        with open(os.path.join(folder, name), "rb") as f:
            records.append(json.loads(f.read()))
    elapsed = time.perf_counter() - start
    cpu = time.process_time() - cpu_start
    best = elapsed if best is None or elapsed < best else best
    best_cpu = cpu if best_cpu is None or cpu < best_cpu else best_cpu
    del records
peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024 - base
print(f"{best * 1000:.1f} {peak / size:.2f} {best_cpu * 1000:.1f}")
