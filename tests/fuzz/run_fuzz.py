#!/usr/bin/env python3
"""Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
and runs each for a while on a seed corpus made from the tests' fixtures and the inputs that once
broke the program (seeds/ beside this script).

run_fuzz.py BUILD_DIR [--seconds N] [--jobs J] [--only NAME]

The readers' modules are compiled into one translation unit each (the modules are unity-safe),
so a cold build takes about a minute. Exit status 77 (skipped) when clang or its fuzzer runtime
is missing, 1 when a target finds a fault (the crashing input is kept in BUILD_DIR/fuzz/findings).
"""
import argparse
import concurrent.futures
import glob
import hashlib
import os
import shutil
import subprocess
import sys

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Each target: its source, the sources it needs beyond the common modules, their packages, and
# the longest input it is given.
TARGETS = {
    "strict_read": ("tests/fuzz/targets/strict_read.cpp", [], []),
    "fast_read": ("tests/fuzz/targets/fast_read.cpp", [], []),
    "record_read": ("tests/fuzz/targets/record_read.cpp", [], []),
    "agent_line": ("tests/fuzz/targets/agent_line.cpp", [], []),
    "terminal_core": ("tests/fuzz/targets/terminal_core.cpp",
                      ["src/terminal/" + f for f in ("terminal_core.cpp", "scrollback.cpp", "sequence_scanner.cpp",
                                                     "terminal_colors.cpp", "vterm_guard.cpp")],
                      ["Qt6Core", "vterm"], 4096),  # each resize reflows the scrollback: short inputs
    "usage_readers": ("tests/fuzz/targets/usage_readers.cpp",
                      ["src/usage/" + f for f in ("claude_logs.cpp", "pi_logs.cpp", "hub_usage.cpp", "codex_limits.cpp",
                                                  "log_lines.cpp", "prices.cpp")]
                      + ["src/clock/" + f for f in ("date_time.cpp",)]
                      + ["src/catalog/plan_limits.cpp"],
                      ["Qt6Core"]),
    "browser_stream": ("tests/fuzz/targets/browser_stream.cpp",
                       ["src/browser/" + f for f in ("stream_message.cpp", "frame_decode.cpp", "browser_stream.cpp")]
                       + ["src/stream/jpeg_decoder.cpp"],
                       ["Qt6Core", "Qt6Gui", "libturbojpeg"]),
    "settings_state": ("tests/fuzz/targets/settings_state.cpp", [], []),
    "hub_replies": ("tests/fuzz/targets/hub_replies.cpp",
                    ["src/device/mod/device_records.cpp", "src/device/mod/hub/hub_replies.cpp"], []),
    "remote_link": ("tests/fuzz/targets/remote_link.cpp", [], []),
    "device_proxy": ("tests/fuzz/targets/device_proxy.cpp", ["src/remote/device_proxy/proxy_head.cpp"], []),
    "device_stream": ("tests/fuzz/targets/device_stream.cpp",
                      ["src/device/stream/" + f for f in ("frame_header.cpp", "h264_decoder.cpp", "h264_slices.cpp", "mjpeg_cutter.cpp")]
                      + ["src/stream/" + f for f in ("frame.cpp", "pixel_pool.cpp", "jpeg_decoder.cpp", "rotate.cpp")],
                      ["Qt6Core", "Qt6Gui", "libturbojpeg", "openh264"], 1 << 20),
}
# Libraries a target links that have no pkg-config file.
EXTRA_LIBS = {"device_stream": ["-lyuv"]}
MODULES = ["text", "json", "core", "store", "records", "remote/protocol"]
EXTRA_SOURCES = ["src/agents/core/agent_event.cpp"]
FLAGS = ["-std=c++20", "-O1", "-g1", "-fno-omit-frame-pointer", "-fPIC", "-ffunction-sections", "-fdata-sections",
         "-I" + os.path.join(SOURCE, "src")]
SANITIZERS = "address,undefined"
SKIP = 77


def pkg_flags(*args, packages=("simdjson",)):
    return subprocess.run(["pkg-config", *args, *packages], check=True, capture_output=True, text=True).stdout.split()


def compile_unit(clang, sources, out, cflags):
    text = "".join('#include "%s"\n' % s for s in sources)
    stamp = hashlib.sha256((text + " ".join(cflags)).encode())
    for s in sources:
        stamp.update(str(os.stat(s).st_mtime_ns).encode())
    for h in glob.glob(os.path.join(SOURCE, "src", "**", "*.h"), recursive=True):
        stamp.update(str(os.stat(h).st_mtime_ns).encode())
    digest = stamp.hexdigest()
    if os.path.exists(out) and os.path.exists(out + ".stamp") and open(out + ".stamp").read() == digest:
        return out
    unit = out[:-2] + ".cpp"
    with open(unit, "w") as f:
        f.write(text)
    subprocess.run([clang, *cflags, "-c", unit, "-o", out], check=True)
    with open(out + ".stamp", "w") as f:
        f.write(digest)
    return out


