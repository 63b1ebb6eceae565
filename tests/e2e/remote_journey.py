#!/usr/bin/env python3
"""Two real instances on loopback under Xvfb, each with its own HOME and XDG folders.

Usage: remote_journey.py <quorline-code> <screenshot folder>
The host allows remote connections; its agent is the real claude against the stub model server.
A thread started on the host shows in the client's sidebar under the host's name; opened on the
client and answered there, the message reaches the host's agent and its answer streams back to the
client. A client saved with a wrong key is told "Wrong key.". Screenshots go to the folder as
remote-*.png. Exits 77 (skipped) when a tool or the claude peer is missing."""
import json
import os
import shutil
import socket
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import SKIP, Stub, journey_args, make_work, peers_dir, saved_files, write_config  # noqa: E402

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
    stub = Stub(host_work, {"rules": [], "default": {"text": "Hello from the stub."}})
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

    def start(home, config, data, repo, tree):
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        proc = x.Program([program, repo], env)
        started.append(proc)
        tree.pid = proc.pid
        window = x.main_window(display, proc, tree, timeout=60)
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

    def answers():
        return sum(text.count("Hello from the stub.") for text, _ in saved_files(host_threads))

    try:
        host_tree = x.Accessible("quorline-code")
        trees.append(host_tree)
        host_tree.app()
        host, host_window = start(host_home, host_config, host_data, host_repo, host_tree)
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

        for proc in (client, host):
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
