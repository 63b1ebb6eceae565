#!/usr/bin/env python3
"""The user's journey through the real program in a real X server, with real key presses.

Usage: journey.py <quorline-code> <screenshot folder>
Opens the program on a fresh git repository with a Claude Rido instance that talks only to the
tests' stub model server. In the new thread it sends a message and waits for the agent's answer,
asks for a tool call, opens the approval card's full input and approves it, quits from the
keyboard and the quit dialog, starts again and finds the thread open; then renames, pins, settles,
undoes, archives, undoes with Ctrl+Z and deletes the thread from the sidebar, and leaves
screenshots in the folder. Any QML warning the program prints fails the journey. Elements are
found through the accessibility tree (run it under dbus-run-session), input is sent with xdotool.
Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402

SKIP = 77


def peers_dir():
    for d in (os.environ.get("QC_TEST_PEERS_DIR"), "/var/cache/quorline-code/test-peers",
              os.path.join(os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")),
                           "quorline-code/test-peers")):
        if d and os.path.isdir(d):
            return d
    return None


def git(repo, *args):
    subprocess.run(["git", "-C", repo, *args], check=True, capture_output=True,
                   env={**os.environ, "GIT_AUTHOR_NAME": "T", "GIT_AUTHOR_EMAIL": "t@example.invalid",
                        "GIT_COMMITTER_NAME": "T", "GIT_COMMITTER_EMAIL": "t@example.invalid"})


def journey_args(doc, accessibility=False):
    """(program, screenshot folder) from the command line, or the exit status when the journey
    can't run: 2 for a wrong call, SKIP when a tool it needs is missing."""
    if len(sys.argv) < 3:
        print(doc)
        return 2
    if not x.have_tools() or not shutil.which("git"):
        print("skipped: Xvfb, xdotool, xwd, netpbm or dbus-run-session missing")
        return SKIP
    if accessibility:
        try:
            import pyatspi  # noqa: F401
        except ImportError:
            print("skipped: python3-pyatspi missing")
            return SKIP
    program, shots = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(shots, exist_ok=True)
    return program, shots


def make_work(prefix, commit=None):
    """A scratch folder with home, config, data and a git repository on "main" (with a first
    commit of a README titled `commit`, when given). Answers (work, home, config, data, repo)."""
    work = tempfile.mkdtemp(prefix=prefix)
    home, config, data, repo = (os.path.join(work, d) for d in ("home", "config", "data", "repo"))
    for d in (home, config, data, repo):
        os.makedirs(d)
    git(repo, "init", "-q", "-b", "main")
    if commit:
        with open(os.path.join(repo, "README.md"), "w") as f:
            f.write("# %s\n" % commit)
        git(repo, "add", "README.md")
        git(repo, "commit", "-q", "-m", "first")
    return work, home, config, data, repo


def settings_work(prefix, settings):
    """A scratch folder (make_work) whose settings.json holds `settings`. Answers (work, home,
    config, data, repo, the settings.json path)."""
    work, home, config, data, repo = make_work(prefix, prefix.strip("-"))
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder)
    path = os.path.join(folder, "settings.json")
    with open(path, "w") as f:
        json.dump(settings, f)
    return work, home, config, data, repo, path


def open_program(display, tree, program, repo, home, config, data, drop=("WAYLAND_DISPLAY",)):
    """The program on the repository with accessibility on, its window 1400 by 900 at the origin
    and focused. Answers the running program."""
    env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
           "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
    for name in drop:
        env.pop(name, None)
    app = x.Program([program, repo], env)
    tree.pid = app.pid
    window = x.main_window(display, app, tree, timeout=40)
    x.xdotool(display, "windowsize", window, "1400", "900")
    x.xdotool(display, "windowmove", window, "0", "0")
    x.xdotool(display, "windowfocus", "--sync", window)
    time.sleep(1)
    return app


class Ui:
    """The window as a user meets it: what shows in the accessibility tree, clicks and keys."""

    def __init__(self, display, tree):
        self.display, self.tree = display, tree

    def showing(self, name=None, role=None, contains=None):
        nodes = self.tree.find_all(name=name, role=role, contains=contains, showing=True)
        return nodes[0] if nodes else None

    def wait_showing(self, name=None, role=None, contains=None, timeout=60):
        return x.wait_for(lambda: self.showing(name, role, contains), timeout=timeout, what=repr(name or contains))

    def gone(self, name=None, role=None, contains=None, timeout=60):
        x.wait_for(lambda: self.showing(name, role, contains) is None, timeout=timeout, what=f"{name or contains} gone")

    def click(self, node, button=1):
        """A click on the node once its centre holds still (rows made or laid out late move what
        is under the pointer on a loaded machine); what it changes is for the next step to wait
        for."""
        at = self.tree.center(node)
        for _ in range(20):
            time.sleep(0.05)
            now = self.tree.center(node)
            if now == at:
                break
            at = now
        x.click(self.display, *at, button=button)

    def key(self, *keys):
        for k in keys:
            x.xdotool(self.display, "key", k)
            time.sleep(0.05)