def seeds(corpus):
    os.makedirs(corpus, exist_ok=True)
    found = []
    for pattern in ("tests/records/fixtures/**/*.json", "tests/**/fixtures/**/*.jsonl", "tests/**/golden/**/*.json",
                    "tests/session/fixtures/**/*", "tests/fuzz/seeds/**/*"):
        found += glob.glob(os.path.join(SOURCE, pattern), recursive=True)
    for path in sorted(set(found)):
        if not os.path.isfile(path) or os.path.getsize(path) > 1 << 20:
            continue
        data = open(path, "rb").read()
        # Line-based fixtures give one seed per line as well: the agent line path reads lines.
        pieces = [data] + (data.split(b"\n")[:200] if path.endswith(".jsonl") else [])
        for piece in pieces:
            if piece:
                with open(os.path.join(corpus, hashlib.sha1(piece).hexdigest()), "wb") as f:
                    f.write(piece)
    return corpus


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seconds", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=3)
    parser.add_argument("--only")
    args = parser.parse_args()

    clang = shutil.which("clang++") or shutil.which("clang++-14")
    if not clang:
        print("skipped: clang++ is not installed")
        return SKIP
    probe = subprocess.run([clang, "-fsanitize=fuzzer", "-x", "c++", "-", "-o", os.devnull],
                           input="extern \"C\" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }",
                           text=True, capture_output=True)
    if probe.returncode != 0:
        print("skipped: clang has no fuzzer runtime (libclang-rt-14-dev)")
        return SKIP

    out = os.path.join(os.path.abspath(args.build), "fuzz")
    objects_dir = os.path.join(out, "obj")
    os.makedirs(objects_dir, exist_ok=True)
    names = [args.only] if args.only else list(TARGETS)
    packages = sorted({p for n in names for p in TARGETS[n][2]})
    cflags = (FLAGS + pkg_flags("--cflags", packages=["simdjson", *packages])
              + ["-fsanitize=fuzzer-no-link," + SANITIZERS, "-fno-sanitize-recover=all"])
    units = []
    for module in MODULES:
        sources = sorted(glob.glob(os.path.join(SOURCE, "src", module, "*.cpp")))
        units.append((sources, os.path.join(objects_dir, module.replace("/", "_") + ".o")))
    for extra in EXTRA_SOURCES:
        units.append(([os.path.join(SOURCE, extra)], os.path.join(objects_dir, os.path.basename(extra)[:-4] + ".o")))
    library_count = len(units)
    extras = sorted({f for n in names for f in TARGETS[n][1]})
    for extra in extras:
        units.append(([os.path.join(SOURCE, extra)], os.path.join(objects_dir, extra.replace("/", "_")[:-4] + ".o")))
    for name in names:
        units.append(([os.path.join(SOURCE, TARGETS[name][0])], os.path.join(objects_dir, "target_" + name + ".o")))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        objects = list(pool.map(lambda u: compile_unit(clang, u[0], u[1], cflags), units))
    library = objects[:library_count]
    extra_objects = dict(zip(extras, objects[library_count:library_count + len(extras)]))

    corpus_seed = seeds(os.path.join(out, "seeds"))
    failed = []
    for name in names:
        binary = os.path.join(out, name)
        own = [extra_objects[f] for f in TARGETS[name][1]]
        # Only what the target reaches is linked (sections no call leads to are dropped).
        subprocess.run([clang, "-fsanitize=fuzzer," + SANITIZERS, "-fuse-ld=lld", "-Wl,--gc-sections",
                        os.path.join(objects_dir, "target_" + name + ".o"), *own, *library,
                        *pkg_flags("--libs", packages=["simdjson", *TARGETS[name][2]]), *EXTRA_LIBS.get(name, []),
                        "-o", binary], check=True)
        corpus = os.path.join(out, "corpus", name)
        findings = os.path.join(out, "findings", name)
        os.makedirs(corpus, exist_ok=True)
        os.makedirs(findings, exist_ok=True)
        # An input that takes more than 10 s is a hang (the terminal's once looped for ever).
        max_len = TARGETS[name][3] if len(TARGETS[name]) > 3 else 65536
        run = subprocess.run([binary, corpus, corpus_seed, "-max_total_time=%d" % args.seconds, "-rss_limit_mb=4096",
                              "-max_len=%d" % max_len, "-timeout=10", "-artifact_prefix=" + findings + "/",
                              "-print_final_stats=1"],
                             capture_output=True, text=True)
        stats = [l for l in run.stderr.splitlines() if l.startswith("stat::number_of_executed_units")]
        print("%s: exit %d, %s" % (name, run.returncode, stats[0].split(":")[-1].strip() + " runs" if stats else "?"))
        if run.returncode != 0:
            print(run.stderr[-6000:])
            failed.append(name)
    if failed:
        print("faults found by: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
