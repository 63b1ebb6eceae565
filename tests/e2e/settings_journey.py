#!/usr/bin/env python3
"""The settings window in the real program under Xvfb, with real key presses and clicks.

Usage: settings_journey.py <quorline-code> <screenshot folder>
Opens the settings with Ctrl+,, searches "chat" and opens the first result with Enter ("Chat
width" on the Appearance page), where "/" searches again, picks "Wide" and resets it, clicks a dark theme's swatch and sees
the window repaint, restores the defaults, and checks that a typed search survives "Back" and
Ctrl+, while the first Escape empties it and the second closes the window. After each step the
settings.json it left is read back and must hold exactly the expected values. Screenshots in
Bone and Graphite go to the folder as settings-*.png. Any QML warning the program prints fails
the journey. Exits 77 (skipped) when a tool it needs is missing."""
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import Ui, end_journey, journey_args, open_program, report_failure, settings_work  # noqa: E402

# The keys the journey changes, with their defaults; every other key must keep its first value.
WATCHED = {"chat_width": "comfortable", "theme_mode": "system", "dark_theme": "graphite", "light_theme": "bone",
           "update_checks": True}


def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args

    # Light, so a dark swatch switches the window to dark. No agent program to probe.
    work, home, config, data, repo, settings_path = settings_work(
        "qc-settings-", {"update_checks": False, "theme_mode": "light", "providers": []})

    display = x.Display()
    app = None
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    showing, click, key = ui.showing, ui.click, ui.key
    baseline = {}

    def stored():
        try:
            with open(settings_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return None

    def expect(**want):
        """settings.json holds `want` for the watched keys (their defaults otherwise) and every
        other key as it was first written."""
        full = {**WATCHED, **want}

        def matches():
            s = stored()
            if s is None:
                return None
            if any(s.get(k, WATCHED[k]) != v for k, v in full.items()):
                return None
            others = {k: v for k, v in s.items() if k not in WATCHED}
            # The program writes the whole record at its first save; from then on nothing else changes.
            if not baseline and "chat_width" in s:
                baseline.update(others)
            return not baseline or others == baseline or None
        try:
            x.wait_for(matches, timeout=60, what=f"settings.json with {want}")
        except TimeoutError:
            s = stored() or {}
            raise AssertionError(f"settings.json: watched {({k: s.get(k) for k in WATCHED})}, want {full}; "
                                 f"changed others {sorted(k for k in s if k not in WATCHED and s[k] != baseline.get(k))}")

    def wait_showing(name, role=None, timeout=60):
        return ui.wait_showing(name, role, timeout=timeout)

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"settings-{name}.png"))

    def background():
        """The window's background colour at a spot of the page area with nothing on it."""
        return x.grab(display).pixel(1380, 880)

    def search_field():
        fields = tree.find_all(role="text", showing=True)
        return fields[0] if fields else None

    def field_text(node):
        t = node.queryText()
        return t.getText(0, t.characterCount)

    try:
        app = open_program(display, tree, program, repo, home, config, data)

        # Ctrl+, opens the settings in place of the workspace.
        key("ctrl+comma")
        wait_showing("Appearance", "push button")
        wait_showing("Restore device defaults", "push button")
        shot("general-bone")
        light_bg = background()
        assert luminance(light_bg) > 128, f"Bone is light, the background is {light_bg}"

        # "chat", Enter: the Appearance page with "Chat width" pulsing.
        click(x.wait_for(search_field, what="the search field"))
        x.xdotool(display, "type", "--delay", "40", "chat")
        wait_showing("Chat width", "push button")
        key("Return")
        x.wait_for(lambda: showing("Comfortable (default)", "push button") and showing("Comfortable", "push button"),
                   what="the Appearance page scrolled to its row")
        time.sleep(0.3)
        shot("chat-width-pulse")
        expect(update_checks=False, theme_mode="light")
        # After the jump the window's own focus has the keys: "/" moves them to the search, untyped.
        key("slash")
        x.xdotool(display, "type", "--delay", "40", "wid")
        x.wait_for(lambda: field_text(search_field()) == "wid", what="the search holding what followed the slash")
        key("Escape")
        x.wait_for(lambda: field_text(search_field()) == "", what="the search emptied")

        # Pick "Wide", then reset it.
        click(wait_showing("Comfortable (default)", "push button"))
        click(wait_showing("Wide", "menu item"))
        expect(update_checks=False, theme_mode="light", chat_width="wide")
        wait_showing("Wide", "push button")
        click(wait_showing("Reset Chat width", "push button"))
        expect(update_checks=False, theme_mode="light")
        wait_showing("Comfortable (default)", "push button")
        assert showing("Reset Chat width", "push button") is None, "no reset at the default"
        shot("appearance-bone")

        # A dark swatch: the theme's slot and the dark mode, and the window repaints.
        click(wait_showing("Use Graphite for dark mode", "push button"))
        expect(update_checks=False, theme_mode="dark")
        dark_bg = x.wait_for(lambda: (lambda c: c if luminance(c) < 100 else None)(background()),
                             timeout=10, what="the window repainted dark")
        shot("appearance-graphite")
        click(wait_showing("Use Tokyo Night for dark mode", "push button"))
        expect(update_checks=False, theme_mode="dark", dark_theme="tokyo-night")
        x.wait_for(lambda: background() != dark_bg, timeout=10, what="the window repainted in Tokyo Night")
        shot("appearance-tokyo-night")

        # Restore defaults, from General.
        click(wait_showing("General", "push button"))
        click(wait_showing("Restore device defaults", "push button"))
        click(wait_showing("Restore defaults", "push button"))
        expect()
        x.wait_for(lambda: luminance(background()) > 128, timeout=10, what="the window back in Bone")
        shot("restored-bone")

        # A typed search survives Back and Ctrl+,; Escape empties it, a second Escape closes.
        click(x.wait_for(search_field, what="the search field"))
        x.xdotool(display, "type", "--delay", "40", "diff")
        wait_showing("Diff colors", "push button")
        click(wait_showing("Back", "push button"))
        x.wait_for(lambda: showing("Restore device defaults", "push button") is None, what="the settings closed")
        key("ctrl+comma")
        wait_showing("Diff colors", "push button")
        assert field_text(search_field()) == "diff", field_text(search_field())
        shot("search-kept")
        key("Escape")
        x.wait_for(lambda: field_text(search_field()) == "", what="the search emptied")
        assert showing("Restore device defaults", "push button") or showing("Appearance", "push button"), \
            "the first Escape keeps the window"
        key("Escape")
        x.wait_for(lambda: showing("Appearance", "push button") is None, what="the settings closed")
        expect()
        app.quit_and_check()
        print("settings journey passed")
        return 0
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


if __name__ == "__main__":
    sys.exit(main())
