#!/usr/bin/env python3
"""The chat view's composer in the real program under Xvfb, with real key presses and clicks.

Usage: composer_journey.py <quorline-code> <screenshot folder>
On a fresh git repository with a few branches: types markdown into the composer and reads the
styling off the screen; narrows the window step by step and follows the controls row as it
shrinks its chips and folds them into the overflow button; opens the branch picker and finds the
repository's refs. With the real Claude Rido against the stub model server it queues a follow-up
while the agent is busy, interrupts a turn with Escape and changes the model from the controls
row, each checked in the stub's request log; then a new thread switched to the real Pi in the model
picker takes the same send, queue, interrupt and model change. Any QML warning the program prints
fails the journey.
Screenshots go to the folder as composer-*.png. Exits 77 (skipped) when a tool it needs is
missing."""
import json
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import Stub, git, journey_args, make_work, peers_dir, saved_files, stub_env  # noqa: E402

# The stub's replies: the slow one keeps the agent busy until the journey has found the queued
# message (a file of the journey ends its pauses), the cut-off one until it is interrupted.
SCRIPT = {"rules": [
    {"marker": "take your time", "steps": [{"text": "Slow reply done.", "chunks": 40, "delay_ms": 1500}]},
    {"marker": "queued follow-up", "steps": [{"text": "Follow-up answered."}]},
    {"marker": "never finish", "steps": [{"text": "This reply is cut off. " * 20, "chunks": 200, "delay_ms": 300}]},
    {"marker": "after the stop", "steps": [{"text": "Back after the stop."}]},
    {"marker": "which model", "steps": [{"text": "Model noted."}]}],
    "default": {"text": "Hello from the stub."}}


def write_config(home, config, claude, pi, url):
    folder = os.path.join(config, "quorline-code")
    os.makedirs(folder, exist_ok=True)
    providers, secrets = [], {}
    if claude:
        os.makedirs(os.path.join(home, "claude-config"), exist_ok=True)
        providers.append({"id": "claude-e2e", "kind": "claude", "binary": claude,
                          "home": os.path.join(home, "claude-config"), "env": stub_env(url),
                          "custom_models": [{"slug": "claude-stub-other", "name": "Stub Other"}]})
        secrets["claude-e2e/ANTHROPIC_API_KEY"] = "sk-stub-key"
    if pi:
        pi_home = os.path.join(home, "pi-agent")
        os.makedirs(pi_home, exist_ok=True)
        with open(os.path.join(pi_home, "models.json"), "w") as f:
            json.dump({"providers": {"stub": {
                "baseUrl": url, "api": "anthropic-messages", "apiKey": "sk-stub-key",
                "models": [{"id": model, "name": name, "reasoning": False, "input": ["text"],
                            "contextWindow": 100000, "maxTokens": 1000,
                            "cost": {"input": 0, "output": 0, "cacheRead": 0, "cacheWrite": 0}}
                           for model, name in (("stub-model", "Stub Pi One"), ("stub-model-2", "Stub Pi Two"))]}}}, f)
        providers.append({"id": "pi-e2e", "kind": "pi", "binary": pi, "home": pi_home, "env": stub_env(url)})
        secrets["pi-e2e/ANTHROPIC_API_KEY"] = "sk-stub-key"
    with open(os.path.join(folder, "settings.json"), "w") as f:
        json.dump({"update_checks": False, "providers": providers}, f)
    path = os.path.join(folder, "secrets.json")
    with open(path, "w") as f:
        json.dump(secrets, f)
    os.chmod(path, 0o600)


# ---- reading the screen ----

def luminance(rgb):
    return 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]


