#!/usr/bin/env python3
"""The terminal drawer in the real program under Xvfb, with real key presses and the real mouse.

Usage: terminal_journey.py <quorline-code> <screenshot folder>
Ctrl+J opens "Terminal 1" in the thread's folder; a command runs; Up recalls it; Ctrl+C stops
`sleep`; Ctrl+D ends `cat`; after another window had the focus, what is typed still goes to the
shell; Ctrl+Shift+D stacks "Terminal 2" under it; a drag selects text that Ctrl+Shift+C copies
and Ctrl+Shift+V pastes into a command; the wheel scrolls back through the history; the menu's "Add to chat" fills the composer; the drawer's top edge drags it taller; and
`exit` closes each tab, the last one the drawer; quitting ends a shell left open. What the shell did is read back from the files its
commands wrote. Screenshots go to the folder as terminal-*.png. Any QML warning the program prints
fails the journey. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import journey_args, make_work  # noqa: E402

# Geist Mono at 12 px: the advance of "m"; the grid starts 10 px in and 6 px down.
CELL_WIDTH = 7.2
LINE_HEIGHT = 17
PAD_X, PAD_Y = 10, 6


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    if not os.access("/bin/bash", os.X_OK):
        print("skipped: bash missing")
        return 77

    work, home, config, data, repo = make_work("qc-terminal-", "terminal")
    with open(os.path.join(home, ".bashrc"), "w") as f:
        f.write("PS1='$ '\nunset PROMPT_COMMAND\n")
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder)
    with open(os.path.join(folder, "settings.json"), "w") as f:
        json.dump({"update_checks": False, "providers": []}, f)

    display = x.Display()
    app = None
    tree = None

    def showing(name=None, role=None):
        nodes = tree.find_all(name=name, role=role, showing=True)
        return nodes[0] if nodes else None

    def wait_showing(name, role=None, timeout=20):
        return x.wait_for(lambda: showing(name, role), timeout=timeout, what=repr(name))

    def gone(name, role=None, timeout=20):
        x.wait_for(lambda: showing(name, role) is None, timeout=timeout, what=f"{name!r} gone")

    def key(*keys):
        for k in keys:
            x.xdotool(display, "key", k)
            time.sleep(0.15)

    def type_line(text):
        x.xdotool(display, "type", "--delay", "15", text)
        key("Return")

    def in_repo(name):
        return os.path.join(repo, name)

    def file_text(name, timeout=15):
        def read():
            try:
                with open(in_repo(name), encoding="utf-8") as f:
                    text = f.read()
                return text if text.endswith("\n") else None
            except OSError:
                return None
        return x.wait_for(read, timeout=timeout, what=f"{name} written")

    def extents(node):
        box = node.queryComponent().getExtents(tree.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def cell(node, column, row, right=False):
        """The screen point of a cell of a terminal's grid (its left or right half)."""
        left, top, _, _ = extents(node)
        return (int(left + PAD_X + (column + (0.8 if right else 0.2)) * CELL_WIDTH),
                int(top + PAD_Y + (row + 0.5) * LINE_HEIGHT))

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"terminal-{name}.png"))

    def window_active():
        frame = tree.find(role="frame")
        return frame is not None and frame.getState().contains(tree.pyatspi.STATE_ACTIVE)

    def composer_text():
        fields = tree.find_all(role="text", showing=True)
        if not fields:
            return ""
        t = fields[-1].queryText()
        # The text document reports its line breaks as paragraph separators.
        return t.getText(0, t.characterCount).replace("\u2029", "\n")

    try:
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "SHELL": "/bin/bash", "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("PROMPT_COMMAND", None)
        tree = x.Accessible("quorline-code")
        app = x.Program([program, repo], env)
        tree.pid = app.pid
        window = x.main_window(display, app, tree, timeout=40)
        x.xdotool(display, "windowsize", window, "1400", "900")
        x.xdotool(display, "windowmove", window, "0", "0")
        x.xdotool(display, "windowfocus", "--sync", window)
        x.wait_for(lambda: showing("Submit message", "push button"), timeout=60, what="the composer")
        time.sleep(0.5)

        # Ctrl+J: Terminal 1, in the thread's folder, with the keys.
        key("ctrl+j")
        one = wait_showing("Terminal 1", "terminal")
        time.sleep(0.8)  # the prompt
        type_line("pwd > pwd.txt; echo run >> runs.txt")
        assert file_text("pwd.txt").strip() == os.path.realpath(repo), file_text("pwd.txt")
        # Up recalls the command, Enter runs it again.
        key("Up", "Return")
        x.wait_for(lambda: open(in_repo("runs.txt")).read() == "run\nrun\n", timeout=10, what="the command again")
        # Ctrl+C stops sleep: what follows it never runs, the next command does at once.
        type_line("sleep 60; echo slept > slept.txt")
        time.sleep(0.6)
        key("ctrl+c")
        type_line("echo after > after.txt")
        assert file_text("after.txt", timeout=10) == "after\n"
        assert not os.path.exists(in_repo("slept.txt")), "sleep was not stopped"
        # Ctrl+D ends cat.
        type_line("cat > cat.txt; echo $? > cat-status.txt")
        time.sleep(0.4)
        type_line("kitten")
        key("ctrl+d")
        assert file_text("cat-status.txt") == "0\n"
        assert file_text("cat.txt") == "kitten\n"
        shot("one")

        # Another window takes the focus, then this one gets it back: the terminal keeps the keys,
        # so a command typed then runs in the shell and reaches no agent.
        if shutil.which("xlogo"):
            other = subprocess.Popen(["xlogo", "-geometry", "120x120+1200+700"], env={**os.environ, **display.env()},
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                logo = x.wait_for(lambda: x.xdotool(display, "search", "--onlyvisible", "--class", "xlogo"),
                                  timeout=20, what="another window").split()[0]
                x.xdotool(display, "windowfocus", "--sync", logo)
                x.wait_for(lambda: not window_active(), timeout=20, what="the window inactive")
                x.xdotool(display, "windowfocus", "--sync", window)
                x.wait_for(window_active, timeout=20, what="the window active again")
                type_line("echo back > back.txt")
                assert file_text("back.txt") == "back\n", file_text("back.txt")
                assert composer_text() == "", repr(composer_text())
            finally:
                other.terminate()
                other.wait(10)
        else:
            print("xlogo missing: the window's return from another window is not tried")

        # Ctrl+Shift+D: Terminal 2 stacked under Terminal 1, listed beside them.
        key("ctrl+shift+d")
        two = wait_showing("Terminal 2", "terminal")
        wait_showing("Terminal 2", "list item")
        one = wait_showing("Terminal 1", "terminal")
        assert extents(two)[1] > extents(one)[1], "stacked: the second under the first"
        assert extents(two)[0] == extents(one)[0]
        time.sleep(0.8)

        # A drag selects "copy-me" on the second row; Ctrl+Shift+C copies it, Ctrl+Shift+V pastes it.
        key("ctrl+l")
        time.sleep(0.3)
        type_line("printf 'copy-%s\\n' me")
        time.sleep(0.5)
        start, end = cell(two, 0, 1), cell(two, 6, 1, right=True)
        x.xdotool(display, "mousemove", "--sync", str(start[0]), str(start[1]))
        x.xdotool(display, "mousedown", "1")
        x.xdotool(display, "mousemove", str((start[0] + end[0]) // 2), str(end[1]))
        x.xdotool(display, "mousemove", str(end[0]), str(end[1]))
        time.sleep(0.1)
        x.xdotool(display, "mouseup", "1")
        time.sleep(0.2)
        shot("selected")
        key("ctrl+shift+c")
        x.xdotool(display, "type", "--delay", "15", "echo ")
        key("ctrl+shift+v")
        type_line(" > pasted.txt")
        assert file_text("pasted.txt") == "copy-me\n", file_text("pasted.txt")

        # "Add to chat": a double click takes the word, the menu hands it to the composer.
        key("ctrl+l")
        time.sleep(0.3)
        type_line("printf 'to-chat\\n'")
        time.sleep(0.5)
        word = cell(two, 2, 1)
        x.click(display, *word)
        x.xdotool(display, "click", "1")
        time.sleep(0.2)
        x.click(display, *word, button=3)
        x.click(display, *tree.center(wait_showing("Add to chat", "menu item")))
        x.wait_for(lambda: "to-chat" in composer_text(), timeout=10, what="the composer filled")
        text = composer_text()
        assert text.startswith("Terminal 2 line ") and "```\nto-chat\n```" in text, repr(text)
        shot("added-to-chat")

        # The wheel scrolls back: the top row then shows an older line, which a triple click copies.
        x.click(display, *cell(two, 5, 0))
        type_line("clear; seq 1 300")
        time.sleep(0.8)
        rows = (extents(two)[3] - 2 * PAD_Y) // LINE_HEIGHT
        for _ in range(4):
            x.xdotool(display, "click", "4")
            time.sleep(0.05)
        time.sleep(0.3)
        shot("scrolled-back")
        top = cell(two, 1, 0)
        x.xdotool(display, "mousemove", "--sync", str(top[0]), str(top[1]))
        x.xdotool(display, "click", "--repeat", "3", "--delay", "80", "1")
        time.sleep(0.2)
        key("ctrl+shift+c")
        x.xdotool(display, "type", "--delay", "15", "echo ")
        key("ctrl+shift+v")
        type_line(" > top.txt")
        top_line = int(file_text("top.txt"))
        assert top_line < 300 - rows, f"the top row after the wheel showed {top_line} ({rows} rows)"

        # The drawer's top edge drags it 120 px taller.
        edge = wait_showing("Resize the terminal drawer", "separator")
        ex, ey = tree.center(edge)
        x.xdotool(display, "mousemove", "--sync", str(ex), str(ey))
        x.xdotool(display, "mousedown", "1")
        for step in range(1, 7):
            x.xdotool(display, "mousemove", str(ex), str(ey - 20 * step))
            time.sleep(0.05)
        x.xdotool(display, "mouseup", "1")
        x.wait_for(lambda: abs(tree.center(wait_showing("Resize the terminal drawer", "separator"))[1] - (ey - 120)) <= 2,
                   timeout=10, what="the drawer 120 px taller")
        shot("taller")

        # `exit` closes each tab; the last one takes the drawer with it.
        x.click(display, *cell(two, 5, 0))
        type_line("exit")
        gone("Terminal 2", "terminal")
        wait_showing("Terminal 1", "terminal")
        x.click(display, *cell(wait_showing("Terminal 1", "terminal"), 5, 0))
        type_line("exit")
        gone("Terminal 1", "terminal")
        assert showing("Resize the terminal drawer", "separator") is None, "the drawer closed"
        shot("closed")

        # Quitting ends the shells it leaves open.
        key("ctrl+j")
        wait_showing("Terminal 1", "terminal")
        time.sleep(0.8)
        type_line("echo $$ > shell.pid")
        shell = int(file_text("shell.pid"))
        os.kill(shell, 0)
        key("ctrl+q")
        time.sleep(0.2)
        key("ctrl+q")
        x.click(display, *tree.center(wait_showing("Quit", "push button")))
        app.wait(30)
        assert app.returncode == 0, f"the program ended with {app.returncode}"
        try:
            os.kill(shell, 0)
            raise AssertionError(f"the shell {shell} outlived the program")
        except ProcessLookupError:
            pass
        app.check_qml_warnings()
        print("terminal journey passed")
        return 0
    except Exception:
        if app:
            print(app.report())
        if tree:
            print("showing:", [(n.getRoleName(), n.name) for n in tree.find_all(showing=True) if n.name])
        shot("failure")
        raise
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(10)
        display.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
