#!/usr/bin/env python3
"""Two real instances on loopback under Xvfb, each with its own HOME and XDG folders.

Usage: remote_journey.py <quorline-code> <screenshot folder>
The host allows remote connections; its agent is the real claude against the stub model server.
A thread started on the host shows in the client's sidebar under the host's name; opened on the
client and answered there, the message reaches the host's agent and its answer streams back to the
client. A terminal opened on the client runs its shell on the host: `echo $TERM_PROGRAM` writes
the host's value into the host's project. A tool call the host's agent asks for is approved with a
click on the client and runs on the host. With the host killed the client's Connections page says
"Retrying · …", and a message sent stays in the composer beside the notice that nothing was sent;
with the host started again the link comes back and the same message, sent again, reaches the
host's agent. At the first link the client offers its differing shared settings, and "Leave as is"
keeps the host's. A thread renamed and pinned on the client shows renamed and pinned in the host's
sidebar, and renamed on the host, on the client. The host removed from the client's Connections
page, a shared setting changed on the client, the pairing code copied on the host's page and
pasted into the client's form connects again and offers the changed settings: "Use my settings"
gives the host every shared value and no other, and the host's settings window shows them. The
same address added with a wrong key is told "Wrong key.", and the host's thread is back in the
sidebar. A thread started on the client in the host's project is made on the host and shows once
in each sidebar. Screenshots go to the folder as remote-*.png. Exits 77 (skipped) when a tool or the claude peer is missing."""
import json
import os
import shutil
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import SKIP, Stub, Ui, journey_args, make_work, peers_dir, saved_files, write_config  # noqa: E402

