#!/usr/bin/env python3
"""The real program with an agent gone wrong (tests/support/scripted_agent.py), under Xvfb.

For each case the program starts on a fresh data folder and repository with the scripted agent as
its Claude Rido instance; a typed message sets the agent off. The program must stay up, keep its
memory within the case's bound (VmHWM from /proc, above what it held before the message), answer a
later message, save on SIGTERM, and start again with every thread file readable and no thread
skipped. A last case opens a thread file of 1.5 GB made for it (tests/e2e/huge_thread.py; smaller on a
disk without room for it), within a bound of its size. Exits 77 (skipped) when a tool it needs is missing.
Usage: hostile_program.py <quorline-code> <screenshot folder> [case ...]"""
import json
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from huge_thread import write_huge_thread  # noqa: E402
from journey import journey_args, make_work  # noqa: E402

MB = 1 << 20
HERE = os.path.dirname(os.path.abspath(__file__))
AGENT = os.path.join(HERE, "..", "support", "scripted_agent.py")

# (script, extra environment, bytes the agent sends, bound above the start as a multiple of them,
#  whether a later message is answered, text the saved thread holds)
CASES = [
    ("huge-text-then-exit", {}, 200 * MB, 1.5, True, "exited with status 3"),
    ("deep-permission", {}, 1 * MB, 0, False, "toolu_deep"),
    ("delta-flood", {"QC_DELTAS": "3000000"}, 3000000 * 95, 0.75, True, "The end of the reply."),
    ("huge-reply", {"QC_REPLY_MB": "200"}, 200 * MB, 2, True, "The end of the reply."),
]
# Room for what any start takes on top (fonts, the scene, caches) whatever the case.
SLACK = 300 * MB
# A thread file this large, opened at the start; the bound is a multiple of its size (SLACK
# holds the start itself).
HUGE_THREAD_MB = 1536
HUGE_THREAD_FACTOR = 2.25
# A smaller disk runs the case with a smaller file, down to this; the rest of the run keeps the room.
HUGE_THREAD_MIN_MB = 256
HUGE_THREAD_ROOM = 1024 * MB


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


