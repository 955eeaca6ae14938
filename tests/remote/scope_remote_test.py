#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program driven by PyVISA, as a test engineer's script drives it.

korvane-scope --remote against a paced board simulator that logs each answer it
sends: what :WAVeform:DATA? gives in every format is that answer, sample for
sample; the measurements and their statistics agree with the answers' own
numbers; the error queue says what was wrong; examples/remote.py runs through.
Usage: scope_remote_test.py KORVANE_SCOPE BOARD_SIM EXAMPLE
"""
import math
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import pyvisa

SCOPE, SIM, EXAMPLE = sys.argv[1:4]


def answers(path):
    """The simulator's answers, oldest first: 513 samples each."""
    with open(path, encoding="ascii") as f:
        rows = [[int(v) for v in line.split()] for line in f]
    return [r for r in rows if len(r) == 513]


class ScopeDrivenByPyVisa(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        home = cls.tmp.name
        cls.answers = os.path.join(home, "answers")
        link = os.path.join(home, "com4")
        cls.sim = subprocess.Popen([SIM, "--link", link, "--pace", "--answers", cls.answers, "--die-with-parent"],
                                   stdout=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(link):
                break
            time.sleep(0.05)
        os.makedirs(os.path.join(home, "data"))
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), QT_QPA_PLATFORM="offscreen",
                   ELEXS_COM4=link, LC_ALL="C.UTF-8", LANGUAGE="")
        cls.scope = subprocess.Popen([SCOPE, "--data-dir", os.path.join(home, "data"), "--remote", "127.0.0.1:0"],
                                     env=env, stderr=subprocess.PIPE, text=True)
        cls.port = None
        for line in cls.scope.stderr:
            found = re.search(r"remote control \(SCPI\) at 127\.0\.0\.1:(\d+)", line)
            if found:
                cls.port = int(found.group(1))
                break
        assert cls.port, "the scope did not say where it listens"
        # The rest of what it says is read on, so that its standard error never fills.
        cls.said = threading.Thread(target=cls.scope.stderr.read, daemon=True)
        cls.said.start()
        rm = pyvisa.ResourceManager("@py")
        cls.visa = rm.open_resource(f"TCPIP0::127.0.0.1::{cls.port}::SOCKET", read_termination="\n",
                                    write_termination="\n", timeout=30000)

    @classmethod
    def tearDownClass(cls):
        cls.visa.close()
        cls.scope.terminate()
        cls.scope.wait(10)
        cls.said.join(10)
        cls.scope.stderr.close()
        cls.sim.terminate()
        cls.sim.wait(10)
        cls.tmp.cleanup()

    def digitize(self):
        """One frame acquired and waited for; its number and the simulator's answer it was."""
        self.visa.write(":DIGitize")
        self.assertEqual(self.visa.query("*OPC?"), "1")
        preamble = self.visa.query(":WAVeform:PREamble?").split(",")
        number = int(preamble[4])
        logged = answers(self.answers)
        self.assertGreaterEqual(len(logged), number)
        return number, logged[number - 1], preamble

    def test_identity_and_trigger_read_back(self):
        self.assertTrue(self.visa.query("*IDN?").startswith("Korvane Scope developers,Korvane Scope,COM4 "))
        self.visa.write(":TRIGger:MODE NORMal;:TRIG:LEV:COUN 140;:trig:edge falling;:TRIG:POS 200")
        self.assertEqual(self.visa.query(":TRIG:MODE?;:TRIG:LEV:COUN?;:TRIG:EDGE?;:TRIG:POS?"), "NORM;140;FALL;200")
        self.visa.write(":TRIG:MODE OFF")

    def test_waveform_in_every_format_is_the_boards_answer(self):
        self.visa.write(":TRIG:MODE OFF")
        for form in ("BYTE", "WORD", "REAL", "ASCii"):
            with self.subTest(form=form):
                self.visa.write(f":WAVeform:FORMat {form}")
                number, sent, preamble = self.digitize()
                self.assertEqual(preamble[0], "513")
                if form == "ASCii":
                    got = self.visa.query_ascii_values(":WAV:DATA?", converter="d")
                else:
                    kind = {"BYTE": "B", "WORD": "h", "REAL": "f"}[form]
                    got = self.visa.query_binary_values(":WAV:DATA?", datatype=kind)
                self.assertEqual(len(got), 513, f"frame {number}")
                self.assertEqual([int(v) for v in got], sent, f"frame {number} as the board sent it")

    def test_measurements_agree_with_the_answer(self):
        self.visa.write(":TRIG:MODE OFF;:ACQ:AVER 0")
        number, sent, _ = self.digitize()
        self.assertEqual(float(self.visa.query(":MEASure:VPP?")), max(sent) - min(sent), f"frame {number}")
        self.assertEqual(float(self.visa.query(":MEASure:VMAX?")), max(sent))
        mean = float(self.visa.query(":MEASure:VAVerage?"))
        self.assertLess(abs(mean - sum(sent) / len(sent)), 0.05 + 1e-9)

    def test_statistics_agree_with_the_answers(self):
        self.visa.write(":TRIG:MODE OFF;:ACQ:AVER 0;:MEASure:STATistics:RESet")
        whole = []
        for _ in range(4):
            number, sent, preamble = self.digitize()
            if preamble[5] == "0" and preamble[6] == "0":
                whole.append(sent)
        self.assertGreaterEqual(len(whole), 2, "two whole frames at least, for a deviation")
        for header, of in (("VPP", lambda s: max(s) - min(s)), ("VMAX", max), ("VMIN", min)):
            with self.subTest(header):
                values = [of(s) for s in whole]
                got = [float(v) for v in self.visa.query(f":MEAS:STAT? {header}").split(",")]
                self.assertEqual(got[4:], [len(whole), 4], "kept of the frames digitized")
                self.assertAlmostEqual(got[0], statistics.fmean(values), places=9)
                self.assertEqual(got[1], min(values))
                self.assertEqual(got[2], max(values))
                self.assertAlmostEqual(got[3], statistics.stdev(values), places=9)
        self.assertEqual(self.visa.query(":SYST:ERR?"), '0,"No error"')

    def test_the_error_queue_says_what_was_wrong(self):
        self.visa.write("*CLS")
        rows = [
            ("an unknown header", ":TRIGger:BANANA 5", "-113,"),
            ("a level out of range", ":TRIG:LEV:COUN 999", "-222,"),
            ("a word it does not take", ":TRIG:MODE SIDEWAYS", "-2"),
        ]
        for name, command, code in rows:
            with self.subTest(name):
                self.visa.write(command)
                self.assertTrue(self.visa.query(":SYSTem:ERRor?").startswith(code))
        self.assertEqual(self.visa.query(":SYST:ERR?"), '0,"No error"')
        self.assertTrue(self.visa.query("*IDN?").startswith("Korvane Scope"), "the connection stays")

    def test_the_example_script_runs_through(self):
        png = os.path.join(self.tmp.name, "frame.png")
        run = subprocess.run([sys.executable, EXAMPLE, "--port", str(self.port), "--png", png],
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"frame \d+: 513 samples, \d+ missing, \d+ suspect")
        try:
            import matplotlib  # noqa: F401
            self.assertTrue(os.path.getsize(png) > 0)
        except ImportError:
            self.assertIn("the samples", run.stdout)
        self.visa.write(":TRIG:MODE OFF")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
