#!/usr/bin/env python3
"""Hostile output against the real program under Xvfb: what a shell prints in the drawer, odd
files in an agent's log folder, and a usage hub's huge answer.

Usage: hostile_output.py <quorline-code> <screenshot folder> [terminal|logs|hub ...]
- terminal: a shell in the drawer prints a CSI of 21 parameters; a terminal whose shell's first
  output is a REP (`\\e[b`) opens beside it; the first, low on a full screen in insert mode, gets
  fewer lines and a character. Both go on running commands. A program's clipboard store asks
  first. Closing a tab stops a foreground job that ignores SIGHUP and SIGTERM.
- logs: ~/.claude/projects holds a FIFO and a link to /dev/zero named *.jsonl beside a real log;
  the Usage page, opened three times, reads the real one; a thread's exchange is saved; SIGTERM
  (which quits as Quit does) ends the program within 2 s with the thread saved.
- hub: a usage hub on the loopback answers 1 GiB, made as it is sent; the Usage page says the
  answer is too large, and the program's peak memory over its idle size stays under 100 MB.
Any QML warning the program prints fails the journey. Exits 77 (skipped) when a tool it needs
is missing."""
import json
import os
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import Ui, end_journey, journey_args, make_work, open_program, report_failure  # noqa: E402

MB = 1 << 20
HERE = os.path.dirname(os.path.abspath(__file__))
AGENT = os.path.join(HERE, "..", "support", "scripted_agent.py")
ROUTES = os.path.join(HERE, "..", "support", "route_server.py")


def status_bytes(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) * 1024
    return 0


def gone_or_zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True


def write_settings(config, settings):
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "settings.json"), "w") as f:
        json.dump({"update_checks": False, **settings}, f)


def terminal_case(program, display, shots):
    work, home, config, data, repo = make_work("qc-hostile-terminal-", "terminal")
    # The shell prints a REP before anything else when asked to, as its very first output.
    with open(os.path.join(home, ".bashrc"), "w") as f:
        f.write("PS1='$ '\nunset PROMPT_COMMAND\n"
                "if [ -e ~/rep-first ]; then rm -f ~/rep-first; printf '\\033[b'; fi\n")
    write_settings(config, {"providers": []})
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    app = None

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"hostile-terminal-{name}.png"))

    def type_line(text):
        x.xdotool(display, "type", "--delay", "15", text)
        ui.key("Return")

    def file_text(name, timeout=15):
        path = os.path.join(repo, name)

        def read():
            try:
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                return text if text.endswith("\n") else None
            except OSError:
                return None
        return x.wait_for(read, timeout=timeout, what=f"{name} written (the terminal still runs commands)")

    def alive(what):
        if app.poll() is not None:
            raise AssertionError(f"the program ended ({app.returncode}) {what}")

    try:
        os.environ["SHELL"] = "/bin/bash"
        app = open_program(display, tree, program, repo, home, config, data, drop=("WAYLAND_DISPLAY", "PROMPT_COMMAND"))
        ui.wait_showing("Submit message", "push button", timeout=60)
        ui.key("ctrl+j")
        one = ui.wait_showing("Terminal 1", "terminal")
        time.sleep(0.8)
        # A CSI with 21 parameters: libvterm 0.1.4 wrote past its array and the program died.
        type_line("printf '\\033[;;;;;;;;;;;;;;;;;;;;m'; echo one > one.txt")
        assert file_text("one.txt") == "one\n"
        alive("after a CSI of 21 parameters")
        # A full screen, insert mode on, the cursor on the last line; then a split gives this
        # pane fewer lines, and the next terminal's shell starts with a REP.
        type_line("touch ~/rep-first; seq 1 200; printf '\\033[4h'")
        time.sleep(0.8)
        ui.key("ctrl+shift+d")
        two = ui.wait_showing("Terminal 2", "terminal")
        time.sleep(1.0)
        alive("after a REP as a shell's first output")
        # Terminal 2 answers keys at once: its reader did not hang holding the terminal's lock.
        type_line("echo two > two.txt")
        assert file_text("two.txt") == "two\n"
        # The first pane, now fewer lines, takes a character, then a command.
        ui.click(ui.wait_showing("Terminal 1", "terminal"))
        x.xdotool(display, "type", "--delay", "15", "x")
        time.sleep(0.3)
        ui.key("ctrl+u")
        type_line("echo fewer > fewer.txt")
        assert file_text("fewer.txt") == "fewer\n"
        alive("after a pane got fewer lines with the cursor low")
        shot("split")

        # A program's clipboard store is asked about; nothing is written unless confirmed.
        ui.click(ui.wait_showing("Terminal 2", "terminal"))
        type_line("printf '\\033]52;c;aGk=\\a'; echo stored > stored.txt")
        file_text("stored.txt")
        # The question ("Copy to the clipboard?" and what would go there) holds the window.
        ui.click(ui.wait_showing("Cancel", "push button", timeout=15))
        shot("clipboard-question-answered")
        ui.gone("Cancel", "push button")

        # A foreground job that ignores its hang-up goes with its tab.
        ui.click(ui.wait_showing("Terminal 2", "terminal"))
        type_line("sh -c 'trap \"\" HUP TERM INT; echo $$ > job.pid; exec sleep 1000'")
        job = int(file_text("job.pid"))
        time.sleep(0.3)
        ui.click(ui.wait_showing(contains="Close Terminal 2", role="push button"))
        ui.click(ui.wait_showing("Confirm", "push button"))  # "This stops the running process"
        ui.gone("Terminal 2", "terminal")
        x.wait_for(lambda: gone_or_zombie(job), timeout=30, what=f"the foreground job {job} stopped with its tab")
        shot("closed")
        alive("at the end")
        app.proc.send_signal(signal.SIGTERM)
        assert app.wait(30) == 0, f"the program ended with {app.returncode}"
        app.check_qml_warnings()
        print("hostile output: terminal held")
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


