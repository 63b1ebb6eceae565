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
host's agent. The host removed from the client's Connections page, the pairing code copied on the
host's page and pasted into the client's form connects again, and the host's thread is back in the
sidebar; the same address added with a wrong key is told "Wrong key.". Screenshots go to the
folder as remote-*.png. Exits 77 (skipped) when a tool or the claude peer is missing."""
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


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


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
    hosts = [{"id": "remote-1", "name": "Studio", "address": f"127.0.0.1:{port}", "key": KEY,
              "enabled": True, "settings_offered": True}]
    add_settings(client_config, {"remotes": hosts})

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
        ui = Ui(display, client_tree)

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
        host_ui = Ui(display, host_tree)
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
        ui.click(ui.wait_showing("Add environment", "push button", timeout=30))
        ui.click(ui.wait_showing("Pairing code", "text", timeout=30))
        x.xdotool(display, "key", "ctrl+a")
        x.xdotool(display, "key", "ctrl+v")
        ui.click(ui.wait_showing("Connect", "push button", timeout=30))
        ui.wait_showing(contains="Connected to ", timeout=120)
        shot("client-paired")

        # The same address with a wrong key is refused.
        ui.click(ui.wait_showing("Add environment", "push button", timeout=30))
        ui.click(ui.wait_showing("Pairing code", "text", timeout=30))
        x.xdotool(display, "type", "--delay", "10", f"127.0.0.1:{port}/{'0' * 48}")
        ui.click(ui.wait_showing("Connect", "push button", timeout=30))
        ui.wait_showing(contains="\u00b7 Wrong key.", timeout=120)
        shot("client-wrong-key")
        close_settings()
        ui.wait_showing(title, "list item", timeout=60)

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
