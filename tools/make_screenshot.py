#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Remakes docs/screenshot.png: the window after "Start", "SAVE" and "BPF"
against the board simulator, on a virtual X server.

    ./korvane test    # builds everything, the test copy of the program included
    tools/make_screenshot.py [--build build] [--out docs/screenshot.png]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scope_driver as sd  # noqa: E402


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "screenshot.png"))
    args = parser.parse_args()

    scope_exe = os.path.join(args.build, "bin", "korvane-scope")
    data = tempfile.mkdtemp(prefix="korvane-screenshot-")

    display = sd.Display()
    link = sd.temp_path("com4")
    shot = os.path.join(os.path.dirname(link), "shot.png")
    sim = sd.Simulator(os.path.join(args.build, "bin", "board-sim"), link, "--pace")
    scope = sd.Scope(display, scope_exe, {"ELEXS_COM4": link}, args=["--data-dir", data])
    try:
        scope.click("Start")
        time.sleep(1.0)
        scope.click("SAVE")
        sd.wait_for(lambda: os.path.exists(os.path.join(data, "indexCH2.dat")))
        scope.click("BPF")
        sd.wait_for(lambda: os.path.exists(os.path.join(data, "SPEKTR-M.dat")))
        time.sleep(0.5)
        x, y = scope.origin()
        display.screenshot(shot)
        subprocess.run(["convert", shot, "-crop", f"696x418+{x}+{y}", "+repage", args.out], check=True)
        print(args.out)
    finally:
        scope.close()
        sim.stop()
        display.close()
        for scratch in (data, os.path.dirname(link)):
            shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
