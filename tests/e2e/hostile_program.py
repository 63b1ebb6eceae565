#!/usr/bin/env python3
"""The real program with an agent gone wrong (tests/support/scripted_agent.py), under Xvfb.

Usage: hostile_program.py <quorline-code> <screenshot folder>
For each case the program starts on a fresh data folder and repository with the scripted agent as
its Claude Rido instance; a typed message sets the agent off. The program must stay up, keep its
memory within the case's bound (VmHWM from /proc, above what it held before the message), answer a
later message, save on SIGTERM, and start again with every thread file readable and no thread
skipped. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import journey_args, make_work  # noqa: E402

MB = 1 << 20
HERE = os.path.dirname(os.path.abspath(__file__))
AGENT = os.path.join(HERE, "..", "support", "scripted_agent.py")

# (script, extra environment, bytes the agent sends, bound above the start as a multiple of them,
#  whether a later message is answered, text the saved thread holds)
CASES = [
    ("huge-text-then-exit", {}, 200 * MB, 3, True, "exited with status 3"),
    ("deep-permission", {}, 1 * MB, 0, False, "toolu_deep"),
    ("delta-flood", {"QC_DELTAS": "3000000"}, 3000000 * 95, 1, True, "The end of the reply."),
    ("huge-reply", {"QC_REPLY_MB": "200"}, 200 * MB, 6, True, "The end of the reply."),
]
# Room for what any start takes on top (fonts, the scene, caches) whatever the case.
SLACK = 300 * MB


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0


def thread_files(threads):
    return [os.path.join(threads, n) for n in os.listdir(threads)] if os.path.isdir(threads) else []


def saved_text(threads):
    out = ""
    for path in thread_files(threads):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                out += f.read()
        except OSError:
            pass
    return out


def run_case(program, display, shots, case):
    script, extra, size, factor, answers, proof = case
    work, home, config, data, repo = make_work(f"qc-hostile-{script}-")
    try:
        os.makedirs(os.path.join(config, "quorline-code"))
        # The scripted agent is the `claude` on the path; it reads its case from the environment
        # the program hands on.
        bin_dir = os.path.join(work, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.path.abspath(AGENT), os.path.join(bin_dir, "claude"))
        with open(os.path.join(config, "quorline-code", "settings.json"), "w") as f:
            json.dump({"update_checks": False}, f)
        threads = os.path.join(data, "quorline-code", "threads")
        received = os.path.join(work, "agent-received.txt")
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "QT_QPA_PLATFORM": "xcb",
               "PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""), "QC_SCRIPT": script,
               "QC_AGENT_LOG": received, **extra}
        env.pop("WAYLAND_DISPLAY", None)
        # No session bus: the program joins no accessibility bus that a later test's display
        # could meet again.
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)

        def start():
            proc = x.Program([program, repo], env)
            window = x.wait_for(lambda: x.xdotool(display, "search", "--onlyvisible", "--pid", str(proc.pid)),
                                timeout=60, what="the main window").split()[0]
            # No window manager here: the program focuses its own window once it is active.
            x.xdotool(display, "windowfocus", "--sync", window)
            x.wait_for(lambda: x.xdotool(display, "getwindowfocus") == window, timeout=60,
                       what="the main window's focus")
            time.sleep(2.0)  # the first frames; the composer has the keys
            return proc

        def users_received():
            try:
                with open(received) as f:
                    return f.read().split().count("user")
            except OSError:
                return 0

        def send(text):
            """Types a message and waits until the agent has it. On a loaded machine the keys can
            come before the composer is ready; then the composer's text is typed again."""
            want = users_received() + 1
            for attempt in range(3):
                x.xdotool(display, "key", "ctrl+a")
                x.xdotool(display, "type", "--delay", "20", text)
                x.xdotool(display, "key", "Return")
                try:
                    x.wait_for(lambda: users_received() >= want, timeout=30, step=0.5,
                               what=f"{script}: the agent receiving {text!r}")
                    return
                except TimeoutError:
                    x.screenshot(display, os.path.join(shots, f"hostile-{script}-unsent-{attempt}.png"))
            raise AssertionError(f"{script}: {text!r} never reached the agent")

        def alive(proc, what):
            if proc.poll() is not None:
                print(proc.output()[-4000:])
                raise AssertionError(f"{script}: the program ended ({proc.returncode}) {what}")

        app = start()
        before = status_kb(app.pid, "VmRSS")
        started = time.time()
        send("go")
        # The case has played out once the saved thread shows it.
        time.sleep(1.0)
        x.screenshot(display, os.path.join(shots, f"hostile-{script}-sent.png"))
        try:
            x.wait_for(lambda: alive(app, "during the case") or proof in saved_text(threads),
                       timeout=float(os.environ.get("QC_CASE_TIMEOUT", "240")),
                       step=1.0, what=f"{script}: the saved thread showing {proof!r}")
        except TimeoutError:
            x.screenshot(display, os.path.join(shots, f"hostile-{script}-timeout.png"))
            print(app.output()[-4000:])
            raise
        took = time.time() - started
        alive(app, "after the case")
        if answers:
            send("ping")
            x.wait_for(lambda: alive(app, "after ping") or "pong" in saved_text(threads), timeout=120, step=1.0,
                       what=f"{script}: the answer to a later message")
        x.screenshot(display, os.path.join(shots, f"hostile-{script}.png"))
        peak = status_kb(app.pid, "VmHWM")
        bound = before + factor * size + SLACK
        print(f"{script}: {took:.1f} s, start {before / MB:.0f} MiB, peak {peak / MB:.0f} MiB, "
              f"input {size / MB:.0f} MiB, bound {bound / MB:.0f} MiB")
        if peak > bound:
            raise AssertionError(f"{script}: peak memory {peak / MB:.0f} MiB passes {bound / MB:.0f} MiB")
        # A logout or kill saves like a quit.
        app.proc.send_signal(signal.SIGTERM)
        code = app.wait(120)
        if code != 0:
            print(app.output()[-4000:])
            raise AssertionError(f"{script}: SIGTERM ended the program with {code}")
        app.check_qml_warnings()

        # Started again, it reads every thread it wrote.
        files = thread_files(threads)
        if not files:
            raise AssertionError(f"{script}: no thread file saved")
        for path in files:
            with open(path, encoding="utf-8") as f:
                json.load(f)
        again = start()
        time.sleep(3.0)
        alive(again, "after a restart")
        # Opening the thread again costs no more than streaming it did.
        reopened = status_kb(again.pid, "VmHWM")
        print(f"{script}: restarted at peak {reopened / MB:.0f} MiB")
        if reopened > bound:
            raise AssertionError(f"{script}: the restart's memory {reopened / MB:.0f} MiB passes {bound / MB:.0f} MiB")
        skipped = [line for line in again.lines if "skipping" in line]
        again.proc.send_signal(signal.SIGTERM)
        again.wait(120)
        if skipped:
            raise AssertionError(f"{script}: a thread was skipped at the start:\n" + "\n".join(skipped))
        again.check_qml_warnings()
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = journey_args(__doc__)
    if isinstance(args, int):
        return args
    program, shots = args
    only = sys.argv[3:]
    display = x.Display()
    try:
        for case in CASES:
            if not only or case[0] in only:
                run_case(program, display, shots, case)
    finally:
        display.close()
    print("hostile program: every case held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