class TextLines:
    """The text of a crop, line by line: per column, how much ink it holds (the sum of how far its
    pixels are from the background) and its strongest contrast."""

    def __init__(self, image):
        counts = {}
        for y in range(image.height):
            for xx in range(image.width):
                p = image.pixel(xx, y)
                counts[p] = counts.get(p, 0) + 1
        background = luminance(max(counts, key=counts.get))
        far = [[abs(luminance(image.pixel(xx, y)) - background) for xx in range(image.width)]
               for y in range(image.height)]
        rows, start = [], None
        for y in range(image.height + 1):
            inked = y < image.height and max(far[y]) > 40
            if inked and start is None:
                start = y
            elif not inked and start is not None:
                if y - start >= 4:
                    rows.append((start, y))
                start = None
        self.lines = []
        for top, bottom in rows:
            ink = [sum(far[y][xx] for y in range(top, bottom) if far[y][xx] > 20) for xx in range(image.width)]
            peak = [max(far[y][xx] for y in range(top, bottom)) for xx in range(image.width)]
            self.lines.append((ink, peak))

    def runs(self, line, gap, left=0, right=None):
        """The inked column ranges of a line (within left..right) split where at least `gap`
        empty columns stand."""
        ink = self.lines[line][0]
        right = len(ink) if right is None else right
        out, begin, empty = [], None, 0
        for xx in range(left, right + 1):
            if xx < right and ink[xx] > 0:
                if begin is None:
                    begin = xx
                empty = 0
            elif begin is not None:
                empty += 1
                if empty >= gap or xx == right:
                    out.append((begin, xx - empty + 1))
                    begin, empty = None, 0
        return out

    def ink(self, line, span):
        return sum(self.lines[line][0][span[0]:span[1]])

    def contrast(self, line, span):
        return max(self.lines[line][1][span[0]:span[1]])


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    peers = peers_dir()

    def peer(name):
        path = os.path.join(peers, name, "node_modules", ".bin", name) if peers else None
        return path if path and os.path.exists(path) else None

    claude, pi = peer("claude"), peer("pi")

    work, home, config, data, repo = make_work("qc-composer-", "composer")
    for branch in ("feature/alpha", "fix/beta-run"):
        git(repo, "branch", branch)

    release = os.path.join(work, "release-slow-reply")
    script = json.loads(json.dumps(SCRIPT))
    script["rules"][0]["steps"][0]["until"] = release
    stub = Stub(work, script)

    def hold_slow_reply(held):
        """While held, the slow reply pauses before each of its parts (a minute in all)."""
        if held and os.path.exists(release):
            os.remove(release)
        elif not held:
            open(release, "w").close()
    display = x.Display()
    app = None
    tree = None

    threads = os.path.join(data, "quorline-code", "threads")

    def thread_texts(provider=None):
        """The saved thread files' text, of one agent kind's threads when given."""
        return "".join(text for text, record in saved_files(threads)
                       if provider is None or record.get("provider") == provider)

    def queued(text):
        """Whether a saved thread holds `text` in its queue."""
        return any(text in json.dumps(record.get("queue") or []) for _, record in saved_files(threads))

    def requests():
        if not os.path.exists(stub.log):
            return []
        with open(stub.log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def asked(text):
        return [r for r in requests() if text in (r.get("user") or "")]

    def showing(name=None, role=None, contains=None):
        nodes = tree.find_all(name=name, role=role, contains=contains, showing=True)
        return nodes[0] if nodes else None

    def extents(node):
        box = node.queryComponent().getExtents(tree.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def composer():
        fields = tree.find_all(role="text", showing=True)
        return fields[-1] if fields else None

    def focus_composer():
        field = x.wait_for(composer, timeout=40, what="the composer's text field")
        x.click(display, *tree.center(field))
        return field

    def clear_composer():
        focus_composer()
        x.xdotool(display, "key", "ctrl+a")
        x.xdotool(display, "key", "BackSpace")

    def say(text, click=True):
        """Types a message and sends it; without `click` the keys are already in the composer (a
        search of the accessibility tree takes seconds once the window holds two threads)."""
        if click:
            focus_composer()
        x.xdotool(display, "type", "--delay", "15", text)
        x.xdotool(display, "key", "Return")

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"composer-{name}.png"))

    def controls():
        """The controls row's buttons left of the footer, by position: (name, x, width)."""
        buttons = tree.find_all(role="push button", showing=True)

        def first(name):
            return next((n for n in buttons if n.name == name), None)
        send = first("Submit message") or first("Interrupt")
        attach = first("Attach files")
        if send is None:
            return []
        boxes = dict(zip((n.path for n in buttons), tree.extents(buttons)))
        _, sy, _, sh = boxes[send.path]
        limit = boxes[attach.path][0] if attach else boxes[send.path][0]
        row = []
        for n in buttons:
            bx, by, bw, bh = boxes[n.path]
            if bx < limit and abs((by + bh // 2) - (sy + sh // 2)) <= 4 and bw > 0:
                row.append((n.name or "", bx, bw))
        return sorted(row, key=lambda r: r[1])

    def click_model_chip():
        """Clicks the controls row's first chip, the model's. Its name is read afresh until the
        button of that name is found: a new thread's row changes its chips as it settles."""
        def chip_center():
            row = controls()
            node = showing(row[0][0], "push button") if row else None
            try:
                return tree.center(node) if node else None
            except Exception:  # gone since it was found
                return None
        x.click(display, *x.wait_for(chip_center, timeout=30, what="the model chip"))

    readings = []

    def settled_controls(width):
        """The controls row once the window is `width` wide and two readings in a row agree (the
        layout follows a resize a frame or more later)."""
        frames = tree.find_all(role="frame", showing=True)
        if not frames or extents(frames[0])[2] != width:
            readings.clear()
            return None
        row = controls()
        readings.append(row)
        if len(readings) >= 2 and readings[-2] == row and row:
            readings.clear()
            return row
        return None

    try:
        write_config(home, config, claude, pi, stub.url)
        env = {**os.environ, **display.env(), "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.pop("WAYLAND_DISPLAY", None)
        tree = x.Accessible("quorline-code")
        tree.app()
        app = x.Program([program, repo], env)
        tree.pid = app.pid
        window = x.main_window(display, app, tree, timeout=60)
        x.xdotool(display, "windowactivate", "--sync", window)
        x.wait_for(lambda: showing("Submit message", "push button"), timeout=30, what="the composer")

        # a. Markdown styling while typing: the heading line is bold throughout, its markup dimmed;
        # the same words on a plain line below are regular, except the strong run.
        focus_composer()
        x.xdotool(display, "type", "--delay", "15", "# T **b** /cmd")
        x.xdotool(display, "key", "shift+Return")
        # Two blanks keep the blinking cursor apart from the last word.
        x.xdotool(display, "type", "--delay", "15", "T **b** /cmd  ")
        x.xdotool(display, "mousemove", "0", "0")
        time.sleep(0.3)
        field = composer()
        fx, fy, fw, fh = extents(field)
        crop = x.grab(display).crop(fx, fy, min(fw, 260), fh)
        crop.save(os.path.join(shots, "composer-styles.png"))
        text = TextLines(crop)
        assert len(text.lines) == 2, f"two lines of text in {crop.width}x{crop.height}"
        # Words: "# T", "**b**", "/cmd" above and "T", "**b**", "/cmd" below.
        top, bottom = text.runs(0, 3), text.runs(1, 3)
        # The heading's "# T" reads as one word or two, as the renderer spaces its glyphs.
        if len(top) == 4:
            hash_, heading_t = top[0], top[1]
            top = [(top[0][0], top[1][1])] + top[2:]
        else:
            hash_, heading_t = text.runs(0, 1, *top[0])[0], text.runs(0, 1, *top[0])[-1]
        assert len(top) == 3 and len(bottom) in (3, 4), f"three words a line (and the cursor): {top} {bottom}"
        ratio = text.ink(0, top[2]) / text.ink(1, bottom[2])
        assert ratio > 1.2, f"the heading's /cmd is bold, the plain one is not (ink ratio {ratio:.2f})"
        ratio = text.ink(0, heading_t) / text.ink(1, bottom[0])
        assert ratio > 1.15, f"the heading's T is bold, the plain one is not (ink ratio {ratio:.2f})"
        ratio = text.ink(0, top[1]) / text.ink(1, bottom[1])
        assert 0.85 < ratio < 1.15, f"the strong run looks the same on both lines (ink ratio {ratio:.2f})"
        assert text.contrast(0, hash_) < text.contrast(0, heading_t) - 10, "the heading's # is dimmed"
        clear_composer()

        # b. Narrowing the window: the chips lose their labels, then fold into "composer-more",
        # access before reasoning. Below 820 px (the window's minimum, which only a window
        # manager enforces) the card gets narrow enough to fold both.
        steps = []
        for width in (1280, 980, 820, 760, 700, 660, 620, 600, 580, 540):
            x.xdotool(display, "windowsize", window, str(width), "840")
            row = x.wait_for(lambda: settled_controls(width), timeout=15, step=0.15,
                             what=f"the controls row at {width} px")
            steps.append((width, row))
            shot(f"width-{width}")
        print("controls by width:", json.dumps(steps), flush=True)
        full = steps[0][1]
        assert len(full) == 3 and "More composer controls" not in [n for n, _, _ in full], \
            f"model, reasoning and access chips in full at first: {full}"
        (_, _, model_width), (reasoning_name, _, reasoning_width), (_, _, access_width) = full
        rank = {"full": 0, "compact": 1, "folded": 2}

        def states(row):
            chips = [r for r in row[1:] if r[0] != "More composer controls"]
            reasoning = [r for r in chips if r[0] == reasoning_name]
            access = [r for r in chips if r[0] != reasoning_name]

            def state(found, width):
                return "folded" if not found else "compact" if found[0][2] < width // 2 else "full"
            return state(reasoning, reasoning_width), state(access, access_width)

        seen = [states(row) for _, row in steps]
        for (width, row), (reasoning, access) in zip(steps, seen):
            assert rank[access] >= rank[reasoning], f"access shrinks before reasoning: {width} {row}"
            folded = "More composer controls" in [n for n, _, _ in row]
            assert folded == (access == "folded"), f"the overflow button comes with the first fold: {width} {row}"
            assert row[0][2] == model_width, f"the model chip stays whole: {width} {row}"
        for before, after in zip(seen, seen[1:]):
            assert all(rank[a] >= rank[b] for a, b in zip(after, before)), f"narrower never unfolds: {seen}"
        assert ("full", "compact") in seen and ("compact", "compact") in seen, f"labels drop first: {seen}"
        assert ("compact", "folded") in seen and seen[-1] == ("folded", "folded"), f"then the chips fold: {seen}"

        # The folded controls are in the overflow popover; a choice there reaches the thread.
        more = showing("More composer controls", "push button")
        x.click(display, *tree.center(more))
        x.wait_for(lambda: showing("Access", "heading"), timeout=10, what="the overflow popover")
        shot("overflow-popover")
        rows = [n.name for n in tree.find_all(role="radio button", showing=True)]
        assert {"Supervised", "Auto-accept edits", "Full access"} <= set(rows), f"the access rows: {rows}"
        assert reasoning_name in rows, f"the folded reasoning rows are there too: {rows}"
        checked = [n.name for n in tree.find_all(role="radio button", showing=True)
                   if n.getState().contains(tree.pyatspi.STATE_CHECKED)]
        assert "Supervised" in checked, f"the thread's access is selected: {checked}"
        x.click(display, *tree.center(showing("Auto-accept edits", "radio button")))
        # The popover stays open and shows the new selection.
        x.wait_for(lambda: showing("Auto-accept edits", "radio button").getState().contains(
            tree.pyatspi.STATE_CHECKED), timeout=10, what="the new access selected")
        x.xdotool(display, "key", "Escape")
        x.wait_for(lambda: not showing("Access", "heading"), timeout=10, what="the overflow popover closed")
        x.xdotool(display, "windowsize", window, "1280", "840")
        x.wait_for(lambda: showing("Auto-accept edits", "push button"), timeout=10,
                   what="the chosen access on the chip at full width")

        # c. The branch picker lists the repository's own refs.
        branch = x.wait_for(lambda: showing("main", "push button"), timeout=30, what="the branch button")
        x.click(display, *tree.center(branch))
        x.wait_for(lambda: showing("feature/alpha"), timeout=20, what="the branch rows")
        assert showing("fix/beta-run"), "every local branch is listed"
        shot("branches")
        x.xdotool(display, "key", "Escape")
        x.wait_for(lambda: not showing("feature/alpha"), timeout=10, what="the branch picker closed")

        if claude:
            # d. A follow-up typed while the agent works waits in the queue and goes after the turn.
            hold_slow_reply(True)
            say("Please take your time")
            x.wait_for(lambda: asked("take your time"), timeout=90, what="the slow request")
            say("This is the queued follow-up")
            x.wait_for(lambda: queued("This is the queued follow-up"), timeout=15, what="the queued message")
            shot("queued")
            hold_slow_reply(False)
            x.wait_for(lambda: "Slow reply done." in thread_texts(), timeout=60, what="the slow answer")
            follow = x.wait_for(lambda: asked("queued follow-up"), timeout=60, what="the follow-up delivered")
            slow = asked("take your time")[-1]
            assert follow[0]["messages"] > slow["messages"] and follow[0]["user_texts"][-1].endswith(
                "This is the queued follow-up"), f"the follow-up went as a turn of its own after the answer: {follow[0]}"
            x.wait_for(lambda: "Follow-up answered." in thread_texts(), timeout=60, what="the follow-up answered")

            # An interrupt: Escape in the composer stops the turn; the agent keeps it.
            say("Now never finish")
            x.wait_for(lambda: asked("never finish"), timeout=60, what="the long request")
            time.sleep(3)  # a few of its deltas
            focus_composer()
            x.xdotool(display, "key", "Escape")
            x.wait_for(lambda: "[Request interrupted by user]" in thread_texts() or
                       "interrupted" in thread_texts().lower(), timeout=20, what="the interrupt")
            shot("interrupted")
            assert "This reply is cut off. " * 20 not in thread_texts(), "the reply was cut off"
            say("And after the stop")
            after = x.wait_for(lambda: asked("after the stop"), timeout=60, what="the turn after the stop")
            kept = after[-1].get("user_texts", [])
            assert any("never finish" in t for t in kept[:-1]), f"the interrupted turn stays in the conversation: {kept}"
            x.wait_for(lambda: "Back after the stop." in thread_texts(), timeout=60, what="the answer after the stop")
            # Had the turn run on, its 60 s reply would still hold the agent.
            assert len(asked("never finish")) == 1, "the interrupted turn is not asked again"

            # A model chosen from the controls row reaches the agent.
            click_model_chip()
            row = x.wait_for(lambda: showing("Stub Other", "list item"), timeout=20, what="the model's row in the picker")
            x.click(display, *tree.center(row))
            shot("model-picker")
            x.wait_for(lambda: showing("Stub Other", "push button"), timeout=20, what="the chosen model on the chip")
            say("And which model is it")
            sent = x.wait_for(lambda: asked("which model"), timeout=60, what="the request after the model change")
            assert sent[-1]["model"] == "claude-stub-other", f"the chosen model is sent: {sent[-1]}"
            x.wait_for(lambda: "Model noted." in thread_texts(), timeout=60, what="the answer of the other model")

        if pi:
            # e. A new thread, switched to Pi in its model picker before anything is sent (a thread
            # with a conversation keeps its agent: other agents' rows are locked there).
            focus_composer()
            x.xdotool(display, "key", "ctrl+n")
            x.wait_for(lambda: tree.find_all(role="frame", contains="New thread —"), timeout=20,
                       what="the new thread in the window's title")
            click_model_chip()
            rail = x.wait_for(lambda: tree.find_all(role="push button", contains="Pi", showing=True),
                              timeout=20, what="Pi on the picker's rail")
            x.click(display, *tree.center(rail[0]))
            # Choosing a rail entry puts the keys into the search field.
            x.wait_for(lambda: showing("Search models", "text"), timeout=20, what="the model picker's search field")
            x.xdotool(display, "type", "--delay", "15", "Stub Pi One")
            x.wait_for(lambda: showing("Stub Pi One", "list item"), timeout=20, what="Pi's model in the picker")
            time.sleep(0.5)  # the search narrows the rows and the popup shrinks
            # The only row left is number 1.
            x.xdotool(display, "key", "ctrl+1")
            x.wait_for(lambda: showing("Stub Pi One", "push button"), timeout=30, what="the Pi thread")
            shot("pi-switched")
            before = len(requests())
            say("Hello pi")
            x.wait_for(lambda: "Hello from the stub." in thread_texts("pi"), timeout=90, what="Pi's answer")
            first = [r for r in requests()[before:] if "Hello pi" in (r.get("user") or "")]
            assert first and first[0]["model"] == "stub-model", f"Pi asks its own model: {first}"
            assert not any("which model" in t for t in first[0].get("user_texts", [])), \
                f"Pi's thread is a new one, without the Claude conversation: {first[0]}"

            hold_slow_reply(True)
            say("Pi, take your time")
            x.wait_for(lambda: asked("Pi, take your time"), timeout=60, what="Pi's slow request")
            say("Pi's queued follow-up", click=False)
            x.wait_for(lambda: queued("Pi's queued follow-up"), timeout=15, what="Pi's queued message")
            shot("pi-queued")
            hold_slow_reply(False)
            follow = x.wait_for(lambda: asked("Pi's queued follow-up"), timeout=60, what="Pi's follow-up delivered")
            assert follow[0]["messages"] > asked("Pi, take your time")[-1]["messages"], \
                f"Pi's follow-up went as a turn of its own after the answer: {follow[0]}"
            x.wait_for(lambda: "Follow-up answered." in thread_texts("pi"), timeout=60, what="Pi's follow-up answered")

            say("Pi, never finish")
            x.wait_for(lambda: asked("Pi, never finish"), timeout=60, what="Pi's long request")
            time.sleep(3)
            focus_composer()
            x.xdotool(display, "key", "Escape")
            x.wait_for(lambda: "Interrupted." in thread_texts("pi"), timeout=20, what="Pi's interrupt")
            shot("pi-interrupted")
            assert "This reply is cut off. " * 20 not in thread_texts("pi"), "Pi's reply was cut off"
            say("Pi, and after the stop")
            x.wait_for(lambda: asked("Pi, and after the stop"), timeout=60, what="Pi's turn after the stop")
            x.wait_for(lambda: "Back after the stop." in thread_texts("pi"), timeout=60, what="Pi's answer after the stop")
            assert len(asked("Pi, never finish")) == 1, "Pi's interrupted turn is not asked again"

            click_model_chip()
            # Pi lists its own many models first: the search (which has the keys) finds the stub's other one.
            x.wait_for(lambda: showing("Search models", "text"), timeout=20, what="the model picker's search field")
            x.xdotool(display, "type", "--delay", "15", "Stub Pi Two")
            x.wait_for(lambda: showing("Stub Pi Two", "list item"), timeout=20, what="Pi's other model")
            time.sleep(0.5)
            x.xdotool(display, "key", "ctrl+1")
            x.wait_for(lambda: showing("Stub Pi Two", "push button"), timeout=20, what="Pi's chosen model on the chip")
            say("Pi, which model")
            sent = x.wait_for(lambda: asked("Pi, which model"), timeout=60, what="Pi's request after the model change")
            assert sent[-1]["model"] == "stub-model-2", f"Pi sends the chosen model: {sent[-1]}"
            x.wait_for(lambda: "Model noted." in thread_texts("pi"), timeout=60, what="Pi's answer of the other model")
            shot("pi-answered")
            assert "Pi couldn't" not in thread_texts("pi"), "no command of the thread failed in Pi"

        unexpected = [r for r in requests() if "unexpected" in r]
        assert not unexpected, f"nothing tried to leave the machine: {unexpected}"
        app.quit_and_check()
        print("composer journey: passed; screenshots in", shots)
        return 0
    except Exception:
        x.screenshot(display, os.path.join(shots, "composer-failure.png"))
        for r in requests():
            print("stub request:", r.get("model"), r.get("messages"), repr((r.get("user") or "")[:80]),
                  r.get("unexpected", ""), flush=True)
        if tree is not None:
            print("accessible names:", [n for n in tree.names() if tree.app() is not None][:200], flush=True)
        raise
    finally:
        if app and app.poll() is None:
            app.kill()
            app.wait(10)
        if app:
            print("program output (tail):", app.output()[-3000:])
        display.close()
        stub.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
