#!/usr/bin/env python3
"""The chat's usage bar and the Usage page in the real program under Xvfb, with real clicks.

Usage: usage_journey.py <quorline-code> <screenshot folder>
Opens the program on a fresh repository with an empty home (no Codex or Pi login): the usage
bar's button opens its popover; "Codex" switches it, and the popover then says "No Codex login
found. Sign in with the Codex CLI or Pi."; "Hide usage bar" hides the bar. Ctrl+U opens the Usage
page, which reads the (empty) session logs and shows when it did; its Limits tab notes that no
limits were reported. settings.json is read back after each choice. Screenshots go to the folder
as usage-*.png. Any QML warning the program prints fails the journey. Exits 77 (skipped) when a
tool it needs is missing."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import Ui, end_journey, journey_args, open_program, report_failure, settings_work  # noqa: E402

NO_LOGIN = "No Codex login found. Sign in with the Codex CLI or Pi."


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args

    work, home, config, data, repo, settings_path = settings_work(
        "qc-usage-", {"update_checks": False, "theme_mode": "dark", "providers": []})
    display = x.Display()
    app = None
    tree = x.Accessible("quorline-code")
    ui = Ui(display, tree)
    showing, wait_showing, click = ui.showing, ui.wait_showing, ui.click

    def stored(key):
        try:
            with open(settings_path, encoding="utf-8") as f:
                return json.load(f).get(key)
        except (OSError, ValueError):
            return None

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"usage-{name}.png"))

    try:
        # An empty home and no CODEX_HOME: no Codex or Pi login anywhere.
        app = open_program(display, tree, program, repo, home, config, data, drop=("WAYLAND_DISPLAY", "CODEX_HOME"))

        # The bar follows Claude by default; its button opens the popover with the sources.
        click(wait_showing("Claude plan limits · click for details", "push button", timeout=30))
        wait_showing("Codex", "radio button")
        assert showing("Claude", "radio button").getState().contains(tree.pyatspi.STATE_CHECKED), "Claude is chosen"
        shot("popover-claude")

        # Codex: the setting is written and the reading finds no login in the empty home.
        click(showing("Codex", "radio button"))
        x.wait_for(lambda: stored("usage_bar") == "codex", timeout=10, what="usage_bar codex in settings.json")
        click(wait_showing("Codex plan limits · click for details", "push button"))
        wait_showing(contains=NO_LOGIN, timeout=20)
        shot("popover-codex")

        # Hide the usage bar: written, and the bar is gone.
        click(wait_showing("Hide usage bar", "radio button"))
        x.wait_for(lambda: stored("usage_bar") == "off", timeout=10, what="usage_bar off in settings.json")
        x.wait_for(lambda: showing(contains="plan limits · click for details") is None, what="the bar hidden")
        shot("bar-hidden")

        # The Usage page: it reads the logs of this machine's agents and says when.
        x.xdotool(display, "key", "ctrl+u")
        wait_showing("Refresh", "push button")
        wait_showing(contains="UPDATED", timeout=20)
        wait_showing(contains="No usage in this range.")
        shot("page")
        click(wait_showing("Limits", "radio button"))
        wait_showing("Limits show once Claude Rido has reported them.")
        shot("page-limits")
        app.quit_and_check()
        print("usage journey passed")
        return 0
    except Exception:
        report_failure(app, tree, shot)
        raise
    finally:
        end_journey(app, display, work)


if __name__ == "__main__":
    sys.exit(main())
