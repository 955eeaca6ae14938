#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a test program in a home whose settings file the tests do not expect.

usage: hostile_home.py PROGRAM [ARGUMENT...]

The home holds the program's settings file (~/.config/korvane-scope/korvane-scope.conf)
with every value valid but away from its default: a test that read it would see the
analysis window's trigger on Normal, no window function, a linear scale and the mean
left in the spectrum. The program's tests must all pass, and the home must be as it
was: they neither read nor write the settings of whoever runs them.
"""
import os
import pathlib
import subprocess
import sys
import tempfile

SETTINGS = """[analysis]
trigger=2
edge=1
level=250
position=0
sampleRate=1000
window=0
decibels=false
removeDc=false
history=1

[ports]
COM3=/dev/null
COM4=/dev/null
reopen=true
"""


def snapshot(home):
    """{path in the home: its bytes (None for a folder)}"""
    found = {}
    for path in sorted(pathlib.Path(home).rglob("*")):
        rel = path.relative_to(home).as_posix()
        found[rel] = None if path.is_dir() else path.read_bytes()
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    with tempfile.TemporaryDirectory(prefix="korvane-home.") as home:
        config = pathlib.Path(home, ".config")
        settings = config / "korvane-scope" / "korvane-scope.conf"
        settings.parent.mkdir(parents=True)
        settings.write_text(SETTINGS, encoding="utf-8")
        before = snapshot(home)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=str(config))
        run = subprocess.run(sys.argv[1:], env=env, check=False)
        after = snapshot(home)
        changed = sorted(p for p in before.keys() | after.keys() if before.get(p, 0) != after.get(p, 0))
        for path in changed:
            print(f"the tests changed the home: {path}")
        if run.returncode != 0:
            print(f"with {settings} in the home, {sys.argv[1]} failed (exit status {run.returncode})")
        return 1 if changed or run.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