class Harness:
    """One case's program: a fresh data folder and repository, the scripted agent as its `claude`."""

    def __init__(self, program, display, shots, script, extra=None):
        self.program, self.display, self.shots, self.script = program, display, shots, script
        self.work, home, config, self.data, self.repo = make_work(f"qc-hostile-{script}-")
        os.makedirs(os.path.join(config, "quorline-code"))
        # The scripted agent is the `claude` on the path; it reads its case from the environment
        # the program hands on.
        bin_dir = os.path.join(self.work, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.path.abspath(AGENT), os.path.join(bin_dir, "claude"))
        with open(os.path.join(config, "quorline-code", "settings.json"), "w") as f:
            json.dump({"update_checks": False}, f)
        self.threads = os.path.join(self.data, "quorline-code", "threads")
        self.received = os.path.join(self.work, "agent-received.txt")
        self.env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": self.data,
                    "QT_QPA_PLATFORM": "xcb",
                    "PATH": bin_dir + os.pathsep + os.environ.get("PATH", ""), "QC_SCRIPT": script,
                    "QC_AGENT_LOG": self.received, **(extra or {})}
        self.env.pop("WAYLAND_DISPLAY", None)
        # No session bus: the program joins no accessibility bus that a later test's display
        # could meet again.
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)

    def close(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self, args):
        proc = x.Program([self.program, *args], self.env)
        try:
            window = x.main_window(self.display, proc, timeout=60, by_pid=True)
        except TimeoutError:
            print(proc.output()[-4000:])
            raise
        # No window manager here: the program focuses its own window once it is active.
        x.xdotool(self.display, "windowfocus", "--sync", window)
        x.wait_for(lambda: x.xdotool(self.display, "getwindowfocus") == window, timeout=60,
                   what="the main window's focus")
        time.sleep(2.0)  # the first frames; the composer has the keys
        return proc

    def users_received(self):
        try:
            with open(self.received) as f:
                return f.read().split().count("user")
        except OSError:
            return 0

    def send(self, text):
        """Types a message and waits until the agent has it. On a loaded machine the keys can
        come before the composer is ready; then the composer's text is typed again."""
        want = self.users_received() + 1
        for attempt in range(3):
            x.xdotool(self.display, "key", "ctrl+a")
            x.xdotool(self.display, "type", "--delay", "20", text)
            x.xdotool(self.display, "key", "Return")
            try:
                x.wait_for(lambda: self.users_received() >= want, timeout=30, step=0.5,
                           what=f"{self.script}: the agent receiving {text!r}")
                return
            except TimeoutError:
                x.screenshot(self.display, os.path.join(self.shots, f"hostile-{self.script}-unsent-{attempt}.png"))
        raise AssertionError(f"{self.script}: {text!r} never reached the agent")

    def alive(self, proc, what):
        if proc.poll() is not None:
            print(proc.output()[-4000:])
            raise AssertionError(f"{self.script}: the program ended ({proc.returncode}) {what}")

    def check_peak(self, proc, bound, what):
        peak = status_kb(proc.pid, "VmHWM")
        print(f"{self.script}: {what} peak {peak / MB:.0f} MiB, bound {bound / MB:.0f} MiB")
        if peak > bound:
            raise AssertionError(f"{self.script}: {what} peak memory {peak / MB:.0f} MiB passes {bound / MB:.0f} MiB")

    def quit(self, proc):
        """A logout or kill saves like a quit."""
        proc.proc.send_signal(signal.SIGTERM)
        code = proc.wait(300)
        if code != 0:
            print(proc.output()[-4000:])
            raise AssertionError(f"{self.script}: SIGTERM ended the program with {code}")
        proc.check_qml_warnings()

    def restart(self, args, bound):
        """Started again, it reads every thread it wrote, within the bound."""
        if not thread_files(self.threads):
            raise AssertionError(f"{self.script}: no thread file saved")
        again = self.start(args)
        time.sleep(3.0)
        self.alive(again, "after a restart")
        self.check_peak(again, bound, "restarted at")
        skipped = [line for line in again.lines if "skipping" in line]
        again.proc.send_signal(signal.SIGTERM)
        again.wait(300)
        if skipped:
            raise AssertionError(f"{self.script}: a thread was skipped at the start:\n" + "\n".join(skipped))
        again.check_qml_warnings()


def run_case(program, display, shots, case):
    script, extra, size, factor, answers, proof = case
    run = Harness(program, display, shots, script, extra)
    try:
        app = run.start([run.repo])
        before = status_kb(app.pid, "VmRSS")
        started = time.time()
        run.send("go")
        # The case has played out once the saved thread shows it.
        time.sleep(1.0)
        x.screenshot(display, os.path.join(shots, f"hostile-{script}-sent.png"))
        try:
            x.wait_for(lambda: run.alive(app, "during the case") or proof in saved_text(run.threads),
                       timeout=float(os.environ.get("QC_CASE_TIMEOUT", "240")),
                       step=1.0, what=f"{script}: the saved thread showing {proof!r}")
        except TimeoutError:
            x.screenshot(display, os.path.join(shots, f"hostile-{script}-timeout.png"))
            print(app.report())
            raise
        print(f"{script}: played out in {time.time() - started:.1f} s, start {before / MB:.0f} MiB, "
              f"input {size / MB:.0f} MiB")
        run.alive(app, "after the case")
        if answers:
            run.send("ping")
            x.wait_for(lambda: run.alive(app, "after ping") or "pong" in saved_text(run.threads), timeout=120,
                       step=1.0, what=f"{script}: the answer to a later message")
        x.screenshot(display, os.path.join(shots, f"hostile-{script}.png"))
        bound = before + factor * size + SLACK
        run.check_peak(app, bound, "streamed at")
        run.quit(app)
        for path in thread_files(run.threads):
            with open(path, encoding="utf-8") as f:
                json.load(f)
        # Opening the thread again costs no more than streaming it did.
        run.restart([run.repo], bound)
    finally:
        run.close()


