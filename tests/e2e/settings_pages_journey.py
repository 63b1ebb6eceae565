#!/usr/bin/env python3
"""The settings pages of providers, General, key bindings, diagnostics and licences in the real
program under Xvfb, with real key presses and clicks.

Usage: settings_pages_journey.py <quorline-code> <screenshot folder>
Ctrl+, then "/" puts the keys in the settings search; "send" and Enter bring the Send shortcut
row to the middle of the page. "Fold finished turns" found the same way is switched off and reset: jq reads both in
settings.json. On Providers the wizard adds Pi "Team A/B" as pi_team_a_b; a variable of it is
made sensitive and given a value, which secrets.json (0600) holds while settings.json keeps it
empty. The Claude instance's models are filtered, and the first moved down: the model order is
stored. Below the card, a usage hub is added with its management key, which only secrets.json
holds. When the test peers' claude is installed, a thread is answered through the stub model
server and Diagnostics kills its agent, which leaves the table. Screenshots of each page, in Bone
and Graphite, go to the folder as pages-*.png. Any QML warning the program prints fails the
journey. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import shutil
import stat
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import (SKIP, Stub, Ui, end_journey, journey_args, make_work, open_program,  # noqa: E402
                     peers_dir, report_failure, saved_files, stub_env)


def jq(path, expression):
    """What jq prints for the expression over the file (raw, compact), or None when it fails."""
    out = subprocess.run(["jq", "-rc", expression, path], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    if not shutil.which("jq"):
        print("skipped: jq missing")
        return SKIP
    program, shots = args
    peers = peers_dir()
    claude = os.path.join(peers, "claude", "node_modules", ".bin", "claude") if peers else None
    if claude and not os.path.exists(claude):
        claude = None

    work, home, config, data, repo = make_work("qc-pages-", "pages")
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder)
    settings_path = os.path.join(folder, "settings.json")
    secrets_path = os.path.join(folder, "secrets.json")
    os.makedirs(os.path.join(home, "claude-config"))
    stub = Stub(work, {"default": {"text": "Hello from the stub."}})
    with open(settings_path, "w") as f:
        json.dump({"update_checks": False, "theme_mode": "light",
                   "providers": [{"id": "claude-e2e", "kind": "claude", "name": "Claude E2E",
                                  "binary": claude or "/nonexistent/claude",
                                  "home": os.path.join(home, "claude-config"), "env": stub_env(stub.url),
                                  "custom_models": [{"slug": f"team-{n}", "name": f"Team model {n}"}
                                                    for n in ("one", "two", "three", "four", "five")]}]}, f)
    with open(secrets_path, "w") as f:
        json.dump({"claude-e2e/ANTHROPIC_API_KEY": "sk-stub-key"}, f)
    os.chmod(secrets_path, 0o600)
    threads = os.path.join(data, "quorline-code", "threads")

    display = x.Display()
    app = None
    tree = None

    def stored(expression, want, path=settings_path):
        x.wait_for(lambda: jq(path, expression) == want, timeout=10,
                   what=f"jq {expression} = {want!r} (now {jq(path, expression)!r})")

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"pages-{name}.png"))

    try:
        tree = x.Accessible("quorline-code")
        app = open_program(display, tree, program, repo, home, config, data)
        screen = Ui(display, tree)
        wait_showing, showing, gone, click, key = screen.wait_showing, screen.showing, screen.gone, screen.click, screen.key

        def page(title):
            if title in ("Diagnostics", "Open source licenses"):
                # Not in the navigation: the General page's About rows open them.
                search(title, slash=False)
                click(wait_showing("View diagnostics" if title == "Diagnostics" else "View licenses", "push button"))
            else:
                click(wait_showing(title, "push button"))
            time.sleep(0.4)

        def type_text(text):
            x.xdotool(display, "type", "--delay", "30", text)

        def in_view(node):
            """Wheels the page until the node's centre is inside the window and holds still (a
            click on a page still moving from the wheel misses)."""
            for _ in range(30):
                _, cy = tree.center(node)
                if 80 < cy < 860:
                    time.sleep(0.1)
                    if tree.center(node)[1] == cy:
                        return node
                    continue
                x.xdotool(display, "mousemove", "900", "450")
                x.xdotool(display, "click", "5" if cy >= 860 else "4")
                time.sleep(0.1)
            return node

        def reveal(name=None, role=None, contains=None):
            """A node further down the page, wheeled into the window."""
            for _ in range(40):
                node = showing(name, role, contains)
                if node is not None:
                    return in_view(node)
                x.xdotool(display, "mousemove", "900", "450")
                x.xdotool(display, "click", "5")
                time.sleep(0.15)
            raise TimeoutError(f"{name or contains} never came into view")

        def in_row(row, name):
            """The button of that name drawn on the row's line."""
            _, ry = tree.center(row)
            for n in tree.find_all(name=name, role="push button", showing=True):
                if abs(tree.center(n)[1] - ry) <= 12:
                    return n
            return None

        def search(text, slash=True):
            if slash:
                key("slash")
            else:  # the field in the navigation column, emptied
                click([n for n in tree.find_all(role="text", showing=True) if tree.center(n)[0] < 280][0])
                key("ctrl+a", "BackSpace")
            type_text(text)
            time.sleep(0.3)
            key("Return")
            time.sleep(0.6)

        agent_pid = None
        if claude:
            # A thread answered through the stub: its agent stays for the next turn.
            field = x.wait_for(lambda: tree.find_all(role="text", showing=True), timeout=40,
                               what="the composer")[-1]
            click(field)
            type_text("Say hello")
            key("Return")
            x.wait_for(lambda: any("Hello from the stub." in t for t, _ in saved_files(threads)), timeout=90,
                       what="the stub's answer")

        key("ctrl+comma")
        wait_showing("Restore device defaults", "push button")

        # "/" on the window moves the keys to the search; "send" and Enter open the row.
        # Its control, the menu showing "Enter", is brought to the middle of the page.
        search("send")
        choice = wait_showing("Enter", "push button")
        assert 250 < tree.center(choice)[1] < 650, f"the Send shortcut row is in the middle: {tree.center(choice)}"
        shot("search-send-shortcut")

        # A switch found by the search, turned off and reset.
        # The keys stayed in the search field: it is clicked this time.
        search("fold finished", slash=False)
        click(wait_showing("Fold finished turns", "check box"))
        stored(".fold_turns", "false")
        click(wait_showing("Reset Fold finished turns", "push button"))
        stored(".fold_turns", "true")
        gone("Reset Fold finished turns", "push button")

        # Providers: the wizard adds Pi "Team A/B".
        page("Providers")
        click(wait_showing("Add provider", "push button"))
        click(wait_showing("Pi", "radio button"))
        click(wait_showing("Next", "push button"))
        click(wait_showing("Label", "text"))
        type_text("Team A/B")
        shot("wizard-identity")
        click(wait_showing("Next", "push button"))
        # The id left empty is derived from the label.
        click(wait_showing("Add instance", "push button"))
        stored('.providers[] | select(.id == "pi_team_a_b") | .name', "Team A/B")
        gone("Add instance", "push button")

        # A sensitive variable of the new instance: its value lives only in secrets.json.
        click(in_view(wait_showing("Add variable", "push button")))
        click(in_view(wait_showing("Variable 1 name", "text")))
        type_text("TEAM_KEY")
        key("Return")
        click(in_view(wait_showing("Plain text", "push button")))
        wait_showing("Sensitive, stored separately", "push button")
        # Masked now, the field has no name in the accessibility tree: it is the one on the key's line.
        key_field = in_view(wait_showing("Variable 1 name", "text"))
        click(x.wait_for(lambda: next((n for n in tree.find_all(role="password text", showing=True)
                                       if abs(tree.center(n)[1] - tree.center(key_field)[1]) <= 8), None),
                         timeout=10, what="the masked value field"))
        type_text("sk-team-secret")
        key("Return")
        stored('."pi_team_a_b/TEAM_KEY"', "sk-team-secret", secrets_path)
        stored('.providers[] | select(.id == "pi_team_a_b") | .env[0] | [.key, .value, .sensitive]',
               '["TEAM_KEY","",true]')
        assert stat.S_IMODE(os.stat(secrets_path).st_mode) == 0o600, "secrets.json is the user's alone"
        shot("providers-team")

        # The Claude instance's models (more than eight with its custom ones, so they have a filter):
        # filtered, then the first moved down.
        page("Providers")
        click(wait_showing("Claude E2E", "list item"))
        wait_showing("Delete instance claude-e2e", "push button")
        filter_field = reveal("Filter models", "text")

        def listed_models():
            rows = sorted((n for n in tree.find_all(role="list item", showing=True) if n.name and
                           in_row(n, "Move down") is not None), key=lambda n: tree.center(n)[1])
            if len(rows) >= 2:
                return rows
            # The filter can come into view with the rows still below the window's edge: a few
            # notches down bring them, and no more, so the page does not run past them.
            if wheeled[0] < 4:
                wheeled[0] += 1
                x.xdotool(display, "mousemove", "900", "450")
                x.xdotool(display, "click", "5")
            return None
        wheeled = [0]
        # The list lays its rows out after the page shows: a busy machine can be a while at it.
        models = x.wait_for(listed_models, timeout=20, what="the instance's models listed")
        first, second = models[0].name, models[1].name
        click(in_view(filter_field))
        type_text(second)
        x.wait_for(lambda: showing(first, "list item") is None, timeout=10, what=f"{first} filtered out")
        wait_showing(second, "list item")
        shot("providers-models-filtered")
        key("ctrl+a", "BackSpace")
        row = in_view(wait_showing(first, "list item"))
        click(in_row(row, "Move down"))
        x.wait_for(lambda: (jq(settings_path, ".model_order | length") or "0") != "0", timeout=10,
                   what="the model order stored")
        def above(a, b):
            na, nb = showing(a, "list item"), showing(b, "list item")
            return na is not None and nb is not None and tree.center(na)[1] < tree.center(nb)[1]
        x.wait_for(lambda: above(second, first), timeout=10, what=f"{second} above {first}")
        shot("providers-models-moved")

        # The usage hubs, at the end of the Providers page: a hub added with its management key,
        # which only secrets.json holds.
        click(reveal("Add hub", "push button"))
        # The form opens below the button, which may sit at the window's bottom edge: it is
        # wheeled into the window once it is there.
        wait_showing("Save", "push button")
        click(reveal("Hub name", "text"))
        type_text("Office")
        click(reveal("Hub URL", "text"))
        type_text("http://127.0.0.1:8317")
        key("Tab")
        type_text("hub-secret")
        click(reveal("Save", "push button"))
        stored(".usage_hubs[0] | [.name, .url]", '["Office","http://127.0.0.1:8317"]')
        stored('."usage_hubs/0"', "hub-secret", secrets_path)
        reveal("Remove", "push button")
        shot("providers-usage-hubs")

        # Diagnostics: the thread's agent in the table, killed from its row.
        page("Diagnostics")
        if claude:
            agent = x.wait_for(lambda: showing(None, "list item", contains="claude"), timeout=30,
                               what="the agent's row")
            agent_pid = int(agent.name.rsplit(" ", 1)[1])
            assert os.path.exists(f"/proc/{agent_pid}")
            shot("diagnostics-agent")
            click(in_row(agent, "KILL"))
            x.wait_for(lambda: not os.path.exists(f"/proc/{agent_pid}")
                       or open(f"/proc/{agent_pid}/stat").read().split(") ")[1][0] == "Z",
                       timeout=10, what="the agent killed")
            gone(agent.name, "list item", timeout=10)
        else:
            print("diagnostics: the test peers' claude is missing; no agent to kill")

        # Each page in Bone, then in Graphite.
        for theme in ("bone", "graphite"):
            if theme == "graphite":
                page("Appearance")
                click(wait_showing("Use Graphite for dark mode", "push button"))
                stored(".theme_mode", "dark")
                time.sleep(0.5)
            for title in ("General", "Providers", "Keybindings", "Diagnostics", "Open source licenses"):
                page(title)
                shot(f"{title.lower().replace(' ', '-')}-{theme}")

        app.quit_and_check()
        print("settings pages journey passed")
        return 0
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        stub.close()
        end_journey(app, display, work)


if __name__ == "__main__":
    sys.exit(main())
