"""Drives the real program in a real X server: Xvfb for the display, xdotool for the keys and
the pointer, and the accessibility tree (AT-SPI, which Qt publishes) to find where things are.
Run under dbus-run-session, so the accessibility bus is the test's own."""
import array
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time


class Display:
    def __init__(self, width=1400, height=900):
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"],
            pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as f:
            while not number.endswith(b"\n"):
                chunk = f.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()

    def env(self):
        return {"DISPLAY": self.name}

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def xdotool(display, *args):
    for attempt in range(5):
        out = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display.name},
                             capture_output=True, text=True, timeout=30)
        # A refused connection (see Program.started_again) did nothing: the call is made again.
        if "Can't open display" not in out.stderr:
            break
        time.sleep(0.05)
    return out.stdout.strip()


def screenshot(display, path):
    """The whole screen as a PNG."""
    grab(display).save(path)


def _pillow():
    """Pillow's Image and ImageGrab when it can read an X display, else None."""
    try:
        from PIL import Image as PilImage, ImageGrab, features
        return (PilImage, ImageGrab) if features.check("xcb") else None
    except ImportError:
        return None


PILLOW = _pillow()


class Image:
    """An RGB picture (from a screenshot) that can be cropped, read pixel by pixel and saved."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def from_ppm(data):
        # "P6", width, height, maximum value, one blank, then the pixels; "#" starts a comment.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at) + 1
                continue
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        if fields[0] != b"P6":
            raise ValueError("not a binary PPM")
        width, height, top = int(fields[1]), int(fields[2]), int(fields[3])
        samples = data[at + 1:]
        if top > 255:  # two bytes a sample, most significant first
            # Through a table of the 16-bit values: a second a screenshot sample by sample.
            wide = array.array("H")
            wide.frombytes(samples[:width * height * 6])
            if sys.byteorder == "little":
                wide.byteswap()
            table = bytes(v * 255 // top for v in range(top + 1))
            samples = bytes(map(table.__getitem__, wide))
        elif top != 255:
            samples = bytes(v * 255 // top for v in samples[:width * height * 3])
        return Image(width, height, samples[:width * height * 3])

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return self.rgb[at], self.rgb[at + 1], self.rgb[at + 2]

    def crop(self, x, y, width, height):
        x, y = max(0, x), max(0, y)
        width, height = min(width, self.width - x), min(height, self.height - y)
        rows = [self.rgb[((y + r) * self.width + x) * 3:((y + r) * self.width + x + width) * 3] for r in range(height)]
        return Image(width, height, b"".join(rows))

    def save(self, path):
        if PILLOW:
            PILLOW[0].frombytes("RGB", (self.width, self.height), self.rgb).save(path, compress_level=1)
            return
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb
        png = subprocess.run(["pnmtopng"], input=ppm, capture_output=True, timeout=30).stdout
        with open(path, "wb") as f:
            f.write(png)


def grab(display):
    """The screen as it is now: straight from the X server through Pillow (a few milliseconds),
    else through xwd and netpbm (a third of a second, mostly in this process)."""
    for attempt in range(5 if PILLOW else 0):
        try:
            picture = PILLOW[1].grab(xdisplay=display.name).convert("RGB")
            return Image(picture.width, picture.height, picture.tobytes())
        except OSError:  # a refused connection (see Program.started_again)
            time.sleep(0.05)
    env = {**os.environ, "DISPLAY": display.name}
    xwd = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, timeout=30).stdout
    pnm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, timeout=30).stdout
    return Image.from_ppm(pnm)


def wait_for(check, timeout=60.0, step=0.2, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise TimeoutError(f"timed out waiting for {what}")


ACCESSIBLE = "org.a11y.atspi.Accessible"
PROPERTIES = "org.freedesktop.DBus.Properties"
NULL_PATH = "/org/a11y/atspi/null"


class _Failed:
    """A call's error reply, kept in place of its result."""

    def __init__(self, error):
        self.error = error


