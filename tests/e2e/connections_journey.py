#!/usr/bin/env python3
"""The Connections page in the real program under Xvfb, with real clicks and key presses.

Usage: connections_journey.py <quorline-code> <screenshot folder>
Ctrl+, and a click on "Connections" open the page, where only the switch "Allow remote
connections" shows; switched on, the Port field and the key's buttons follow and settings.json
holds remote_server. The port field refuses "80a" (its notice is the offscreen tests') and shows
the stored port again; 9000 is stored. "Add environment" opens the form with the keys in the
pairing field; an address without a key stores nothing and keeps the form; with a key typed
"Connect" stores remote-1 enabled, and its switch and trash button turn it off and remove it.
Screenshots go to the folder as connections-*.png. Any QML warning the program prints fails the
journey. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import Ui, end_journey, journey_args, open_program, report_failure, settings_work  # noqa: E402

def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args

    work, home, config, data, repo, settings_path = settings_work(
        "qc-connections-", {"update_checks": False, "theme_mode": "light", "providers": []})
    display = x.Display()
    app = None
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    showing, wait_showing, click, key = ui.showing, ui.wait_showing, ui.click, ui.key

    def stored():
        try:
            with open(settings_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"connections-{name}.png"))

    def type_text(text):
        x.xdotool(display, "type", "--delay", "30", text)

    def text_of(node):
        t = node.queryText()
        return t.getText(0, t.characterCount)

    def field(name):
        return wait_showing(name, "text")

    try:
        app = open_program(display, tree, program, repo, home, config, data)
        key("ctrl+comma")
        click(wait_showing("Connections", timeout=30))
        switch = wait_showing("Allow remote connections", "check box")
        wait_showing("Add environment", "push button")
        assert showing("Port", "text") is None, "only the switch while not allowed"
        shot("off")

        click(switch)
        x.wait_for(lambda: stored().get("remote_server") is True, timeout=10, what="remote_server in settings.json")
        port = field("Port")
        wait_showing("Make a new key", "push button")
        shot("allowed")

        click(port)
        key("ctrl+a")
        type_text("80a")
        key("Return")
        x.wait_for(lambda: text_of(port) == "47823", timeout=10, what="the stored port again")
        assert stored().get("remote_port", 47823) == 47823
        shot("port-refused")
        click(port)
        key("ctrl+a")
        type_text("9000")
        key("Return")
        x.wait_for(lambda: stored().get("remote_port") == 9000, timeout=10, what="remote_port 9000")

        click(wait_showing("Add environment", "push button"))
        pairing = field("Pairing code")
        x.wait_for(lambda: pairing.getState().contains(tree.pyatspi.STATE_FOCUSED), timeout=10,
                   what="the keys in the pairing field")
        type_text("192.168.2.10")
        click(wait_showing("Connect", "push button"))
        time.sleep(0.5)
        assert not stored().get("remotes"), "nothing stored without a key"
        assert text_of(field("Pairing code")) == "192.168.2.10", "the form stays with what was typed"
        click(field("Name"))
        type_text("Studio")
        key("Tab")  # the masked key field beside it, which assistive technology is not shown
        type_text("secret-key")
        shot("adding")
        click(showing("Connect", "push button"))
        x.wait_for(lambda: len(stored().get("remotes") or []) == 1, timeout=10, what="the host in settings.json")
        host = stored()["remotes"][0]
        assert (host["id"], host["name"], host["address"], host["key"], host["enabled"]) == \
            ("remote-1", "Studio", "192.168.2.10", "secret-key", True), host
        wait_showing("Studio", "check box")
        assert showing("Pairing code", "text") is None, "the form closed"
        shot("environment")

        click(wait_showing("Studio", "check box"))
        x.wait_for(lambda: stored()["remotes"][0]["enabled"] is False, timeout=10, what="the host switched off")
        click(wait_showing("Remove from this device", "push button"))
        x.wait_for(lambda: not stored().get("remotes"), timeout=10, what="the host removed")
        ui.gone("Studio", "check box", timeout=10)
        app.check_qml_warnings()
        print("connections journey passed")
        return 0
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


if __name__ == "__main__":
    sys.exit(main())
