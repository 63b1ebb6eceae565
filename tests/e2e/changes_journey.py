#!/usr/bin/env python3
"""A turn's changes and the git quick actions in the real program under Xvfb, with real keys and
clicks.

Usage: changes_journey.py <quorline-code> <screenshot folder>
The real Claude Rido, answering through the stub model server, writes files in a repository whose
origin is a bare repository. The journey unfolds a folder of the turn's changes card, opens the
diff, scrolls and folds a file (the list stays where it was), closes it with Escape; commits from
the commit dialog with one file left out; on "main" pushes through "Check out feature branch &
continue", which reaches the origin as a feature branch; and in the palette adds a folder with
"~/", Tab and Enter. Screenshots go to the folder as changes-*.png. Any QML warning the program
prints fails the journey. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import SKIP, Stub, git, journey_args, make_work, peers_dir, saved_files, write_config  # noqa: E402

WRITE = ("mkdir -p src/ui docs && seq 1 120 | sed 's/^/line /' > src/ui/numbers.txt && "
         "seq 1 90 | sed 's/^/  int v = /' > src/ui/panel.cpp && echo '# Notes' > docs/notes.md && "
         "echo top > top.txt")


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    peers = peers_dir()
    claude = os.path.join(peers, "claude", "node_modules", ".bin", "claude") if peers else None
    if not claude or not os.path.exists(claude):
        print("skipped: the claude test peer is not installed")
        return SKIP

    work, home, config, data, repo = make_work("qc-changes-", "changes")
    origin = os.path.join(work, "origin.git")
    subprocess.run(["git", "init", "-q", "--bare", origin], check=True)
    git(repo, "remote", "add", "origin", origin)
    git(repo, "push", "-q", "-u", "origin", "main")
    git(repo, "remote", "set-head", "origin", "main")
    os.makedirs(os.path.join(home, "journey-folder"))
    script = {"rules": [{"marker": "write the files", "steps": [
        {"tool_use": [{"name": "Bash", "input": {"command": WRITE, "description": "Write the files"}}]},
        {"text": "The files are written."}]}],
        "default": {"text": "Hello from the stub."}}
    stub = Stub(work, script)
    display = x.Display()
    app = None
    tree = None
    threads = os.path.join(data, "quorline-code", "threads")

    def showing(name=None, role=None):
        nodes = tree.find_all(name=name, role=role, showing=True)
        return nodes[0] if nodes else None

    def wait_showing(name, role=None, timeout=30):
        return x.wait_for(lambda: showing(name, role), timeout=timeout, what=repr(name))

    def click(node):
        x.click(display, *tree.center(node))
        time.sleep(0.4)

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"changes-{name}.png"))

    def git_out(folder, *a):
        return subprocess.run(["git", "-C", folder, *a], capture_output=True, text=True).stdout.strip()

    try:
        write_config(home, config, claude, stub.url)
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
               "GIT_AUTHOR_NAME": "T", "GIT_AUTHOR_EMAIL": "t@example.invalid",
               "GIT_COMMITTER_NAME": "T", "GIT_COMMITTER_EMAIL": "t@example.invalid"}
        env.pop("WAYLAND_DISPLAY", None)
        tree = x.Accessible("quorline-code")
        tree.app()
        app = x.Program([program, repo], env)
        tree.pid = app.pid
        window = x.main_window(display, app, tree, timeout=60)
        x.xdotool(display, "windowsize", window, "1400", "900")
        x.xdotool(display, "windowmove", window, "0", "0")
        x.xdotool(display, "windowactivate", "--sync", window)
        x.wait_for(lambda: tree.find(name="Submit message", role="push button"), timeout=90, what="the composer")
        time.sleep(1.0)

        # The agent writes four files in two folders; the turn's card lists them as a tree.
        x.xdotool(display, "type", "--delay", "20", "Please write the files")
        x.xdotool(display, "key", "Return")
        click(wait_showing("Approve", "push button", timeout=90))
        x.wait_for(lambda: "The files are written." in "".join(t for t, _ in saved_files(threads)), timeout=90,
                   what="the turn's end")
        folder = wait_showing("src/ui", "push button", timeout=60)
        assert showing("docs", "push button") and showing("top.txt", "push button"), "folders first, then files"
        assert showing("panel.cpp", "push button") is None, "a new turn's folders are folded"
        shot("card")
        click(folder)
        wait_showing("panel.cpp", "push button")
        shot("card-unfolded")

        # The whole diff; scroll down, fold the file header in sight: it stays where it was.
        click(wait_showing("Open diff", "push button"))
        header = wait_showing("src/ui/panel.cpp", "push button")
        cx, cy = tree.center(header)
        for _ in range(6):
            x.xdotool(display, "mousemove", str(cx), str(cy + 200), "click", "5")
            time.sleep(0.05)
        time.sleep(0.6)
        target = x.wait_for(lambda: next((n for n in tree.find_all(role="push button", showing=True)
                                          if n.name in ("src/ui/panel.cpp", "top.txt")
                                          and 100 < tree.center(n)[1] < 800), None),
                            timeout=20, what="a file header in sight after scrolling")
        name, before = target.name, tree.center(target)
        shot("diff-scrolled")
        click(target)
        time.sleep(0.6)
        after = tree.center(wait_showing(name, "push button"))
        assert abs(after[1] - before[1]) <= 2, f"the folded header moved from {before} to {after}"
        shot("diff-folded")
        x.xdotool(display, "key", "Escape")
        wait_showing("Open diff", "push button")

        # Commit from the dialog with top.txt left out.
        click(wait_showing("Git action options", "push button"))
        click(wait_showing("Commit", "menu item"))
        wait_showing("Commit on new branch", "push button")
        click(wait_showing("Edit", "push button"))
        click(wait_showing("Include top.txt"))
        shot("commit-dialog")
        click(wait_showing("Commit", "push button"))
        x.wait_for(lambda: git_out(repo, "rev-list", "--count", "HEAD") == "2", timeout=120, what="the commit")
        committed = git_out(repo, "show", "--name-only", "--format=", "HEAD").split("\n")
        assert "top.txt" not in committed and "src/ui/panel.cpp" in committed, committed
        assert "top.txt" in git_out(repo, "status", "--porcelain"), "the left-out file stays uncommitted"

        # On main the quick action asks first; on a feature branch it commits the rest and reaches
        # the origin, whose main stays as it was.
        first = git_out(origin, "rev-parse", "refs/heads/main")
        push = x.wait_for(lambda: showing("Commit & push", "push button"), timeout=60, what="the quick action")
        click(push)
        click(wait_showing("Check out feature branch & continue", "push button"))
        shot("feature-branch")
        x.wait_for(lambda: git_out(origin, "rev-parse", "--verify", "-q", "refs/heads/feature/update"), timeout=60,
                   what="the feature branch on the origin")
        assert git_out(origin, "rev-parse", "refs/heads/main") == first, "main was not pushed"
        assert git_out(repo, "branch", "--show-current") == "feature/update"
        shot("pushed")

        # The palette's folder page: "~/", a name, Tab, Enter.
        x.xdotool(display, "key", "ctrl+k")
        time.sleep(0.5)
        x.xdotool(display, "type", "--delay", "30", "Add project")
        x.xdotool(display, "key", "Return")
        time.sleep(0.5)
        x.xdotool(display, "type", "--delay", "30", "Local folder")
        x.xdotool(display, "key", "Return")
        time.sleep(0.5)
        x.xdotool(display, "key", "ctrl+a")
        x.xdotool(display, "type", "--delay", "30", "~/jour")

        def query():
            for n in tree.find_all(role="text", showing=True):
                t = n.queryText()
                text = t.getText(0, t.characterCount)
                if text.startswith("~/"):
                    return text
            return None
        x.wait_for(lambda: query() == "~/jour", timeout=20, what="the typed folder")
        time.sleep(0.5)  # the listing of the home folder
        x.xdotool(display, "key", "Tab")
        x.wait_for(lambda: query() == "~/journey-folder/", timeout=20, what="Tab completing the folder's name")
        shot("palette-folder")
        x.xdotool(display, "key", "Return")
        state_path = os.path.join(data, "quorline-code", "state.json")

        def added():
            try:
                with open(state_path) as f:
                    return any(os.path.realpath(p.get("path", "")) == os.path.realpath(os.path.join(home, "journey-folder"))
                               for p in json.load(f).get("projects", []))
            except (OSError, ValueError):
                return False
        x.wait_for(added, timeout=30, what="the folder added as a project")
        shot("folder-added")
        app.quit_and_check()
        print("changes journey passed")
        return 0
    except Exception:
        if app:
            print(app.report())
        if tree:
            print("showing:", [(n.getRoleName(), n.name) for n in tree.find_all(showing=True) if n.name][:120])
        x.screenshot(display, os.path.join(shots, "changes-failure.png"))
        raise
    finally:
        if app and app.poll() is None:
            app.kill()
        display.close()
        stub.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