KEY = "5e" * 24
# The settings linked machines share: all an offer may change on the host.
SHARED_KEYS = {
    "default_model", "default_reasoning", "default_access", "workspace", "submodules", "start_from_origin",
    "branch_naming", "branch_prefix", "branch_instructions", "writing_style", "writing_instructions",
    "follow_pr_templates", "worktrees_dir", "cleanup_deleted_worktrees", "cleanup_inactive_worktrees",
    "cleanup_merged_worktrees", "cleanup_unchanged_worktrees", "text_model", "text_reasoning",
    "auto_resume_limited", "snooze_limited", "auto_settle_merged", "auto_settle_inactive", "inactive_days",
    "continue_after_restart", "update_checks", "agent_browser"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def stored(config):
    with open(os.path.join(config, "quorline-code", "settings.json")) as f:
        return json.load(f)


def add_settings(config, extra):
    path = os.path.join(config, "quorline-code", "settings.json")
    with open(path) as f:
        settings = json.load(f)
    settings.update(extra)
    with open(path, "w") as f:
        json.dump(settings, f)


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    peers = peers_dir()
    claude = os.path.join(peers, "claude", "node_modules", ".bin", "claude") if peers else None
    if not claude or not os.path.exists(claude):
        print("skipped: the claude peer is missing")
        return SKIP

    host_work, host_home, host_config, host_data, host_repo = make_work("qc-remote-host-", "remote host")
    client_work, client_home, client_config, client_data, client_repo = make_work("qc-remote-client-", "client")
    stub = Stub(host_work, {"rules": [{"marker": "run the tool", "steps": [
        {"tool_use": [{"name": "Bash", "input": {"command": "echo remote-ok > proof.txt",
                                                 "description": "Write the proof file"}}]},
        {"text": "The tool ran."}]}],
        "default": {"text": "Hello from the stub."}})
    port = free_port()
    write_config(host_home, host_config, claude, stub.url)
    add_settings(host_config, {"remote_server": True, "remote_port": port, "remote_key": KEY})
    write_config(client_home, client_config, None, stub.url)
    # The client's shared settings differ from the host's in one key, and a setting of its own
    # (the chat width) too, which no offer carries; the host has not been offered them yet.
    hosts = [{"id": "remote-1", "name": "Studio", "address": f"127.0.0.1:{port}", "key": KEY,
              "enabled": True, "settings_offered": False}]
    add_settings(client_config, {"remotes": hosts, "follow_pr_templates": False, "chat_width": "wide"})

    display = x.Display()
    started = []
    trees = []
    host_threads = os.path.join(host_data, "quorline-code", "threads")

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"remote-{name}.png"))

    # The host's pairing code names the loopback address, whatever else the machine has.
    fake_bin = os.path.join(host_work, "bin")
    os.makedirs(fake_bin)
    with open(os.path.join(fake_bin, "hostname"), "w") as f:
        f.write("#!/bin/sh\necho 127.0.0.1\n")
    os.chmod(os.path.join(fake_bin, "hostname"), 0o755)
    host_path = {"PATH": fake_bin + os.pathsep + os.environ.get("PATH", "")}

    def start(home, config, data, repo, tree, extra=None):
        env = {**os.environ, **(extra or {}), **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "SHELL": "/bin/bash", "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("PROMPT_COMMAND", None)
        proc = x.Program([program, repo], env)
        started.append(proc)
        tree.pid = proc.pid
        window = x.main_window(display, proc, tree, timeout=60, by_pid=True)
        x.xdotool(display, "windowsize", window, "1400", "900")
        x.xdotool(display, "windowmove", window, "0", "0")
        x.xdotool(display, "windowactivate", "--sync", window)
        x.wait_for(lambda: tree.find(name="Submit message", role="push button"), timeout=90, what="the composer")
        time.sleep(1.0)
        return proc, window

    def composer(tree):
        fields = tree.find_all(role="text", showing=True)
        return fields[-1] if fields else None

    def say(tree, text):
        field = x.wait_for(lambda: composer(tree), timeout=40, what="the composer's text field")
        x.click(display, *tree.center(field))
        x.xdotool(display, "type", "--delay", "20", text)
        x.xdotool(display, "key", "Return")

    def to_front(window, tree, other=None):
        # No window manager: the other window goes off the screen, and a click on the composer
        # gives this one the keys.
        if other is not None:
            x.xdotool(display, "windowmove", other, "1400", "0")
        x.xdotool(display, "windowmove", window, "0", "0")
        x.xdotool(display, "windowraise", window)
        x.xdotool(display, "windowfocus", "--sync", window)
        field = x.wait_for(lambda: composer(tree), timeout=40, what="the composer's text field")
        x.click(display, *tree.center(field))
        time.sleep(0.3)

    def composer_text(tree):
        field = composer(tree)
        if field is None:
            return ""
        t = field.queryText()
        return t.getText(0, t.characterCount)

    def in_host_repo(name):
        path = os.path.join(host_repo, name)
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            return text if text.endswith("\n") else None
        except OSError:
            return None

    def answers():
        return sum(text.count("Hello from the stub.") for text, _ in saved_files(host_threads))

    def host_record(title):
        return next((r for _, r in saved_files(host_threads) if r.get("title") == title), None)

    def row_menu(tree_ui, title, entry):
        """The sidebar row's context menu, and a click on its entry."""
        tree_ui.click(tree_ui.wait_showing(title, "list item", timeout=60), button=3)
        tree_ui.click(tree_ui.wait_showing(entry, "menu item", timeout=30))

    def rename(tree_ui, title, new_title):
        tree_ui.click(tree_ui.wait_showing(title, "list item", timeout=60), button=3)
        tree_ui.click(tree_ui.wait_showing("Rename thread", "menu item", timeout=30))
        # The entry's press turns the row into a field holding the title, with the keys.
        field = tree_ui.wait_showing("Rename thread", "text", timeout=30)
        t = field.queryText()
        assert t.getText(0, t.characterCount) == title, t.getText(0, t.characterCount)
        tree_ui.key("ctrl+a")
        x.xdotool(display, "type", "--delay", "20", new_title)
        tree_ui.key("Return")
        tree_ui.wait_showing(new_title, "list item", timeout=60)
        assert new_title not in composer_text(tree_ui.tree), "the new title went into the composer"

    def pinned_in_sidebar(tree_ui, title):
        """Whether the row shows as pinned: its menu offers to unpin it then."""
        tree_ui.click(tree_ui.wait_showing(title, "list item", timeout=60), button=3)
        entry = x.wait_for(lambda: tree_ui.showing("Unpin thread", "menu item") or tree_ui.showing("Pin thread", "menu item"),
                           timeout=30, what=f"the menu of {title!r}")
        tree_ui.key("Escape")
        tree_ui.gone(entry.name, "menu item", timeout=30)
        return entry.name == "Unpin thread"

    def pick(tree_ui, button, item, done):
        """The choice `item` of the dropdown `button`, once: the page's tool check may end while
        the menu is open, and nothing on the page moves when it does."""
        tree_ui.click(tree_ui.wait_showing(button, "push button", timeout=30))
        tree_ui.click(x.wait_for(lambda: tree_ui.showing(item, "menu item"), timeout=30, what=item))
        x.wait_for(done, timeout=30, what=f"{item} chosen")

    def checked(node):
        return node.getState().contains(host_tree.pyatspi.STATE_CHECKED)

    try:
        host_tree = x.Accessible("quorline-code")
        trees.append(host_tree)
        host_tree.app()
        host, host_window = start(host_home, host_config, host_data, host_repo, host_tree, host_path)
        say(host_tree, "Say hello")
        x.wait_for(lambda: answers() >= 1, timeout=90, what="the host's answer saved")
        record = x.wait_for(lambda: next((r for _, r in saved_files(host_threads)), None), timeout=30,
                            what="the host's thread file")
        title = record.get("title")
        shot("host")

        client_tree = x.Accessible("quorline-code")
        trees.append(client_tree)
        client, client_window = start(client_home, client_config, client_data, client_repo, client_tree)
        ui = Ui(display, client_tree)

        # Studio's settings arrive for the first time and a shared one differs: the client offers
        # its own, once. "Leave as is" keeps the host's and marks the host as offered.
        ui.wait_showing("Use your settings on Studio?", timeout=90)
        intro = ui.wait_showing(contains="Studio is connected.", timeout=30)
        assert intro.name.endswith("differ from this device's: Follow change request templates."), intro.name
        shot("client-offer")
        ui.click(ui.wait_showing("Leave as is", "push button", timeout=30))
        ui.gone("Use your settings on Studio?", timeout=30)
        x.wait_for(lambda: stored(client_config)["remotes"][0].get("settings_offered") is True, timeout=30,
                   what="Studio marked as offered")
        assert stored(host_config).get("follow_pr_templates", True) is True, "Leave as is changed the host"

        # The host's thread in the client's sidebar.
        row = x.wait_for(lambda: next(iter(client_tree.find_all(name=title, role="list item", showing=True)), None),
                         timeout=60, what=f"the host's thread {title!r} on the client")
        shot("client-sidebar")

        # Opened on the client, then answered there: the message reaches the host's agent, whose
        # answer is saved on the host. (The transcript is not in the accessibility tree: the
        # client's copy of it shows in the screenshots, and the headless loopback tests compare it.)
        x.click(display, *client_tree.center(row))
        x.wait_for(lambda: client_tree.find_all(role="frame", contains=f"{title} \u2014"), timeout=60,
                   what="the host's thread open on the client")
        time.sleep(1.0)
        shot("client-opened")
        say(client_tree, "Say hello from the client")
        x.wait_for(lambda: any("Say hello from the client" in text for text, _ in saved_files(host_threads)),
                   timeout=60, what="the client's message on the host")
        x.wait_for(lambda: answers() >= 2, timeout=90, what="the host agent's second answer")
        time.sleep(2.0)  # the next publish passes reach the client's window
        shot("client-answered")

        # A terminal of the host's thread, opened on the client: its shell runs on the host, in the
        # host's project, with the host's TERM_PROGRAM.
        x.xdotool(display, "key", "ctrl+j")
        ui.wait_showing("Terminal 1", "terminal")
        time.sleep(0.8)  # the prompt
        x.xdotool(display, "type", "--delay", "15", "echo $TERM_PROGRAM > term-program.txt")
        x.xdotool(display, "key", "Return")
        term_program = x.wait_for(lambda: in_host_repo("term-program.txt"), timeout=60,
                                  what="the remote shell's output in the host's project")
        assert term_program == "quorline-code\n", repr(term_program)
        assert not os.path.exists(os.path.join(client_repo, "term-program.txt")), "the shell ran on the client"
        shot("client-terminal")
        # `exit` ends the host's shell, which closes the client's tab.
        x.xdotool(display, "type", "--delay", "15", "exit")
        x.xdotool(display, "key", "Return")
        ui.gone("Terminal 1", "terminal")

        # A tool call of the host's agent, approved on the client: it runs on the host, not before.
        say(client_tree, "Please run the tool")
        approve = ui.wait_showing("Approve", "push button", timeout=90)
        shot("client-approval")
        assert in_host_repo("proof.txt") is None, "the tool ran before the approval"
        ui.click(approve)
        proof = x.wait_for(lambda: in_host_repo("proof.txt"), timeout=90, what="the approved tool on the host")
        assert proof == "remote-ok\n", repr(proof)
        x.wait_for(lambda: any("The tool ran." in text for text, _ in saved_files(host_threads)), timeout=90,
                   what="the agent's answer after the tool")

        # Renamed and pinned on the client: the host carries both out, and its own sidebar shows
        # them; renamed on the host: the client's row follows.
        host_ui = Ui(display, host_tree)
        rename(ui, title, "Renamed on client")
        x.wait_for(lambda: host_record("Renamed on client"), timeout=60, what="the client's rename saved on the host")
        row_menu(ui, "Renamed on client", "Pin thread")
        x.wait_for(lambda: (host_record("Renamed on client") or {}).get("pinned"), timeout=60,
                   what="the client's pin saved on the host")
        to_front(host_window, host_tree, client_window)
        host_ui.wait_showing("Renamed on client", "list item", timeout=60)
        assert pinned_in_sidebar(host_ui, "Renamed on client"), "the host's row is not pinned"
        shot("host-renamed-pinned")
        rename(host_ui, "Renamed on client", "Renamed on host")
        to_front(client_window, client_tree, host_window)
        ui.wait_showing("Renamed on host", "list item", timeout=60)
        assert pinned_in_sidebar(ui, "Renamed on host"), "the client's row is not pinned"
        x.wait_for(lambda: (host_record("Renamed on host") or {}).get("pinned"), timeout=60,
                   what="the host's rename saved")
        shot("client-renamed-on-host")
        title = "Renamed on host"

        # Later turns still meet the tool's marker in the conversation, so the stub keeps its
        # last step for them.
        def replies():
            return sum(text.count("The tool ran.") for text, _ in saved_files(host_threads))

        before = replies()

        # The host goes away: the link retries, and a message sent meanwhile is kept.
        host.kill()
        host.wait(30)

        def settings_page():
            x.xdotool(display, "key", "ctrl+comma")
            ui.click(ui.wait_showing("Connections", timeout=30))
            ui.wait_showing("Allow remote connections", "check box", timeout=30)

        def close_settings():
            x.xdotool(display, "key", "Escape")
            ui.gone("Allow remote connections", "check box", timeout=30)
            to_front(client_window, client_tree, host_window)

        settings_page()
        ui.wait_showing(contains="Retrying \u00b7 ", timeout=90)
        shot("client-retrying")
        close_settings()
        say(client_tree, "Sent while away")
        ui.wait_showing(contains="Studio isn't connected; nothing was sent.", timeout=60)
        assert "Sent while away" in composer_text(client_tree), repr(composer_text(client_tree))
        assert not any("Sent while away" in text for text, _ in saved_files(host_threads))
        shot("client-away")

        # The host back: the link connects again and the thread follows it.
        host, host_window = start(host_home, host_config, host_data, host_repo, host_tree, host_path)
        to_front(client_window, client_tree, host_window)
        settings_page()
        ui.wait_showing(contains="Connected to ", timeout=120)
        shot("client-reconnected")
        close_settings()
        assert "Sent while away" in composer_text(client_tree), repr(composer_text(client_tree))
        field = composer(client_tree)
        x.click(display, *client_tree.center(field))
        x.xdotool(display, "key", "Return")
        x.wait_for(lambda: any("Sent while away" in text for text, _ in saved_files(host_threads)),
                   timeout=90, what="the kept message on the host")
        x.wait_for(lambda: replies() > before, timeout=90, what="the host agent's answer after the link came back")
        shot("client-followed")

        # The pairing code: copied on the host's Connections page, pasted into the client's form.
        to_front(host_window, host_tree, client_window)
        x.xdotool(display, "key", "ctrl+comma")
        host_ui.click(host_ui.wait_showing("Connections", timeout=30))
        host_ui.click(host_ui.wait_showing("Copy pairing code", "push button", timeout=60))
        host_ui.wait_showing(contains="Pairing code copied.", timeout=30)
        x.xdotool(display, "key", "Escape")
        to_front(client_window, client_tree, host_window)

        settings_page()
        ui.click(ui.wait_showing("Remove from this device", "push button", timeout=30))
        ui.gone("Remove from this device", "push button", timeout=30)

        # A shared setting changed on the client while it is linked to no machine: only this
        # device's settings change.
        ui.click(ui.wait_showing("Source Control", "push button", timeout=30))
        pick(ui, "Repository conventions", "Conventional Commits",
             lambda: stored(client_config).get("writing_style") == "conventional")
        ui.wait_showing("Conventional Commits", "push button", timeout=30)
        ui.click(ui.wait_showing("Connections", "push button", timeout=30))
        ui.click(ui.wait_showing("Add environment", "push button", timeout=30))
        ui.click(ui.wait_showing("Pairing code", "text", timeout=30))
        x.xdotool(display, "key", "ctrl+a")
        x.xdotool(display, "key", "ctrl+v")
        ui.click(ui.wait_showing("Connect", "push button", timeout=30))
        ui.wait_showing(contains="Connected to ", timeout=120)
        shot("client-paired")

        # The host added afresh has not been offered the client's settings: both changed shared
        # settings are offered, and "Use my settings" gives the host those and nothing else.
        label = f"127.0.0.1:{port}"
        host_before = stored(host_config)
        ui.wait_showing(f"Use your settings on {label}?", timeout=90)
        intro = ui.wait_showing(contains=f"{label} is connected.", timeout=30)
        assert intro.name.endswith(": Source control writing style, Follow change request templates."), intro.name
        shot("client-offer-use")
        ui.click(ui.wait_showing("Use my settings", "push button", timeout=30))
        ui.gone(f"Use your settings on {label}?", timeout=30)
        x.wait_for(lambda: stored(host_config).get("writing_style") == "conventional"
                   and stored(host_config).get("follow_pr_templates") is False, timeout=60,
                   what="the client's shared settings in the host's settings.json")
        # The host writes out all its settings now: what it had of its own stays, the client's own
        # chat width and environments stay behind, and every shared value is the client's.
        host_after, client_now = stored(host_config), stored(client_config)
        kept = {k: (host_before.get(k), host_after.get(k)) for k in ("remote_server", "remote_port", "remote_key")
                if host_before.get(k) != host_after.get(k)}
        assert not kept, f"the host's own settings changed: {kept}"
        assert [(p["id"], p["binary"]) for p in host_before["providers"]] == \
            [(p["id"], p["binary"]) for p in host_after["providers"] if p["id"] == "claude-e2e"], host_after["providers"]
        assert host_after.get("chat_width") != "wide" and not host_after.get("remotes"), host_after
        unlike = {k: (client_now.get(k), host_after.get(k)) for k in SHARED_KEYS if client_now.get(k) != host_after.get(k)}
        assert not unlike, f"shared settings the host did not take: {unlike}"

        # The same address with a wrong key is refused.
        ui.click(ui.wait_showing("Add environment", "push button", timeout=30))
        ui.click(ui.wait_showing("Pairing code", "text", timeout=30))
        x.xdotool(display, "type", "--delay", "10", f"127.0.0.1:{port}/{'0' * 48}")
        ui.click(ui.wait_showing("Connect", "push button", timeout=30))
        ui.wait_showing(contains="\u00b7 Wrong key.", timeout=120)
        shot("client-wrong-key")
        close_settings()
        ui.wait_showing(title, "list item", timeout=60)

        # A thread started on the client in the host's project: the host makes it at the first
        # message, and the client's draft takes the host's thread as its own, so each sidebar
        # holds it once.
        ui.click(ui.wait_showing(title, "list item", timeout=60))
        x.wait_for(lambda: client_tree.find_all(role="frame", contains=f"{title} \u2014"), timeout=60,
                   what="the host's thread open on the client")
        rows_before = len(client_tree.find_all(role="list item", showing=True))
        ids_before = {r.get("id") for _, r in saved_files(host_threads)}
        x.xdotool(display, "key", "ctrl+shift+n")
        x.wait_for(lambda: client_tree.find_all(role="frame", contains="New thread \u2014"), timeout=60,
                   what="the draft open on the client")
        ui.wait_showing(label, "push button", timeout=30)  # the strip names the host, not its id
        say(client_tree, "Started on the client")
        # (The client has no model of the host's to pick, so the host's agent does not answer it.)
        x.wait_for(lambda: any("Started on the client" in text for text, _ in saved_files(host_threads)),
                   timeout=90, what="the client's new thread saved on the host")
        made = [r for t, r in saved_files(host_threads) if "Started on the client" in t]
        assert len(made) == 1 and made[0].get("id") not in ids_before, [r.get("id") for r in made]
        started_title = made[0].get("title")
        ui.wait_showing(started_title, "list item", timeout=60)
        x.wait_for(lambda: len(client_tree.find_all(role="list item", showing=True)) == rows_before + 1, timeout=60,
                   what="one row for the new thread on the client")
        assert len(client_tree.find_all(name=started_title, role="list item", showing=True)) == 1
        shot("client-started")

        # The host's settings window shows what the client gave it.
        to_front(host_window, host_tree, client_window)
        host_ui.wait_showing(started_title, "list item", timeout=60)
        assert len(host_tree.find_all(name=started_title, role="list item", showing=True)) == 1
        x.xdotool(display, "key", "ctrl+comma")
        host_ui.click(host_ui.wait_showing("Source Control", "push button", timeout=30))
        host_ui.wait_showing("Conventional Commits", "push button", timeout=30)
        templates = host_ui.wait_showing("Follow change request templates", "check box", timeout=30)
        assert not checked(templates), "the host shows Follow change request templates on"
        shot("host-settings-used")
        x.xdotool(display, "key", "Escape")

        for proc in started:
            proc.check_qml_warnings()
        print("remote journey: passed; screenshots in", shots)
        return 0
    except Exception:
        shot("failure")
        for tree in trees:
            print("showing:", [(n.getRoleName(), n.name) for n in tree.find_all(showing=True) if n.name], flush=True)
        for proc in started:
            print("program output:", proc.output()[-8000:], sep="\n", flush=True)
        raise
    finally:
        for proc in started:
            if proc.poll() is None:
                proc.kill()
        display.close()
        stub.close()
        shutil.rmtree(host_work, ignore_errors=True)
        shutil.rmtree(client_work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
