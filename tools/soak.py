#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak run: "Auto" against the board simulator (paced at the wire rate) for
ten minutes, with "SAVE", "BPF" and "BPF-1" every few seconds and the board
vanishing and coming back now and then. Every "SAVE" is a look at the frame
on screen: its 512 samples are compared with the answers the simulator sent,
and a frame that is not one of them whole (flat, cut short, shifted) counts as
bad. Reports cycles, bad frames, outages, resident memory at the start and the
end, and every gap between cycles longer than one second while the board was
there.

    tools/soak.py [--build build] [--minutes 10]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scope_driver as sd  # noqa: E402


def saved_samples(data):
    """The samples 1..512 of index.dat, as the numbers its lines hold."""
    with open(os.path.join(data, "index.dat"), "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")[:-1]
    return [int(line.split("-", 1)[1]) for line in lines]


def sent_answers(path):
    with open(path) as f:
        return [tuple(int(v) for v in line.split()[1:513]) for line in f if line.strip()]


def parse_arguments():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    parser.add_argument("--minutes", type=float, default=10)
    parser.add_argument("--commands-every", type=float, default=4.0, help="seconds between SAVE/BPF/BPF-1 rounds")
    parser.add_argument("--vanish-every", type=float, default=90.0, help="seconds between board outages")
    return parser.parse_args()


class Soak:
    """The scope on "Auto" and what happened to it: outages, rounds of commands, the frames looked at."""

    def __init__(self, args, data, link):
        self.args = args
        self.data = data
        self.link = link
        self.sim_exe = os.path.join(args.build, "bin", "board-sim")
        self.stamps = link + ".stamps"
        self.answers = link + ".answers"
        self.sim_args = ("--pace", "--answers", self.answers)
        self.outages = []  # (from, to) on the monotonic clock, while the board was gone
        self.rounds = 0
        self.looked, self.bad = 0, []
        self.start = 0.0

    def start_simulator(self):
        self.sim = sd.Simulator(self.sim_exe, self.link, *self.sim_args, stamps=self.stamps)

    def vanish(self, scope):
        """The board goes for 5 s and comes back; the scope reopens its port."""
        gone = time.monotonic()
        self.sim.stop()
        time.sleep(5)
        self.start_simulator()
        scope.click("COM4")  # checked: unchecks, nothing happens
        scope.click("COM4")  # checks it again: the port reopens
        self.outages.append((gone, time.monotonic() + 1.5))

    def command_round(self, scope):
        """SAVE, BPF and BPF-1; the frame each SAVE wrote is one the board sent whole."""
        for command in ("SAVE", "BPF", "BPF-1"):
            clicked = time.monotonic()
            scope.click(command)
            time.sleep(0.7)
            if command == "SAVE" and not any(lo <= clicked <= hi for lo, hi in self.outages):
                frame = tuple(saved_samples(self.data))
                self.looked += 1
                if frame not in set(sent_answers(self.answers)):
                    self.bad.append((clicked - self.start, frame))
        self.rounds += 1

    def run(self, scope):
        """Runs for the minutes asked; returns whether the scope was alive at the end, its memory then, the time."""
        scope.click("Auto")
        time.sleep(5)
        self.rss_start = scope.resident_kb()
        self.start = time.monotonic()
        end = self.start + self.args.minutes * 60
        next_commands = self.start
        next_vanish = self.start + self.args.vanish_every
        while time.monotonic() < end and scope.alive():
            now = time.monotonic()
            if now >= next_vanish:
                self.vanish(scope)
                next_vanish += self.args.vanish_every
            elif now >= next_commands:
                self.command_round(scope)
                next_commands += self.args.commands_every
            else:
                time.sleep(0.1)
        alive = scope.alive()
        rss_end = scope.resident_kb() if alive else 0
        return alive, rss_end, time.monotonic() - self.start

    def stalls(self, cycle_starts):
        """Gaps between cycles longer than 1 s while the board was there: (when, how long)."""
        stalls = []
        for a, b in zip(cycle_starts, cycle_starts[1:]):
            if b - a > 1.0 and not any(lo <= b and a <= hi for lo, hi in self.outages):
                stalls.append((a - self.start, b - a))
        return stalls

    def report(self, alive, rss_end, elapsed, cycle_starts, stalls):
        entries = self.rounds * 512
        rss_start = self.rss_start
        print(f"ran {elapsed:.0f} s, process alive at the end: {alive}")
        print(f"cycles answered by the board: {len(cycle_starts)} "
              f"({len(cycle_starts) / max(elapsed - 5 * len(self.outages), 1):.2f} a second while it was there)")
        print(f"frames looked at (each SAVE while the board was there): {self.looked}, bad frames: {len(self.bad)}")
        for at, frame in self.bad[:5]:
            print(f"  at {at:.1f} s: {sum(1 for v in frame if v == -1)} of 512 samples missing")
        print(f"board outages: {len(self.outages)}; SAVE/BPF/BPF-1 rounds: {self.rounds} (Combo1 grew by {entries} entries)")
        print(f"resident memory: {rss_start / 1024:.1f} MB at the start, {rss_end / 1024:.1f} MB at the end "
              f"(+{(rss_end - rss_start) / 1024:.1f} MB, {1024 * (rss_end - rss_start) / max(entries, 1):.0f} bytes per list entry)")
        print(f"gaps between cycles longer than 1 s while the board was there: {len(stalls)}")
        for at, gap in stalls[:10]:
            print(f"  at {at:.1f} s: {gap * 1000:.0f} ms")


def main():
    args = parse_arguments()
    data = tempfile.mkdtemp(prefix="korvane-soak-")
    link = sd.temp_path("com4")
    soak = Soak(args, data, link)

    display = sd.Display()
    soak.start_simulator()
    scope = sd.Scope(display, os.path.join(args.build, "bin", "korvane-scope"), {"ELEXS_COM4": link},
                     args=["--data-dir", data])
    try:
        alive, rss_end, elapsed = soak.run(scope)
    finally:
        scope.close()
        soak.sim.stop()
        display.close()

    with open(soak.stamps) as f:
        cycle_starts = [float(line) for line in f if line.strip()]
    for scratch in (data, os.path.dirname(link)):
        shutil.rmtree(scratch, ignore_errors=True)
    cycle_starts = [t for t in cycle_starts if t >= soak.start]
    stalls = soak.stalls(cycle_starts)
    soak.report(alive, rss_end, elapsed, cycle_starts, stalls)
    return 0 if alive and not stalls and not soak.bad and soak.looked else 1


if __name__ == "__main__":
    sys.exit(main())
