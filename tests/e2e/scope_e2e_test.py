# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""End to end: the built korvane-scope under a real X server, the board
simulator on a pseudo-terminal, real clicks, and checks from outside: the bytes
the board received, the files, the pixels of the window, the message boxes."""

import math
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))
import scope_driver as sd  # noqa: E402

SCOPE = os.environ["KORVANE_SCOPE"]
SIM = os.environ["KORVANE_BOARD_SIM"]
DATA = os.path.join(tempfile.mkdtemp(prefix="korvane-e2e-"), "data")


def tearDownModule():
    # Each test empties DATA for itself; the folder around it goes with the run.
    shutil.rmtree(os.path.dirname(DATA), ignore_errors=True)


BLACK, GREEN, WHITE = (0, 0, 0), (0, 255, 0), (255, 255, 255)


def waveform():
    """What the board answers: a sine of four periods around midscale."""
    return [round(133 + 60 * math.sin(2 * math.pi * 4 * k / 513)) for k in range(513)]


def read_lines(name):
    with open(os.path.join(DATA, name), "rb") as f:
        data = f.read()
    assert data.endswith(b"\r\n"), name
    return data[:-2].decode("latin-1").split("\r\n")


def values_of(name):
    lines = read_lines(name)
    out = []
    for n, line in enumerate(lines, 1):
        prefix = f"{n}-"
        assert line.startswith(prefix), line
        out.append(line[len(prefix):])
    return out


def correlation(v):
    """The correlation of the "BPF" button, in its own order of operations."""
    PI = 3.14159265
    re, im = [0.0] * 257, [0.0] * 257
    for j in range(257):
        for i in range(1, 513):
            a = ((2 * PI) * j) * i / 512
            re[j] = re[j] + v[i] * math.cos(a)
            im[j] = im[j] - v[i] * math.sin(a)
    return re, im


def fast_transform(v):
    """The radix-2 transform of "BPF-1": position 0 holds value 512."""
    P = 3.14159
    re = [float(v[512])] + [float(v[i]) for i in range(1, 512)]
    im = [0.0] * 512
    j = 256
    for i in range(1, 511):
        if i < j:
            re[i], re[j] = re[j], re[i]
            im[i], im[j] = im[j], im[i]
        k = 256
        while not k > j:
            j -= k
            k //= 2
        j += k
    for s in range(1, 10):
        span = 2 ** s
        half = span // 2
        wr, wi = 1.0, 0.0
        cr, ci = math.cos(P / half), -math.sin(P / half)
        for m in range(1, half + 1):
            for i in range(m - 1, 512, span):
                p = i + half
                tr = re[p] * wr - im[p] * wi
                ti = re[p] * wi + im[p] * wr
                re[p] = re[i] - tr
                im[p] = im[i] - ti
                re[i] = re[i] + tr
                im[i] = im[i] + ti
            wr, wi = wr * cr - wi * ci, wr * ci + wi * cr
    return re[:257], im[:257]


class ScopeEndToEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = sd.Display()
        cls.work = sd.temp_path("")
        # Stored choices go to a config of the test's own, never the user's.
        cls.display.env["XDG_CONFIG_HOME"] = os.path.join(cls.work, "config-default")
        cls.values_file = os.path.join(cls.work, "values.txt")
        cls.samples = waveform()
        with open(cls.values_file, "w") as f:
            f.write(" ".join(map(str, cls.samples)))

    @classmethod
    def tearDownClass(cls):
        cls.display.close()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        shutil.rmtree(DATA, ignore_errors=True)
        os.makedirs(DATA)
        self.link = os.path.join(self.work, "com4")
        self.log = os.path.join(self.work, f"received-{self._testMethodName}")
        self.sim = sd.Simulator(SIM, self.link, "--wave", "file", "--file", self.values_file, log=self.log)
        self.scope = None

    def tearDown(self):
        if self.scope:
            self.scope.close()
        self.sim.stop()

    def start_scope(self, env=None, preexec_fn=None):
        env = {"ELEXS_COM4": self.link, "ELEXS_COM3": "/nonexistent/com3", **(env or {})}
        self.scope = sd.Scope(self.display, SCOPE, env, args=["--data-dir", DATA], preexec_fn=preexec_fn)
        return self.scope

    def received(self):
        with open(self.log, "rb") as f:
            return list(f.read())

    def shot(self):
        return self.display.pixels(self.display.screenshot(os.path.join(self.work, "shot.png")))

    def shot_when(self, ready, timeout=10.0):
        """The screen once ready(image) holds, else as it is after the timeout: a
        cycle's picture is there when the machine gets round to it."""
        image = None

        def taken():
            nonlocal image
            image = self.shot()
            return ready(image)
        sd.wait_for(taken, timeout, step=0.2)
        return image

    def at(self, image, x_units, y_units):
        ox, oy = self.scope.origin()
        x, y = self.scope.layout.plot_pixel(x_units, y_units)
        return image(ox + x, oy + y)

    def test_start_save_and_both_spectra(self):
        scope = self.start_scope()
        v = self.samples
        before = self.shot()
        self.assertEqual(self.at(before, 125, 20), WHITE, "the surface starts empty")

        # "Start": 1, 1 to the board, 513 samples back, then 34/27 after each of 512 segments.
        scope.click("Start")
        expected = [1, 1] + [34, 27] * 512
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= len(expected)))
        time.sleep(0.3)
        self.assertEqual(self.received(), expected)
        image = self.shot()
        self.assertEqual(self.at(image, 125, 20), BLACK, "major vertical")
        self.assertEqual(self.at(image, 25, 20), GREEN, "minor vertical")
        self.assertEqual(self.at(image, 12, 20), WHITE)
        self.assertEqual(self.at(image, 12, 260), BLACK, "bottom line")
        self.assertEqual(self.at(image, 526, 200), WHITE, "right of the grid")
        traced = [i for i in range(3, 510, 7) if i % 125 and 260 - v[i] not in (10, 135, 260)]
        for i in traced:
            self.assertEqual(self.at(image, i, 260 - v[i]), BLACK, f"trace at sample {i}")

        # "SAVE": both files hold the samples line for line.
        scope.click("SAVE")
        lines = [f"{i}-{v[i]}" for i in range(1, 513)]
        self.assertTrue(sd.wait_for(lambda: os.path.exists(os.path.join(DATA, "indexCH2.dat"))))
        self.assertEqual(read_lines("index.dat"), lines)
        self.assertEqual(read_lines("indexCH2.dat"), lines)

        # "BPF": X.dat less 133, then the correlation's spectrum.
        spectrum = os.path.join(DATA, "SPEKTR-M.dat")
        scope.click("BPF")
        self.assertTrue(sd.wait_for(lambda: os.path.exists(spectrum)))
        self.assertEqual(values_of("X.dat"), [str(v[n] - 133) for n in range(1, 257)])
        self.check_spectrum(*correlation(v))
        time.sleep(0.3)
        image = self.shot()
        for i in traced:
            self.assertEqual(self.at(image, i, 233 - v[i]), BLACK, f"centred trace at {i}")
        self.assertEqual(self.at(image, 2 * 100, 250 - float(values_of("SPEKTR-M.dat")[99])), BLACK)

        # "BPF-1": the same spectrum by the fast transform; X.dat holds the plain values.
        stamp = os.stat(spectrum).st_mtime_ns
        scope.click("BPF-1")
        self.assertTrue(sd.wait_for(lambda: os.stat(spectrum).st_mtime_ns != stamp))
        time.sleep(0.2)
        self.assertEqual(values_of("X.dat"), [str(v[n]) for n in range(1, 257)])
        self.check_spectrum(*fast_transform(v))
        self.assertTrue(scope.alive())

    def check_spectrum(self, re, im):
        got_re = [float(t) for t in values_of("indexREX.dat")]
        got_im = [float(t) for t in values_of("indexIMX.dat")]
        got_m = [float(t) for t in values_of("SPEKTR-M.dat")]
        self.assertEqual(len(got_m), 256)
        for k in range(1, 257):
            self.assertAlmostEqual(got_re[k - 1], re[k], delta=1e-9 * (1 + abs(re[k])))
            self.assertAlmostEqual(got_im[k - 1], im[k], delta=1e-9 * (1 + abs(im[k])))
            m = math.sqrt((re[k] / 64) ** 2 + (im[k] / 64) ** 2)
            self.assertAlmostEqual(got_m[k - 1], m, delta=1e-9 * (1 + m))

    def test_no_port_shows_the_message_first_then_the_window(self):
        self.scope = sd.Scope(self.display, SCOPE,
                              {"ELEXS_COM4": "/nonexistent/com4", "ELEXS_COM3": "/nonexistent/com3"},
                              wait_window=False, args=["--data-dir", DATA])
        self.assertIsNotNone(self.scope.dismiss_message(),
                             f"\"COM Interface Error\" was shown (process alive: {self.scope.alive()})")
        self.scope.find_window()
        self.scope.click("Start")  # still runs a cycle, with nothing open
        time.sleep(0.5)
        self.assertTrue(self.scope.alive())
        self.assertEqual(self.received(), [], "nothing reached the board")

    def test_checking_the_open_port_again_reopens_it(self):
        # COM4 is open from the start; unchecking and checking it closes it and
        # opens it again (1 stop bit). An ordinary user must get it back too.
        scope = self.start_scope()
        scope.click("COM4")
        scope.click("COM4")
        time.sleep(0.3)
        self.assertEqual(scope.message_boxes(), [], "no \"COM4 not available\"")
        scope.click("Start")
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= 2 + 1024, 5), "the cycle reached the board")
        scope.click("SAVE")
        self.assertTrue(sd.wait_for(lambda: os.path.exists(os.path.join(DATA, "indexCH2.dat")), 5))
        time.sleep(0.2)
        self.assertEqual(read_lines("index.dat"), [f"{i}-{self.samples[i]}" for i in range(1, 513)],
                         "the samples came from the reopened port")

    def test_device_chosen_from_the_box_menu_is_what_start_reads(self):
        # A machine whose only serial device is the board, under its stable name.
        root = os.path.join(self.work, "root")
        by_id = os.path.join(root, "dev", "serial", "by-id")
        os.makedirs(by_id, exist_ok=True)
        stable = os.path.join(by_id, "usb-Korvane_Board_A1-if00-port0")
        if not os.path.lexists(stable):
            os.symlink(self.link, stable)
        # A config of its own, in which COM4 leads nowhere yet.
        config = os.path.join(self.work, "config")
        os.makedirs(os.path.join(config, "korvane-scope"), exist_ok=True)
        with open(os.path.join(config, "korvane-scope", "korvane-scope.conf"), "w") as f:
            f.write("[ports]\nCOM4=/nonexistent/com4\n")
        env = {"XDG_CONFIG_HOME": config, "ELEXS_COM3": "/nonexistent/com3", "ELEXS_COM4": None}
        self.scope = sd.Scope(self.display, SCOPE, env, wait_window=False,
                              args=["--data-dir", DATA, "--device-root", root])
        self.assertIsNotNone(self.scope.dismiss_message(), "\"COM Interface Error\": neither port opens yet")
        scope = self.scope
        scope.find_window()

        scope.right_click("COM4")
        time.sleep(0.5)
        scope.keys("Down", "Return")  # the first entry: the board's stable name
        time.sleep(0.3)
        with open(os.path.join(config, "korvane-scope", "korvane-scope.conf")) as f:
            self.assertIn(stable, f.read(), "the choice is kept")
        self.assertEqual(self.received(), [], "choosing opens nothing")

        scope.click("COM4")  # unchecked: checking it opens the chosen device
        time.sleep(0.3)
        self.assertEqual(scope.message_boxes(), [])
        scope.click("Start")
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= 2 + 1024, 5), "the cycle reached the board")
        scope.click("SAVE")
        self.assertTrue(sd.wait_for(lambda: os.path.exists(os.path.join(DATA, "indexCH2.dat")), 5))
        time.sleep(0.2)
        self.assertEqual(read_lines("index.dat"), [f"{i}-{self.samples[i]}" for i in range(1, 513)])

    def test_file_size_limit_fails_like_a_full_disk(self):
        # A user's "ulimit -f": the write past it must give the message, not end the program.
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (2000, resource.RLIM_INFINITY))

        scope = self.start_scope(preexec_fn=small_files)
        scope.click("SAVE")
        self.assertIsNotNone(scope.dismiss_message(), f"a message box (process alive: {scope.alive()})")
        self.assertTrue(scope.alive())
        self.assertFalse(os.path.exists(os.path.join(DATA, "index.dat")), "no cut-short file")
        self.assertEqual(os.listdir(DATA), [], "no temporary file left behind")

    def test_faults_leave_the_window_working(self):
        scope = self.start_scope()
        # "OPEN" before any "SAVE": a message, not a crash.
        scope.click("OPEN")
        self.assertIsNotNone(scope.dismiss_message())
        self.assertTrue(scope.alive())

        # The board vanishes during "Auto": no crash, and the window still answers.
        scope.click("Auto")
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= 2 + 1024, 5))
        self.sim.stop()
        time.sleep(1.5)
        self.assertTrue(scope.alive())
        scope.click("SAVE")
        self.assertTrue(sd.wait_for(lambda: os.path.exists(os.path.join(DATA, "indexCH2.dat")), 5),
                        "a command still runs promptly with the board gone")

        # It comes back; checking COM4 again opens it (the box was checked: uncheck, check).
        self.sim = sd.Simulator(SIM, self.link, "--wave", "file", "--file", self.values_file, log=self.log)
        scope.click("COM4")
        scope.click("COM4")
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= 2 + 1024, 5), "Auto cycles reach it again")
        self.assertTrue(scope.alive())

    def test_demo_shows_a_sine_after_start(self):
        # The package's way to try it without a board: the simulator installed
        # beside the program, started by the program itself.
        self.scope = sd.Scope(self.display, SCOPE, {"ELEXS_COM4": None, "ELEXS_COM3": "/nonexistent/com3"},
                              args=["--demo", "--data-dir", DATA])
        self.scope.click("Start")
        # Its sine: 133 + 60 sin(2 pi 4 k / 513), noise +-2: a black pixel near
        # the curve in columns away from the grid's lines.
        def off_the_sine(image):
            columns = [k for k in range(7, 505, 23) if k % 25 not in (0, 24, 1)]
            return [k for k in columns
                    if BLACK not in [self.at(image, k, 260 - (133 + 60 * math.sin(2 * math.pi * 4 * k / 513)) + dy)
                                     for dy in range(-4, 5)]]
        image = self.shot_when(lambda image: not off_the_sine(image))
        self.assertEqual(off_the_sine(image), [], "samples whose column has no black pixel near the sine")
        self.assertNotEqual(self.at(image, 100, 261), BLACK, "no missing samples drawn below the bottom line")

    def test_a_board_that_does_not_answer_is_noted_over_the_plot(self):
        scope = self.start_scope()
        self.sim.stop()
        scope.click("Start")
        ox, oy = scope.origin()
        x0, y0 = scope.layout.plot_pixel(0, 0)
        # The note's pale box at the top-left corner, which the grid alone never has.
        def corner_of(image):
            return {image(ox + x0 + dx, oy + y0 + dy) for dx in range(4, 60) for dy in range(3, 14)}
        corner = corner_of(self.shot_when(lambda image: (0xFF, 0xF4, 0xE0) in corner_of(image)))
        self.assertIn((0xFF, 0xF4, 0xE0), corner, f"the note's background: {sorted(corner)[:6]}")
        self.assertTrue(scope.alive())

    def test_analysis_window_copies_measurements_of_the_wave(self):
        self.scope = sd.Scope(self.display, SCOPE, {"ELEXS_COM4": self.link, "ELEXS_COM3": "/nonexistent/com3",
                                                    "XDG_CONFIG_HOME": os.path.join(self.work, "config-analysis")},
                              args=["--data-dir", DATA, "--analysis"])
        found = sd.wait_for(lambda: self.display.windows("Korvane Scope \u2013 Analysis"), 10)
        self.assertTrue(found, "the analysis window opens beside the scope")
        # No window manager here: put it below the scope's window, clear of its buttons.
        self.display.run("xdotool", "windowmove", "--sync", found[0], "0", "440", check=False)
        # On this screen no side has room, so it opens at its least size, its rows wrapped: as wide
        # as it asks for, the trace is where the click below gives the window the keyboard.
        self.display.run("xdotool", "windowsize", "--sync", found[0], "900", "640", check=False)
        time.sleep(0.3)
        self.scope.click("Start")
        self.assertTrue(sd.wait_for(lambda: len(self.received()) >= 2 + 1024, 5))
        time.sleep(0.5)
        analysis = self.display.windows("Korvane Scope \u2013 Analysis")[0]
        # A click into it gives it the keyboard (no window manager to do that), then Ctrl+C as typed.
        self.display.run("xdotool", "mousemove", "--window", analysis, "400", "150", "click", "1")
        time.sleep(0.3)
        self.display.run("xdotool", "key", "ctrl+c")
        time.sleep(0.3)
        copied = self.display.run("xclip", "-o", "-selection", "clipboard", check=False)
        # The measurements, then after an empty line their statistics over the frames since the reset.
        measured, _, statistics = copied.partition("\n\n")
        readings = {line.split("\t")[0]: line.split("\t")[1:] for line in measured.splitlines()}
        spread = {line.split("\t")[0]: line.split("\t")[1:] for line in statistics.splitlines()}
        v = self.samples
        self.assertIn("frame", readings, "the copied text names the frame it was measured on")
        self.assertEqual(readings.get("min"), [str(min(v)), "counts"], copied)
        self.assertEqual(readings.get("max"), [str(max(v)), "counts"])
        self.assertAlmostEqual(float(readings["mean"][0]), sum(v) / len(v), delta=0.05,
                               msg="four digits shown")
        self.assertAlmostEqual(float(readings["period"][0]), 513 / 4, delta=1.0, msg="four periods in a frame")
        self.assertEqual(readings["missing"], ["0", "samples"])
        self.assertEqual(float(spread.get("min", ["nan"])[0]), min(v), statistics)
        self.assertEqual(spread["min"][-2:], ["1/1", "counts"], "one frame measured since the window opened")
        self.assertTrue(self.scope.alive())

    def test_first_run_of_a_fresh_account_makes_the_data_directory(self):
        # A new home: no data directory yet, no settings. The built-in default is made at start.
        home = os.path.join(self.work, "fresh-home")
        shutil.rmtree(home, ignore_errors=True)
        os.makedirs(home)
        env = {"HOME": home, "XDG_CONFIG_HOME": None, "ELEXS_COM4": self.link, "ELEXS_COM3": "/nonexistent/com3"}
        self.scope = sd.Scope(self.display, SCOPE, env)
        data = os.path.join(home, "korvane-scope-data")
        self.assertTrue(os.path.isdir(data), "made at start")
        for button in ("Start", "SAVE", "OPEN", "BPF"):
            self.scope.click(button)
            time.sleep(0.6 if button == "Start" else 0.3)
            self.assertEqual(self.scope.message_boxes(), [], f"\"{button}\" works on the first run")
        self.assertTrue(sd.wait_for(lambda: os.path.exists(os.path.join(data, "SPEKTR-M.dat")), 5))
        self.assertEqual(sorted(os.listdir(data)), ["SPEKTR-M.dat", "X.dat", "index.dat", "indexCH2.dat",
                                                   "indexIMX.dat", "indexREX.dat"])

    def test_a_data_directory_given_on_purpose_is_never_made(self):
        missing = os.path.join(self.work, "typo-data")
        self.scope = sd.Scope(self.display, SCOPE, {"ELEXS_COM4": self.link, "ELEXS_COM3": "/nonexistent/com3"},
                              args=["--data-dir", missing])
        self.scope.click("SAVE")
        self.assertIsNotNone(self.scope.dismiss_message(), "the message says it is missing")
        self.assertFalse(os.path.exists(missing))