def file_tail(path, size):
    with open(path, "rb") as f:
        f.seek(max(0, os.path.getsize(path) - size))
        return f.read().decode("utf-8", errors="replace")


def bytes_read(pid):
    with open(f"/proc/{pid}/io") as f:
        for line in f:
            if line.startswith("rchar:"):
                return int(line.split()[1])
    return 0


def runnable_threads(pid):
    """How many of the process's threads are running or waiting for a processor. A loaded machine
    gives a busy program only a sliver of a core, so its processor time cannot tell busy from idle;
    its threads' states can."""
    count = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            continue  # a thread that just ended
        count += state == "R"
    return count


def fitting_megabytes(folder, megabytes):
    """The largest thread file up to `megabytes` that the disk holding `folder` has room for: the
    file, the program's saved copy beside it while it replaces the file, and room for the rest of
    the run. A machine with a small disk runs the case with a smaller file rather than fail on a
    full disk; None when not even the smallest file fits."""
    free = shutil.disk_usage(folder).free
    fits = int((free - HUGE_THREAD_ROOM) / (2 * MB * 1.1))
    if fits >= megabytes:
        return megabytes
    if fits < HUGE_THREAD_MIN_MB:
        print(f"huge-thread: skipped, only {free / MB:.0f} MiB free on the disk")
        return None
    print(f"huge-thread: {fits} MiB instead of {megabytes}, as only {free / MB:.0f} MiB are free on the disk")
    return fits


def run_huge_thread(program, display, shots, megabytes):
    """A thread file of `megabytes` (made here, not kept) opens as the active thread within a
    bound of its size, answers a message, saves it and opens again."""
    run = Harness(program, display, shots, "huge-thread")
    try:
        os.makedirs(run.threads)
        megabytes = fitting_megabytes(run.threads, megabytes)
        if megabytes is None:
            return
        path = os.path.join(run.threads, "t-huge.json")
        size = write_huge_thread(path, "t-huge", run.repo, megabytes * MB)
        with open(os.path.join(run.data, "quorline-code", "state.json"), "w") as f:
            json.dump({"projects": [{"path": run.repo, "name": "repo", "added": 1}], "active": "t-huge"}, f)
        started = time.time()
        app = run.start([])  # no folder named: the thread active when it quit opens
        # Read and shown once it has read the whole file and then stops working for a moment.
        def settled():
            run.alive(app, "while opening the thread")
            if bytes_read(app.pid) < size:
                return False
            # Idle for a second: no thread of it running or waiting to run at any of ten looks.
            for _ in range(10):
                if runnable_threads(app.pid) > 0:
                    return False
                time.sleep(0.1)
            return True

        x.wait_for(settled, timeout=240, step=0.1, what="huge-thread: the thread read and shown")
        print(f"huge-thread: {size / MB:.0f} MiB opened in {time.time() - started:.1f} s")
        x.screenshot(display, os.path.join(shots, "hostile-huge-thread.png"))
        # SLACK holds what the program takes at any start.
        bound = HUGE_THREAD_FACTOR * size + SLACK
        run.check_peak(app, bound, "opened at")
        run.send("ping")
        x.wait_for(lambda: run.alive(app, "after ping") or "pong" in file_tail(path, 4096), timeout=180, step=1.0,
                   what="huge-thread: the answer saved")
        run.check_peak(app, bound, "answered and saved at")
        run.quit(app)
        if 'The end of the story."' not in file_tail(path, 1 << 20):
            raise AssertionError("huge-thread: the saved file lost the end of its last reply")
        run.restart([], bound)
    finally:
        run.close()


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
        if not only or "huge-thread" in only:
            run_huge_thread(program, display, shots, HUGE_THREAD_MB)
    finally:
        display.close()
    print("hostile program: every case held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