def report_failure(app, tree, shot):
    """What a failed journey leaves: the program's last output, what the window shows to assistive
    technology, and a screenshot named "failure"."""
    if app:
        print(app.report())
    if tree:
        print("showing:", [(n.getRoleName(), n.name) for n in tree.find_all(showing=True) if n.name])
    shot("failure")


def end_journey(app, display, work):
    """Stops the program when it still runs, closes the display and removes the scratch folder."""
    if app and app.poll() is None:
        app.kill()
        app.wait(10)
    display.close()
    shutil.rmtree(work, ignore_errors=True)


class Stub:
    def __init__(self, folder, script=None):
        here = os.path.dirname(os.path.abspath(__file__))
        server = os.path.join(here, "..", "support", "stub_model_server.py")
        self.log = os.path.join(folder, "stub-log.jsonl")
        # The server lives while its standard input is open.
        args = ["/usr/bin/python3", server, self.log]
        if script:
            path = os.path.join(folder, "stub-script.json")
            with open(path, "w") as f:
                json.dump(script, f)
            args.append(path)
        self.proc = subprocess.Popen(args, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().split()
        if len(line) != 2 or line[0] != "PORT":
            raise RuntimeError("the stub model server did not start")
        self.url = f"http://127.0.0.1:{line[1]}"

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


def stub_env(url):
    """The agents' environment: every request to the stub, nothing reported or fetched elsewhere."""
    env = [{"key": "ANTHROPIC_BASE_URL", "value": url, "sensitive": False},
           {"key": "ANTHROPIC_API_KEY", "value": "", "sensitive": True},
           {"key": "DISABLE_TELEMETRY", "value": "1", "sensitive": False},
           {"key": "DISABLE_AUTOUPDATER", "value": "1", "sensitive": False},
           {"key": "DISABLE_ERROR_REPORTING", "value": "1", "sensitive": False},
           {"key": "CLAUDE_CODE_DISABLE_NONESSENTIAL_TRAFFIC", "value": "1", "sensitive": False},
           {"key": "PI_OFFLINE", "value": "1", "sensitive": False},
           {"key": "PI_TELEMETRY", "value": "0", "sensitive": False},
           {"key": "HTTP_PROXY", "value": url, "sensitive": False},
           {"key": "HTTPS_PROXY", "value": url, "sensitive": False},
           {"key": "NO_PROXY", "value": "127.0.0.1,localhost", "sensitive": False}]
    if os.geteuid() == 0:
        env.append({"key": "IS_SANDBOX", "value": "1", "sensitive": False})
    return env


def saved_files(threads):
    """The saved thread files as (text, record) pairs; a file being replaced right now is left out
    (the workspace saves on its 2 s tick)."""
    out = []
    if os.path.isdir(threads):
        for name in os.listdir(threads):
            try:
                with open(os.path.join(threads, name), encoding="utf-8") as f:
                    text = f.read()
                out.append((text, json.loads(text)))
            except (OSError, ValueError):
                continue
    return out


def write_config(home, config, claude, stub_url):
    os.makedirs(os.path.join(config, "quorline-code"), exist_ok=True)
    env = stub_env(stub_url)
    settings = {"update_checks": False}
    if claude:
        settings["providers"] = [{"id": "claude-e2e", "kind": "claude", "binary": claude,
                                  "home": os.path.join(home, "claude-config"), "env": env}]
        os.makedirs(os.path.join(home, "claude-config"), exist_ok=True)
    with open(os.path.join(config, "quorline-code", "settings.json"), "w") as f:
        json.dump(settings, f)
    secrets = os.path.join(config, "quorline-code", "secrets.json")
    with open(secrets, "w") as f:
        json.dump({"claude-e2e/ANTHROPIC_API_KEY": "sk-stub-key"}, f)
    os.chmod(secrets, 0o600)


def main():
    args = journey_args(__doc__)
    if isinstance(args, int):
        return args
    program, shots = args
    peers = peers_dir()
    claude = os.path.join(peers, "claude", "node_modules", ".bin", "claude") if peers else None
    if claude and not os.path.exists(claude):
        claude = None

    work, home, config, data, repo = make_work("qc-journey-", "journey")

    # The model asks for one tool call when told to, and answers plainly otherwise.
    script = {"rules": [{"marker": "run the tool", "steps": [
        {"tool_use": [{"name": "Bash", "input": {"command": "echo journey-ok > proof.txt",
                                                 "description": "Write the proof file"}}]},
        {"text": "The tool ran."}]}],
        "default": {"text": "Hello from the stub."}}
    stub = Stub(work, script)
    display = x.Display()
    app = None
    threads = os.path.join(data, "quorline-code", "threads")

    def thread_texts():
        return "".join(text for text, _ in saved_files(threads))

    started = []

    def start(env, tree, args):
        proc = x.Program([program, *args], env)
        started.append(proc)
        tree.pid = proc.pid
        window = x.main_window(display, proc, tree, timeout=60)
        x.xdotool(display, "windowactivate", "--sync", window)
        # Walking the accessibility tree of a reopened thread is slow on a loaded machine.
        x.wait_for(lambda: tree.find(name="Submit message", role="push button"), timeout=90, what="the composer")
        time.sleep(1.0)  # the first frames
        return proc

    def saved_thread(title=None):
        """The one saved thread (by title when given), as its file holds it; None without."""
        for _, record in saved_files(threads):
            if title is None or record.get("title") == title:
                return record
        return None

    def showing(name, role=None):
        nodes = tree.find_all(name=name, role=role, showing=True)
        return nodes[0] if nodes else None

    def row_menu(title, entry):
        row = x.wait_for(lambda: showing(title, "list item"), timeout=40, what=f"the row {title}")
        cx, cy = tree.center(row)
        x.click(display, cx, cy, button=3)
        item = x.wait_for(lambda: showing(entry, "menu item"), timeout=30, what=f"the menu entry {entry}")
        x.click(display, *tree.center(item))

    def composer(tree):
        fields = tree.find_all(role="text", showing=True)
        return fields[-1] if fields else None

    def say(tree, text):
        field = x.wait_for(lambda: composer(tree), timeout=40, what="the composer's text field")
        x.click(display, *tree.center(field))
        x.xdotool(display, "type", "--delay", "20", text)
        x.xdotool(display, "key", "Return")

    def quit_program(proc, tree):
        x.xdotool(display, "key", "ctrl+q")
        time.sleep(0.2)
        x.xdotool(display, "key", "ctrl+q")
        button = x.wait_for(lambda: tree.find(name="Quit", role="push button"), timeout=30, what="the Quit button")
        x.screenshot(display, os.path.join(shots, "quit-dialog.png"))
        x.click(display, *tree.center(button))
        proc.wait(30)
        if proc.returncode != 0:
            print(proc.output())
            raise AssertionError(f"the program ended with {proc.returncode}")
        proc.check_qml_warnings()

    try:
        write_config(home, config, claude, stub.url)
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        # The accessibility registry runs before the program starts, so the program joins it.
        tree = x.Accessible("quorline-code")
        tree.app()
        app = start(env, tree, [repo])
        x.screenshot(display, os.path.join(shots, "01-opened.png"))

        if claude:
            # A first message in the new thread, typed at once without a click: the composer has
            # the keys from the start, and the real agent answers through the stub.
            x.wait_for(lambda: composer(tree), timeout=40, what="the composer's text field")
            x.xdotool(display, "type", "--delay", "20", "Say hello")
            x.xdotool(display, "key", "Return")
            x.wait_for(lambda: "Hello from the stub." in thread_texts(), timeout=60, what="the saved answer")
            x.screenshot(display, os.path.join(shots, "02-answered.png"))

            # A tool call waits for the user: the card shows the whole input, Approve runs it.
            say(tree, "Please run the tool")
            approve = x.wait_for(lambda: tree.find(name="Approve", role="push button")
                                 if tree.find_all(name="Approve", showing=True) else None,
                                 timeout=60, what="the approval card")
            # Escape on the card's menu closes the menu and leaves the turn waiting for the answer.
            more = x.wait_for(lambda: showing("\u22ef", "push button"), timeout=30, what="the approval menu button")
            x.click(display, *tree.center(more))
            x.wait_for(lambda: showing("Cancel", "menu item"), timeout=30, what="the approval menu")
            x.screenshot(display, os.path.join(shots, "03-approval-menu.png"))
            x.xdotool(display, "key", "Escape")
            x.wait_for(lambda: showing("Cancel", "menu item") is None, timeout=30, what="the approval menu closed")
            time.sleep(1.0)
            assert showing("Approve", "push button"), "Escape on the menu left the approval waiting"
            assert not os.path.exists(os.path.join(repo, "proof.txt")), "nothing ran before the approval"
            full = tree.find_all(name="Show full input", showing=True)
            assert full, "the approval card offers the whole input"
            x.click(display, *tree.center(full[0]))
            x.wait_for(lambda: tree.find(name="Hide full input"), timeout=30, what="the whole input shown")
            x.screenshot(display, os.path.join(shots, "03-approval.png"))
            approve = tree.find_all(name="Approve", showing=True)[0]
            x.click(display, *tree.center(approve))
            x.wait_for(lambda: os.path.exists(os.path.join(repo, "proof.txt")), timeout=60, what="the approved tool")
            x.wait_for(lambda: "The tool ran." in thread_texts(), timeout=60, what="the turn after the tool")
            x.screenshot(display, os.path.join(shots, "04-tool-ran.png"))

        quit_program(app, tree)
        state_path = os.path.join(data, "quorline-code", "state.json")
        with open(state_path) as f:
            state = json.load(f)
        paths = [p.get("path") for p in state.get("projects", [])]
        assert os.path.realpath(repo) in [os.path.realpath(p) for p in paths if p], f"the project is saved: {paths}"

        if claude:
            # Started again without a folder, the program reopens the thread that was open.
            app = start(env, tree, [])
            title = x.wait_for(lambda: x.xdotool(display, "search", "--onlyvisible", "--name", "Say hello"),
                               timeout=30, what="the thread reopened")
            assert title, "the thread is shown again"
            x.screenshot(display, os.path.join(shots, "05-restarted.png"))
            assert "The tool ran." in thread_texts()

            # The thread in the sidebar: renamed in place, pinned, settled and back, archived
            # and back, then deleted after its confirmation. The saved file tells each step.
            row_menu("Say hello", "Rename thread")
            time.sleep(0.3)
            x.xdotool(display, "key", "ctrl+a")
            x.xdotool(display, "type", "--delay", "20", "Journey thread")
            x.xdotool(display, "key", "Return")
            x.wait_for(lambda: saved_thread("Journey thread"), timeout=40, what="the renamed thread saved")
            row_menu("Journey thread", "Pin thread")
            x.wait_for(lambda: (saved_thread("Journey thread") or {}).get("pinned"), timeout=40, what="the pin")
            x.screenshot(display, os.path.join(shots, "06-pinned.png"))

            row_menu("Journey thread", "Settle thread")
            x.wait_for(lambda: (saved_thread("Journey thread") or {}).get("settled"), timeout=40, what="the settle")
            undo = x.wait_for(lambda: showing("Ctrl+Z to undo"), timeout=30, what="the undo bar")
            x.screenshot(display, os.path.join(shots, "07-settled-undo-bar.png"))
            x.click(display, *tree.center(undo))
            x.wait_for(lambda: not (saved_thread("Journey thread") or {}).get("settled", True), timeout=20,
                       what="the settle undone")
            assert (saved_thread("Journey thread") or {}).get("pinned"), "undoing the settle gives the pin back"

            row_menu("Journey thread", "Archive thread")
            x.wait_for(lambda: (saved_thread("Journey thread") or {}).get("archived"), timeout=40, what="the archive")
            time.sleep(0.3)
            x.xdotool(display, "key", "ctrl+z")
            x.wait_for(lambda: not (saved_thread("Journey thread") or {}).get("archived", True), timeout=20,
                       what="the archive undone by Ctrl+Z")

            row_menu("Journey thread", "Delete")
            confirm = x.wait_for(lambda: showing("Confirm", "push button"), timeout=30, what="the delete confirmation")
            x.screenshot(display, os.path.join(shots, "08-delete-confirmation.png"))
            x.click(display, *tree.center(confirm))
            x.wait_for(lambda: saved_thread("Journey thread") is None, timeout=40, what="the thread file deleted")
            x.screenshot(display, os.path.join(shots, "09-deleted.png"))
            quit_program(app, tree)
        print("journey: passed; screenshots in", shots)
        return 0
    except Exception:
        x.screenshot(display, os.path.join(shots, "failure.png"))
        print("window names:", x.xdotool(display, "search", "--name", "."), flush=True)
        if started:
            # What the last start printed tells why a window or an element never came.
            print("program output (last start):", started[-1].output()[-20000:], sep="\n", flush=True)
        raise
    finally:
        for proc in started:
            if proc.poll() is None:
                proc.kill()
        display.close()
        stub.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
