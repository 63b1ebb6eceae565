"""Drives the real program in a real X server: Xvfb for the display, xdotool for the keys and
the pointer, and the accessibility tree (AT-SPI, which Qt publishes) to find where things are.
Run under dbus-run-session, so the accessibility bus is the test's own."""
import array
import os
import re
import shutil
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
    out = subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display.name},
                         capture_output=True, text=True, timeout=30)
    return out.stdout.strip()


def screenshot(display, path):
    """The whole screen as a PNG (xwd piped through netpbm)."""
    grab(display).save(path)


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
        ppm = b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb
        png = subprocess.run(["pnmtopng"], input=ppm, capture_output=True, timeout=30).stdout
        with open(path, "wb") as f:
            f.write(png)


def grab(display):
    env = {**os.environ, "DISPLAY": display.name}
    xwd = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, timeout=30).stdout
    pnm = subprocess.run(["xwdtopnm"], input=xwd, capture_output=True, timeout=30).stdout
    return Image.from_ppm(pnm)


def wait_for(check, timeout=30.0, step=0.2, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise TimeoutError(f"timed out waiting for {what}")


class Accessible:
    """The program's accessibility tree, read afresh on each search."""

    def __init__(self, app_name):
        import pyatspi  # Debian's python3-pyatspi
        self.pyatspi = pyatspi
        self.app_name = app_name
        self.pid = None  # the running program's; an earlier run's entry may linger

    def app(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount - 1, -1, -1):
            child = desktop.getChildAtIndex(i)
            try:
                if child is None or child.name != self.app_name:
                    continue
                if self.pid is not None and child.get_process_id() != self.pid:
                    continue
            except Exception:
                continue
            return child
        return None

    def find_all(self, name=None, role=None, contains=None):
        app = self.app()
        if app is None:
            return []
        found = []
        stack = [app]
        while stack:
            node = stack.pop()
            try:
                node_name = node.name or ""
                node_role = node.getRoleName()
                count = node.childCount
            except Exception:
                continue
            if ((name is None or node_name == name) and (role is None or node_role == role)
                    and (contains is None or contains in node_name)):
                found.append(node)
            for i in range(count - 1, -1, -1):
                try:
                    stack.append(node.getChildAtIndex(i))
                except Exception:
                    pass
        return found

    def find(self, **kw):
        nodes = self.find_all(**kw)
        return nodes[0] if nodes else None

    def showing(self, node):
        try:
            return node.getState().contains(self.pyatspi.STATE_SHOWING)
        except Exception:
            return False

    def center(self, node):
        box = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        return box.x + box.width // 2, box.y + box.height // 2

    def names(self):
        return [(n.getRoleName(), n.name) for n in self.find_all() if n.name]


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
    xdotool(display, "click", str(button))


# What the program must never print: QML's TypeErrors and ReferenceErrors, binding loops, any
# other message of a QML file, and QML's console (the same as tests/support/qml_warnings.h).
QML_WARNING = re.compile(r"\.qml:\d+|\bTypeError\b|\bReferenceError\b|Binding loop detected"
                         r"|Detected recursive rearrange|^(qml|js): ")


class Program:
    """The program under test, its standard output and error read line by line as they come (a
    full pipe would stall it) and kept for the journey to check."""

    def __init__(self, args, env):
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.pid = self.proc.pid
        self.lines = []
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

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

    def qml_warnings(self):
        return [line for line in self.lines if QML_WARNING.search(line)]

    def check_qml_warnings(self):
        """Fails the journey on any QML warning printed so far."""
        warnings = self.qml_warnings()
        if warnings:
            raise AssertionError("the program printed QML warnings:\n  " + "\n  ".join(warnings))


def have_tools():
    return all(shutil.which(t) for t in ("Xvfb", "xdotool", "xwd", "xwdtopnm", "pnmtopng", "dbus-run-session"))