class Accessible:
    """The program's accessibility tree, read afresh on each search. The tree is read over the
    accessibility bus directly, a level at a time with every call of the level in flight at
    once: one round trip after another per property and node (as pyatspi reads it) made a
    search of the settings window take half a second, five times as long."""

    WINDOW = 400  # calls in flight at once

    def __init__(self, app_name):
        import pyatspi  # Debian's python3-pyatspi: its state and coordinate constants
        from gi.repository import Gio, GLib
        self.pyatspi, self.Gio, self.GLib = pyatspi, Gio, GLib
        self.app_name = app_name
        self.pid = None  # the running program's; an earlier run's entry may linger
        self._bus = None
        self._roles = {}
        self._context = GLib.MainContext.new()

    def bus(self):
        if self._bus is None:
            Gio, GLib = self.Gio, self.GLib
            session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
            address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                        GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 30000, None).unpack()[0]
            self._context.push_thread_default()
            try:
                self._bus = Gio.DBusConnection.new_for_address_sync(
                    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                    | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            finally:
                self._context.pop_thread_default()
        return self._bus

    def call(self, bus_name, path, interface, method, args=None):
        """One call's unpacked result; raises on an error reply."""
        result = self.calls([(bus_name, path, interface, method, args)])[0]
        if isinstance(result, _Failed):
            raise RuntimeError(result.error)
        return result

    def calls(self, calls):
        """The unpacked results of (bus name, path, interface, method, args) calls, made together;
        a failed call's result is a _Failed."""
        bus, GLib = self.bus(), self.GLib
        results = [None] * len(calls)
        pending = [0]
        todo = iter(enumerate(calls))

        def done(connection, result, at):
            try:
                results[at] = connection.call_finish(result).unpack()
            except GLib.Error as e:
                results[at] = _Failed(e.message)
            pending[0] -= 1

        def launch():
            while pending[0] < self.WINDOW:
                item = next(todo, None)
                if item is None:
                    return
                at, (name, path, interface, method, args) = item
                pending[0] += 1
                bus.call(name, path, interface, method, args, None, self.Gio.DBusCallFlags.NONE, 30000, None,
                         done, at)

        self._context.push_thread_default()
        try:
            launch()
            while pending[0]:
                self._context.iteration(True)
                launch()
        finally:
            self._context.pop_thread_default()
        return results

    def role_name(self, role):
        """The role's name as AT-SPI clients spell it (the program's own GetRoleName differs)."""
        if role not in self._roles:
            from gi.repository import Atspi
            try:
                self._roles[role] = Atspi.role_get_name(Atspi.Role(role))
            except ValueError:
                self._roles[role] = "unknown"
        return self._roles[role]

    def _get(self, name, path, interface, prop):
        return (name, path, PROPERTIES, "Get", self.GLib.Variant("(ss)", (interface, prop)))

    def app(self):
        """The program's application node (the last one of its name and process), or None."""
        try:
            apps = self.call("org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root", ACCESSIBLE,
                             "GetChildren")[0]
        except RuntimeError:
            return None
        apps = [(name, path) for name, path in apps if path != NULL_PATH]
        names = self.calls([self._get(name, path, ACCESSIBLE, "Name") for name, path in apps])
        pids = self.calls([("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "GetConnectionUnixProcessID", self.GLib.Variant("(s)", (name,))) for name, _ in apps])
        for (name, path), title, pid in reversed(list(zip(apps, names, pids))):
            if isinstance(title, _Failed) or title[0] != self.app_name:
                continue
            if self.pid is not None and (isinstance(pid, _Failed) or pid[0] != self.pid):
                continue
            return Node(self, name, path, title[0], "application", ())
        return None

    def find_all(self, name=None, role=None, contains=None, showing=False):
        """The nodes that match, in the tree's order (parents first, children in their order);
        only those showing on the screen when `showing`."""
        app = self.app()
        if app is None:
            return []
        found = []
        level, seen = [app], {app.path}
        while level:
            asks = []
            for node in level:
                asks.append((node.bus, node.path, ACCESSIBLE, "GetChildren", None))
                if node is not app:
                    asks.append(self._get(node.bus, node.path, ACCESSIBLE, "Name"))
                    asks.append((node.bus, node.path, ACCESSIBLE, "GetRole", None))
            answers = iter(self.calls(asks))
            below = []
            for node in level:
                children = next(answers)
                if node is not app:
                    title, kind = next(answers), next(answers)
                    if isinstance(title, _Failed) or isinstance(kind, _Failed):
                        continue  # gone while the tree was read
                    node.name, node.role = title[0] or "", self.role_name(kind[0])
                if isinstance(children, _Failed):
                    continue
                if ((name is None or node.name == name) and (role is None or node.role == role)
                        and (contains is None or contains in node.name)):
                    found.append(node)
                for i, (bus_name, path) in enumerate(children[0]):
                    if path != NULL_PATH and path not in seen:
                        seen.add(path)
                        below.append(Node(self, bus_name, path, None, None, node.key + (i,)))
            level = below
        found.sort(key=lambda n: n.key)
        if showing:
            states = self.calls([(n.bus, n.path, ACCESSIBLE, "GetState", None) for n in found])
            found = [n for n, s in zip(found, states) if not isinstance(s, _Failed)
                     and StateSet(s[0]).contains(self.pyatspi.STATE_SHOWING)]
        return found

    def find(self, **kw):
        nodes = self.find_all(**kw)
        return nodes[0] if nodes else None

    def first_showing(self, name=None, role=None, contains=None):
        """The first node that matches and shows on the screen, or None."""
        nodes = self.find_all(name=name, role=role, contains=contains, showing=True)
        return nodes[0] if nodes else None

    def showing(self, node):
        try:
            return node.getState().contains(self.pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def center(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2

    def extents(self, nodes):
        """Each node's (x, y, width, height) on the screen, asked for together; a node gone since
        it was found raises."""
        boxes = self.calls([(n.bus, n.path, "org.a11y.atspi.Component", "GetExtents",
                             self.GLib.Variant("(u)", (int(self.pyatspi.DESKTOP_COORDS),))) for n in nodes])
        for box in boxes:
            if isinstance(box, _Failed):
                raise RuntimeError(box.error)
        return [tuple(box[0]) for box in boxes]

    def names(self):
        return [(n.getRoleName(), n.name) for n in self.find_all() if n.name]


class StateSet:
    def __init__(self, words):
        self.words = list(words)

    def contains(self, state):
        word, bit = divmod(int(state), 32)
        return word < len(self.words) and bool(self.words[word] >> bit & 1)


class Box:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height


class Node:
    """One element of the tree: its name and role as they were read; its state, place and text
    asked for when wanted."""
    __slots__ = ("tree", "bus", "path", "name", "role", "key")

    def __init__(self, tree, bus, path, name, role, key):
        self.tree, self.bus, self.path, self.name, self.role, self.key = tree, bus, path, name, role, key

    def _call(self, interface, method, args=None):
        return self.tree.call(self.bus, self.path, interface, method, args)

    def getRoleName(self):
        return self.role

    def getState(self):
        return StateSet(self._call(ACCESSIBLE, "GetState")[0])

    def queryComponent(self):
        return _Component(self)

    def queryText(self):
        return _Text(self)


class _Component:
    def __init__(self, node):
        self.node = node

    def getExtents(self, coords):
        box = self.node._call("org.a11y.atspi.Component", "GetExtents",
                              self.node.tree.GLib.Variant("(u)", (int(coords),)))[0]
        return Box(*box)


class _Text:
    def __init__(self, node):
        self.node = node
        self.characterCount = node._call(PROPERTIES, "Get", node.tree.GLib.Variant(
            "(ss)", ("org.a11y.atspi.Text", "CharacterCount")))[0]

    def getText(self, start, end):
        return self.node._call("org.a11y.atspi.Text", "GetText", self.node.tree.GLib.Variant("(ii)", (start, end)))[0]


def main_window(display, program, tree=None, timeout=60, by_pid=False):
    """The id of the program's main window once it shows (found by its title, or by the
    program's process). A program that could not connect to the X server is started again
    (`tree` then follows its new process); one that ended otherwise fails the journey."""
    def window():
        if program.started_again():
            if tree is not None:
                tree.pid = program.pid
            return None
        if program.poll() is not None:
            raise AssertionError(f"the program ended with {program.returncode} before its window showed:\n"
                                 + program.output()[-4000:])
        return xdotool(display, "search", "--onlyvisible",
                       *(("--pid", str(program.pid)) if by_pid else ("--name", "Quorline Rido")))
    return wait_for(window, timeout=timeout, what="the main window").split()[0]


def pointer(display):
    """Where the pointer is: (x, y)."""
    fields = dict(line.split("=", 1) for line in xdotool(display, "getmouselocation", "--shell").splitlines()
                  if "=" in line)
    return int(fields.get("X", -1)), int(fields.get("Y", -1))


def click(display, x, y, button=1):
    # A synced move to where the pointer already is waits about 15 s for a motion that never comes.
    if pointer(display) != (x, y):
        xdotool(display, "mousemove", "--sync", str(x), str(y))
    time.sleep(0.05)
    # Without --delay 0 xdotool sleeps a tenth of a second after the click.
    xdotool(display, "click", "--delay", "0", str(button))


# What the program must never print: QML's TypeErrors and ReferenceErrors, binding loops, any
# other message of a QML file, the model layer's "DelegateModel::" complaints and QML's console
# (the same as tests/support/qml_warnings.h).
QML_WARNING = re.compile(r"\.qml:\d+|\bTypeError\b|\bReferenceError\b|Binding loop detected"
                         r"|Detected recursive rearrange|\bDelegateModel::|^(qml|js): ")


class Program:
    """The program under test, its standard output and error read line by line as they come (a
    full pipe would stall it) and kept for the journey to check."""

    def __init__(self, args, env):
        self.args, self.env, self.starts = args, env, 0
        self._start()

    def _start(self):
        self.proc = subprocess.Popen(self.args, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        self.pid = self.proc.pid
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.starts += 1

    def started_again(self):
        """Starts the program again when it ended because it could not connect to the X server,
        at most twice. Xvfb refuses one to ten connections in a hundred that come within a
        millisecond of another client's leaving (an xdotool call of the journey's, say): not the
        program's fault. Answers whether it did."""
        if self.proc.poll() is None or self.starts > 2:
            return False
        self.reader.join(5)
        if not any("could not connect to display" in line for line in self.lines):
            return False
        print("the program could not connect to the X server; started again", flush=True)
        self._start()
        return True

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def poll(self):
        return self.proc.poll()

    @property
    def returncode(self):
        return self.proc.returncode

    def wait(self, timeout=None):
        code = self.proc.wait(timeout)
        self.reader.join(10)
        return code

    def kill(self):
        self.proc.kill()

    def output(self):
        return "\n".join(self.lines)

    def report(self):
        """The end of the output for a failed journey, and how the program ended if it did: a
        program that died by a signal prints nothing of its own."""
        code = self.proc.poll()
        ended = "" if code is None else f"\nthe program had ended with {code}"
        return self.output()[-4000:] + ended

    def qml_warnings(self):
        return [line for line in self.lines if QML_WARNING.search(line)]

    def check_qml_warnings(self):
        """Fails the journey on any QML warning printed so far."""
        warnings = self.qml_warnings()
        if warnings:
            raise AssertionError("the program printed QML warnings:\n  " + "\n  ".join(warnings))

    def quit_and_check(self, timeout=120):
        """Quits the program as a logout does (SIGTERM, which quits as Quit does), then fails the
        journey on a bad exit or on any QML warning, those printed as the window went included."""
        self.proc.send_signal(signal.SIGTERM)
        code = self.wait(timeout)
        if code != 0:
            print(self.output()[-4000:])
            raise AssertionError(f"the program ended with {code} on SIGTERM")
        self.check_qml_warnings()


def have_tools():
    return all(shutil.which(t) for t in ("Xvfb", "xdotool", "xwd", "xwdtopnm", "pnmtopng", "dbus-run-session"))
