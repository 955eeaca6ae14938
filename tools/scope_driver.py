# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the real Korvane Scope executable as a person would: a virtual X
server, the board simulator on a pseudo-terminal, clicks with real X input
events at the controls' places, screenshots read back as pixels.

Used by the end-to-end test, the README screenshot and the soak run."""

import json
import os
import select
import signal
import subprocess
import tempfile
import time

class Layout:
    """The window's controls as the program itself places them (--dump-controls):
    no copy of the control table lives here."""

    def __init__(self, exe):
        dump = json.loads(subprocess.run([exe, "--dump-controls"], check=True, capture_output=True, text=True).stdout)
        self.size = (dump["width"], dump["height"])
        self.centres = {}
        for c in dump["controls"]:
            r = c["rect"]
            centre = (r["x"] + r["width"] // 2, r["y"] + r["height"] // 2)
            self.centres[c["name"]] = centre
            if "caption" in c:
                self.centres.setdefault(c["caption"], centre)
            if "inner" in c:
                self.plot_origin = (c["inner"]["x"], c["inner"]["y"])
                self.unit_x = c["unit_x"]

    def plot_pixel(self, x_units, y_units):
        """Window pixel of a point of the plot's user scale, at 96 dpi."""
        return (self.plot_origin[0] + int(x_units * self.unit_x + 0.5), self.plot_origin[1] + int(y_units + 0.5))


def wait_for(condition, timeout=10.0, step=0.05):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(step)
    return condition()


class Display:
    """A private Xvfb server."""

    def __init__(self, size="1024x768x24"):
        # The server takes the first display free and says which (-displayfd): a number
        # merely seen free here could be taken by another server starting meanwhile, and
        # this one would then fail while its clients went to the other's screen.
        read_end, write_end = os.pipe()
        # -noreset: by default the server resets whenever its last client leaves, and a program that
        # connects during the reset fails to start.
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", size,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as said:
            number = said.readline().strip() if select.select([said], [], [], 10)[0] else ""
        if not number.isdigit():
            self.proc.kill()
            self.proc.wait()
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)
        self.env.pop("QT_QPA_PLATFORM", None)

    def run(self, *args, check=True):
        return subprocess.run(list(args), env=self.env, check=check, capture_output=True, text=True).stdout

    def windows(self, name="Korvane Scope"):
        out = self.run("xdotool", "search", "--onlyvisible", "--name", f"^{name}$", check=False)
        return [w for w in out.split()]

    def screenshot(self, path):
        self.run("import", "-window", "root", path)
        return path

    def pixels(self, png):
        """The screenshot as rows of (r, g, b)."""
        ppm = subprocess.run(["convert", png, "ppm:-"], check=True, capture_output=True).stdout
        parts = ppm.split(maxsplit=4)
        width, height = int(parts[1]), int(parts[2])
        data = parts[4]
        return Image(width, height, data)

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def __call__(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])


class Simulator:
    """board-sim in the background, reachable through a fixed symbolic link."""

    def __init__(self, exe, link, *options, log=None, stamps=None):
        args = [exe, "--link", link, *options]
        if log:
            args += ["--log", log]
        if stamps:
            args += ["--stamps", stamps]
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        self.path = self.proc.stdout.readline().strip()
        self.link = link

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            self.proc.wait()


class Scope:
    """The scope's process and its main window on a display."""

    def __init__(self, display, exe, env=None, wait_window=True, args=(), preexec_fn=None):
        self.display = display
        self.layout = Layout(exe)
        # Signals go back to their defaults in the child, as a user's shell leaves them.
        full_env = dict(display.env)
        for name, value in (env or {}).items():  # None: not set at all
            if value is None:
                full_env.pop(name, None)
            else:
                full_env[name] = value
        self.proc = subprocess.Popen([exe, *args], env=full_env, preexec_fn=preexec_fn,
                                     restore_signals=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = None
        if wait_window:
            self.find_window()

    def find_window(self, timeout=15):
        found = wait_for(lambda: [w for w in self.display.windows() if self.geometry(w)[2:] == self.layout.size],
                         timeout)
        if not found:
            raise RuntimeError("the scope's window did not show")
        self.window = found[0]
        return self.window

    def geometry(self, window):
        out = self.display.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
        values = dict(line.split("=") for line in out.split() if "=" in line)
        if not values:
            return (0, 0, 0, 0)
        return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))

    def origin(self):
        x, y, _, _ = self.geometry(self.window)
        return x, y

    def click(self, control):
        """Clicks a control, named by its caption ("Start") or its name ("Check1")."""
        x, y = self.layout.centres[control]
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def right_click(self, control):
        x, y = self.layout.centres[control]
        self.display.run("xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "3")

    def keys(self, *names):
        self.display.run("xdotool", "key", "--delay", "50", *names)

    def message_boxes(self):
        return [w for w in self.display.windows() if w != self.window]

    def dismiss_message(self, timeout=10):
        """Waits for a message box, dismisses it with the Return key, returns its window id."""
        boxes = wait_for(self.message_boxes, timeout)
        if not boxes:
            return None
        box = boxes[0]
        # With no window manager, focus the box ourselves, then press the key as a user would.
        self.display.run("xdotool", "windowfocus", "--sync", box, check=False)
        self.display.run("xdotool", "key", "Return")
        wait_for(lambda: box not in self.display.windows(), timeout)
        return box

    def alive(self):
        return self.proc.poll() is None

    def resident_kb(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return 0

    def close(self):
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def temp_path(name):
    return os.path.join(tempfile.mkdtemp(prefix="korvane-"), name)
