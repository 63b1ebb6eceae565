#!/usr/bin/env python3
"""The agent browser in the real program under Xvfb, with real key presses and clicks.

Usage: browser_journey.py <quorline-code> <screenshot folder>
Opens the program on a fresh repository with the real agent-browser and Debian's chromium (a
socket folder of its own, nothing let off the machine), opens the right panel's surface picker
and picks "b", types a page's address served from 127.0.0.1, clicks a button and types into a
text field in the page, and resizes the window, checking each step in the page through the
tool's command line. Screenshots of each state go to the folder as browser-*.png. Any QML
warning the program prints fails the journey. Exits 77 (skipped) when a tool it needs is missing."""
import http.server
import json
import os
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x11_driver as x  # noqa: E402
from journey import SKIP, journey_args, make_work, peers_dir  # noqa: E402

PAGE = """<!doctype html><html><head><title>form</title></head>
<body style="margin:0;background:#f4f1ea;font:16px sans-serif">
<div style="position:absolute;left:0;top:0;width:100%;height:60px;background:#2f6fdb"></div>
<button id="b" style="position:absolute;left:40px;top:100px;width:180px;height:60px"
  onclick="document.title='clicked';this.textContent='Clicked'">Click me</button>
<textarea id="t" style="position:absolute;left:40px;top:200px;width:260px;height:100px"></textarea>
</body></html>"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    """Pages from `folder` on 127.0.0.1; answers the server (its port in server_address)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), lambda *a: Quiet(*a, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser_env(socket_dir, tool_dir):
    """The tool's variables as a user with chromium would set them; chromium's and the tool's own
    traffic goes to a closed local port, and only a root run (CI) asks for --no-sandbox."""
    args = ["--disable-background-networking", "--disable-component-update", "--no-first-run",
            "--proxy-server=http://127.0.0.1:9", "--proxy-bypass-list=127.0.0.1;localhost"]
    if os.geteuid() == 0:
        args.insert(0, "--no-sandbox")
    return {"AGENT_BROWSER_SOCKET_DIR": socket_dir, "AGENT_BROWSER_EXECUTABLE_PATH": "/usr/bin/chromium",
            "AGENT_BROWSER_ARGS": "\n".join(args), "AGENT_BROWSER_NO_VERSION_CHECK": "1",
            "AGENT_BROWSER_PROXY": "http://127.0.0.1:9", "AGENT_BROWSER_PROXY_BYPASS": "127.0.0.1,localhost",
            "HTTP_PROXY": "http://127.0.0.1:9", "HTTPS_PROXY": "http://127.0.0.1:9",
            "ALL_PROXY": "http://127.0.0.1:9", "NO_PROXY": "127.0.0.1,localhost",
            "PATH": tool_dir + ":/usr/local/bin:/usr/bin:/bin"}


def main():
    args = journey_args(__doc__, accessibility=True)
    if isinstance(args, int):
        return args
    program, shots = args
    peers = peers_dir()
    tool = os.path.join(peers or "", "agent-browser", "node_modules", ".bin", "agent-browser")
    if not peers or not os.access(tool, os.X_OK) or not os.access("/usr/bin/chromium", os.X_OK):
        print("skipped: agent-browser (scripts/install-test-peers.sh) or chromium missing")
        return SKIP

    work, home, config, data, repo = make_work("qc-browser-", "browser")
    pages = os.path.join(work, "pages")
    socket_dir = os.path.join(work, "sock")
    for d in (pages, socket_dir):
        os.makedirs(d)
    with open(os.path.join(pages, "form.html"), "w") as f:
        f.write(PAGE)
    os.makedirs(os.path.join(config, "quorline-code"))
    with open(os.path.join(config, "quorline-code", "settings.json"), "w") as f:
        json.dump({"update_checks": False, "providers": []}, f)
    server = serve(pages)
    url = "127.0.0.1:%d/form.html" % server.server_address[1]
    env = {**os.environ, **browser_env(socket_dir, os.path.dirname(tool)), "HOME": home, "XDG_CONFIG_HOME": config,
           "XDG_DATA_HOME": data, "QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("AGENT_BROWSER_NAMESPACE", None)

    display = x.Display()
    env.update(display.env())
    app = None
    tree = None
    session = None

    def cli(*words):
        """The tool's reply "data" for the thread's session, or None when it failed."""
        out = subprocess.run([tool, "--session", session, *words, "--json"], env=env, capture_output=True,
                             text=True, timeout=60)
        try:
            reply = json.loads(out.stdout)
        except ValueError:
            return None
        return reply.get("data") if reply.get("success") else None

    def showing(name=None, role=None):
        nodes = tree.find_all(name=name, role=role, showing=True)
        return nodes[0] if nodes else None

    def wait_showing(name, role=None, timeout=20):
        return x.wait_for(lambda: showing(name, role), timeout=timeout, what=repr(name))

    def extents(node):
        box = node.queryComponent().getExtents(tree.pyatspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height

    def shot(name):
        x.screenshot(display, os.path.join(shots, f"browser-{name}.png"))

    def page_point(node, left, top):
        """Where a page point is on the screen: the page takes the viewport's size (scale 1)."""
        vx, vy, vw, vh = extents(node)
        size = cli("eval", "[innerWidth, innerHeight]")
        width, height = size["result"]
        scale = min(vw / width, vh / height)
        return (int(vx + (vw - width * scale) / 2 + left * scale), int(vy + (vh - height * scale) / 2 + top * scale))

    try:
        tree = x.Accessible("quorline-code")
        app = x.Program([program, repo], env)
        tree.pid = app.pid
        window = x.main_window(display, app, tree, timeout=40)
        x.xdotool(display, "windowsize", window, "1400", "900")
        x.xdotool(display, "windowmove", window, "0", "0")
        x.xdotool(display, "windowfocus", "--sync", window)
        time.sleep(1)

        # The surface picker, then "b": the browser, with no page yet.
        x.xdotool(display, "key", "ctrl+alt+b")
        time.sleep(0.8)  # the picker's rows are not in the accessibility tree
        shot("picker")
        x.xdotool(display, "key", "b")
        address = wait_showing("Address", "text")
        wait_showing("Close browser (Ctrl+Shift+J)", "push button")
        wait_showing("No page yet")
        shot("no-page")

        # An address typed into the field opens the page.
        x.click(display, *tree.center(address))
        x.xdotool(display, "type", "--delay", "30", url)
        x.xdotool(display, "key", "Return")
        names = x.wait_for(lambda: [n[:-4] for n in os.listdir(socket_dir) if n.endswith(".pid")], timeout=40,
                           what="the session's daemon")
        session = names[0]
        assert session.startswith("quorline-"), session
        x.wait_for(lambda: (cli("get", "url") or {}).get("url") == "http://" + url, timeout=40, what="the page open")
        page = wait_showing("Page")
        # The page takes the viewport's size once it stayed for a moment.
        _, _, vw, vh = extents(page)
        x.wait_for(lambda: (cli("eval", "innerWidth") or {}).get("result") == vw, timeout=20,
                   what=f"the page {vw} wide")
        time.sleep(0.5)
        shot("page")
        assert showing("Back", "push button") is not None

        # A click on the page's button, through the panel.
        x.click(display, *page_point(page, 130, 130))
        x.wait_for(lambda: (cli("get", "title") or {}).get("title") == "clicked", timeout=20, what="the click")
        time.sleep(0.5)
        shot("clicked")

        # Keys typed into the page's text field.
        x.click(display, *page_point(page, 170, 250))
        time.sleep(0.3)
        x.xdotool(display, "type", "--delay", "60", "Hello page")
        x.wait_for(lambda: (cli("get", "value", "#t") or {}).get("value") == "Hello page", timeout=20,
                   what="the typed text")
        time.sleep(0.5)
        shot("typed")

        # A narrower window: the page follows the viewport's new width.
        x.xdotool(display, "windowsize", window, "1100", "800")
        x.wait_for(lambda: extents(wait_showing("Page"))[2] != vw, timeout=20, what="the viewport resized")
        x.wait_for(lambda: (cli("eval", "innerWidth") or {}).get("result") == extents(showing("Page"))[2],
                   timeout=20, what="the page's new width")
        time.sleep(0.5)
        shot("resized")
        app.quit_and_check()
        print("browser journey passed")
        return 0
    except Exception:
        if app:
            print(app.report())
        if tree:
            print("showing:", [(n.getRoleName(), n.name) for n in tree.find_all(showing=True) if n.name])
        shot("failure")
        raise
    finally:
        if session:
            subprocess.run([tool, "--session", session, "close"], env=env, capture_output=True, timeout=60)
        if app and app.poll() is None:
            app.kill()
            app.wait(10)
        display.close()
        server.shutdown()


if __name__ == "__main__":
    sys.exit(main())