class InRussian(unittest.TestCase):
    """With a Russian locale the texts the program added are Russian; the
    window's captions and every file stay as they are."""

    def run_scope(self, lang, *args):
        env = dict(os.environ, LANG=lang, LC_ALL="", LANGUAGE="", QT_QPA_PLATFORM="offscreen")
        return subprocess.run([SCOPE, *args], env=env, capture_output=True, text=True, timeout=30)

    def test_help_and_errors_are_russian_and_the_controls_are_not(self):
        help_text = self.run_scope("ru_RU.UTF-8", "--help").stdout
        self.assertIn("Korvane Scope: одноканальный осциллограф с просмотром спектра.", help_text)
        self.assertIn("Каталог файлов данных для этого запуска", help_text)
        for option in ("--data-dir <DIR>", "--port <COMn=DEVICE>", "--capture <N>", "--analysis"):
            self.assertIn(option, help_text, "the options themselves are the same in every language")
        wrong = self.run_scope("ru_RU.UTF-8", "--port", "X")
        self.assertEqual(wrong.returncode, 2)
        self.assertIn("--port ожидает COMn=УСТРОЙСТВО, а не 'X'", wrong.stderr)
        self.assertEqual(self.run_scope("ru_RU.UTF-8", "--dump-controls").stdout,
                         self.run_scope("C.UTF-8", "--dump-controls").stdout, "captions unchanged")
        self.assertIn("Korvane Scope: a one-channel oscilloscope", self.run_scope("C.UTF-8", "--help").stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
