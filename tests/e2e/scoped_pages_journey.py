#!/usr/bin/env python3
"""The scoped settings pages and the archive in the real program under Xvfb, with real key
presses and clicks.

Usage: scoped_pages_journey.py <quorline-code> <screenshot folder>
On Storage types "  ~/wt  " into the worktree location and presses Enter: jq reads "~/wt" in
settings.json, the default note goes and the location's reset comes; the reset brings the note
back. The inactive-worktree switch shows the stepper at 8 and its plus makes 9. On Source Control
it picks "Custom instructions" for the writing style, types instructions and leaves with Tab:
they are stored. A thread archived from the sidebar is deleted from the Archive page (right-click,
Delete, confirm): its thread file is gone, and what is typed next reaches no field behind the
settings window, whose Escape closes it. Screenshots of the four pages, in Bone and Graphite,
with all projects and with the project selected, go to the folder as scoped-*.png. Any QML
warning the program prints fails the journey. Exits 77 (skipped) when a tool it needs is
missing."""
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import SKIP, Ui, end_journey, journey_args, make_work, open_program, report_failure  # noqa: E402


def jq(path, expression):
    """What jq prints for the expression over the file (raw), or None when it fails."""
    out = subprocess.run(["jq", "-r", expression, path], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    if not shutil.which("jq"):
        print("skipped: jq missing")
        return SKIP
    program, shots = args

    work, home, config, data, repo = make_work("qc-scoped-", "scoped")
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder)
    settings_path = os.path.join(folder, "settings.json")
    with open(settings_path, "w") as f:
        json.dump({"update_checks": False, "theme_mode": "light", "providers": []}, f)
    # One thread with a message in the project, as an earlier run left it.
    threads = os.path.join(data, "quorline-code", "threads")
    os.makedirs(threads)
    thread_file = os.path.join(threads, "archive-me.json")
    moment = int(time.time() * 1000) - 3600 * 1000
    with open(thread_file, "w") as f:
        json.dump({"id": "archive-me", "instance": "claude", "provider": "claude", "title": "Old experiment",
                   "title_custom": True, "project": repo, "cwd": repo, "permission_mode": "default",
                   "reasoning": "default", "fast_mode": False, "total_cost": 0.0, "created": moment - 86400 * 1000,
                   "updated": moment, "last_message": moment, "settled": False, "pinned": False, "queue": [],
                   "working": False, "turn_changes": [],
                   "items": [{"type": "user", "text": "try it", "attachments": [], "at": moment}]}, f)

    display = x.Display()
    app = None
    tree = None

    def stored(expression, want):
        x.wait_for(lambda: jq(settings_path, expression) == want, timeout=60,
                   what=f"jq {expression} = {want!r} (now {jq(settings_path, expression)!r})")

    def choose(button, item, role="push button"):
        """Opens a menu from its button and picks an entry. A press that a loaded machine lost (the
        row was still moving under it) leaves no menu: it is pressed again."""
        for attempt in range(3):
            click(wait_showing(button, role))
            try:
                entry = wait_showing(item, "menu item", timeout=20)
                break
            except TimeoutError:
                shot(f"menu-{item.lower().replace(' ', '-')}-unopened-{attempt}")
        else:
            raise TimeoutError(f"the menu of {button!r} never showed {item!r}")
        click(entry)

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"scoped-{name}.png"))

    def field_text(node):
        t = node.queryText()
        return t.getText(0, t.characterCount)

    def page(title):
        click(wait_showing(title, "push button"))
        time.sleep(0.4)

    def four_pages(theme, scope):
        for title in ("Integrations", "Source Control", "Storage", "Archive"):
            page(title)
            shot(f"{title.lower().replace(' ', '-')}-{theme}-{scope}")

    try:
        tree = x.Accessible("quorline-code")
        app = open_program(display, tree, program, repo, home, config, data)
        screen = Ui(display, tree)
        wait_showing, gone, click, key = screen.wait_showing, screen.gone, screen.click, screen.key

        # Archive the thread from its sidebar row.
        row = wait_showing("Old experiment", "list item", timeout=40)
        click(row, button=3)
        click(wait_showing("Archive thread", "menu item"))
        x.wait_for(lambda: json.load(open(thread_file)).get("archived"), timeout=40, what="the thread archived")

        key("ctrl+comma")
        wait_showing("Restore device defaults", "push button")

        # Storage: a typed location is trimmed and stored; the default note gives way to a reset.
        page("Storage")
        wait_showing(None, contains="Default: ")
        location = wait_showing("Worktree location", "text")
        click(location)
        x.xdotool(display, "type", "--delay", "40", "  ~/wt  ")
        key("Return")
        stored(".worktrees_dir", "~/wt")
        gone(contains="Default: ")
        reset = wait_showing("Reset Worktree location", "push button")
        shot("storage-location")
        click(reset)
        stored(".worktrees_dir", "")
        wait_showing(None, contains="Default: ")

        # The inactive clean-up: the switch shows the stepper at 8, its plus makes 9.
        click(wait_showing("Delete inactive worktrees", "check box"))
        stored(".cleanup_inactive_worktrees", "8")
        wait_showing("8", "label")
        click(wait_showing("Increase", "push button"))
        stored(".cleanup_inactive_worktrees", "9")
        wait_showing("9", "label")

        # Source Control: custom writing instructions, stored when the field is left with Tab.
        page("Source Control")
        # Its first visit checks git and gh; the menu may open before they answer, as nothing
        # on the page moves when they do.
        choose("Repository conventions", "Custom instructions")
        stored(".writing_style", "custom")
        box = wait_showing("Source control writing style", "text")
        click(box)
        x.xdotool(display, "type", "--delay", "30", "Short titles, no emoji.")
        key("Tab")
        stored(".writing_instructions", "Short titles, no emoji.")

        # Screenshots: the four pages with all projects, then with the project, in Bone.
        four_pages("bone", "all")
        page("Storage")
        choose("All projects", "repo")
        wait_showing("repo", "push button")
        four_pages("bone", "project")

        # The archived thread goes for good after the question.
        page("Archive")
        row = wait_showing("Old experiment", "list item")
        click(row, button=3)
        click(wait_showing("Delete", "menu item"))
        click(wait_showing("Delete", "push button"))
        x.wait_for(lambda: not os.path.exists(thread_file), timeout=20, what="the thread file deleted")
        gone("Old experiment", "list item")
        # The keys stayed with the settings window, not the chat hidden behind it: what is typed
        # reaches no composer, and Escape closes the window.
        x.xdotool(display, "type", "--delay", "40", "zq")
        key("Escape")
        gone("Appearance", "push button")
        fields = x.wait_for(lambda: tree.find_all(role="text", showing=True), what="the chat's text fields")
        typed = [field_text(f) for f in fields]
        assert not any("zq" in t for t in typed), f"typed into a field behind the settings window: {typed}"
        key("ctrl+comma")
        wait_showing("Appearance", "push button")

        # Graphite, from the Appearance page, and the four pages again.
        page("Appearance")
        click(wait_showing("Use Graphite for dark mode", "push button"))
        stored(".theme_mode", "dark")
        time.sleep(0.5)
        four_pages("graphite", "project")
        page("Storage")
        choose("repo", "All projects")
        wait_showing("All projects", "push button")
        four_pages("graphite", "all")

        app.quit_and_check()
        print("scoped pages journey passed")
        return 0
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


if __name__ == "__main__":
    sys.exit(main())