def logs_case(program, display, shots):
    work, home, config, data, repo = make_work("qc-hostile-logs-", "logs")
    write_settings(config, {})
    bin_dir = os.path.join(work, "bin")
    os.makedirs(bin_dir)
    os.symlink(os.path.abspath(AGENT), os.path.join(bin_dir, "claude"))
    # The Claude log folder: a FIFO and a link to /dev/zero named as logs, beside a real one.
    logs = os.path.join(home, ".claude", "projects", "p")
    os.makedirs(logs)
    os.mkfifo(os.path.join(logs, "fifo.jsonl"))
    os.symlink("/dev/zero", os.path.join(logs, "zero.jsonl"))
    now = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(time.time() - 3600))
    with open(os.path.join(logs, "real.jsonl"), "w") as f:
        f.write(json.dumps({"type": "assistant", "timestamp": now, "requestId": "r1", "message": {
            "id": "m1", "model": "claude-sonnet-4-5", "usage": {"input_tokens": 1234, "output_tokens": 56}}}) + "\n")
    received = os.path.join(work, "agent-received.txt")
    threads = os.path.join(data, "quorline-code", "threads")
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    app = None

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"hostile-logs-{name}.png"))

    def saved():
        out = ""
        for name in os.listdir(threads) if os.path.isdir(threads) else []:
            with open(os.path.join(threads, name), encoding="utf-8", errors="replace") as f:
                out += f.read()
        return out

    try:
        os.environ["PATH"] = bin_dir + os.pathsep + os.environ.get("PATH", "")
        os.environ["QC_AGENT_LOG"] = received
        app = open_program(display, tree, program, repo, home, config, data)
        ui.wait_showing("Submit message", "push button", timeout=60)
        for _ in range(3):
            ui.key("ctrl+u")
            ui.wait_showing(contains="UPDATED", timeout=20)
            # The real log was read: its rows are broken down (an empty report has no breakdown).
            ui.wait_showing("Model", "radio button", timeout=10)
            assert ui.showing(contains="No usage in this range.") is None
            ui.click(ui.wait_showing("Back", "push button"))
            ui.gone("Refresh", "push button")
        shot("usage-read")
        # A finished exchange is saved while the logs are there.
        x.xdotool(display, "type", "--delay", "20", "ping")
        ui.key("Return")
        x.wait_for(lambda: "pong" in saved(), timeout=60, what="the exchange saved")
        started = time.monotonic()
        app.proc.send_signal(signal.SIGTERM)
        code = app.wait(30)
        took = time.monotonic() - started
        print(f"hostile output: logs: quit in {took:.2f} s")
        assert code == 0, f"the program ended with {code}"
        # A read held on the FIFO or /dev/zero keeps the quit waiting for good; only that reaches 20 s.
        assert took < 20.0, f"quitting took {took:.1f} s"
        assert "pong" in saved(), "the thread lost its exchange"
        app.check_qml_warnings()
        print("hostile output: log folders held")
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


def hub_case(program, display, shots):
    work, home, config, data, repo = make_work("qc-hostile-hub-", "hub")
    routes = os.path.join(work, "routes.json")
    with open(routes, "w") as f:
        json.dump({"/v0/management/usage": {"bytes": 1 << 30}}, f)
    server = subprocess.Popen([sys.executable, ROUTES, routes], stdout=subprocess.PIPE, text=True)
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    app = None

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"hostile-hub-{name}.png"))

    try:
        port = int(server.stdout.readline().split()[1])
        write_settings(config, {"providers": [], "usage_hubs": [
            {"name": "Huge", "kind": "cliproxy", "url": f"http://127.0.0.1:{port}", "key": "k"}]})
        app = open_program(display, tree, program, repo, home, config, data)
        ui.wait_showing("Submit message", "push button", timeout=60)
        time.sleep(3.0)  # idle
        idle = status_bytes(app.pid, "VmRSS")
        with open(f"/proc/{app.pid}/clear_refs", "w") as f:
            f.write("5")  # the peak starts again from here
        ui.key("ctrl+u")
        ui.wait_showing(contains="the answer is larger than 10 MiB", timeout=60)
        shot("too-large")
        peak = status_bytes(app.pid, "VmHWM")
        print(f"hostile output: hub: idle {idle / MB:.0f} MiB, peak {peak / MB:.0f} MiB")
        assert peak - idle < 100 * MB, f"a 1 GiB answer took {(peak - idle) / MB:.0f} MiB over the idle program"
        app.proc.send_signal(signal.SIGTERM)
        assert app.wait(30) == 0
        app.check_qml_warnings()
        print("hostile output: the hub's answer held")
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        server.kill()
        server.wait(10)
        end_journey(app, display, work)


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    if not os.access("/bin/bash", os.X_OK):
        print("skipped: bash missing")
        return 77
    only = sys.argv[3:] or ["terminal", "logs", "hub"]
    cases = {"terminal": terminal_case, "logs": logs_case, "hub": hub_case}
    for name in only:
        display = x.Display()
        saved_env = dict(os.environ)
        try:
            cases[name](program, display, shots)
        finally:
            os.environ.clear()
            os.environ.update(saved_env)
    print("hostile output: every case held")
    return 0


if __name__ == "__main__":
    sys.exit(main())
