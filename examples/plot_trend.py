#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plots a trend from a measurement table of Korvane Scope, to a PNG file.

Make the table with korvane-scope --measure (a capture, or a recording opened
with --view) or with "Log measurements..." in the analysis window, then:

    /usr/bin/python3 examples/plot_trend.py m.csv freq vpp --png trend.png

Each measurement named (its short name, the head's word before the unit) is a
panel of its own over the time of day (over the frame's number where the
table has no times, as a session's frames have none). Frames not whole are
left out; with a pass column, the frames that failed are marked in red.
Reads the table with Python's csv module; needs matplotlib (Debian:
python3-matplotlib).
"""
import argparse
import csv
import datetime
import sys

import matplotlib

matplotlib.use("Agg")  # no display needed
import matplotlib.pyplot as plt  # noqa: E402


def column_of(heads, name):
    """The head of a measurement by its short name: "freq" is "freq [Hz]"."""
    for head in heads:
        if head == name or head.startswith(name + " ["):
            return head
    sys.exit(f"plot_trend.py: no column {name!r}; the table has {', '.join(heads[3:])}")


def read(path, names):
    with open(path, newline="", encoding="utf-8") as f:
        table = csv.DictReader(f)
        heads = [column_of(table.fieldnames or [], n) for n in names]
        rows = [r for r in table if r["whole"] == "1"]
    timed = all(r["time"] for r in rows)
    x = [datetime.datetime.fromisoformat(r["time"]) if timed else int(r["frame"]) for r in rows]
    failed = [r.get("pass") == "0" for r in rows]
    series = {h: [float(r[h]) if r[h] else float("nan") for r in rows] for h in heads}
    return x, timed, failed, series


def plot(x, timed, failed, series, png):
    fig, axes = plt.subplots(len(series), 1, sharex=True, squeeze=False, figsize=(8, 2.2 * len(series) + 0.6))
    for ax, (head, values) in zip(axes[:, 0], series.items()):
        ax.plot(x, values, linewidth=0.8)
        bad = [(t, v) for t, v, f in zip(x, values, failed) if f]
        if bad:
            ax.plot(*zip(*bad), "o", color="red", markersize=3, label="failed")
            ax.legend(loc="upper right")
        ax.set_ylabel(head)
        ax.grid(True, alpha=0.3)
    axes[-1, 0].set_xlabel("time of day" if timed else "frame")
    if timed:
        fig.autofmt_xdate()
    fig.tight_layout()
    fig.savefig(png, dpi=100)


def main():
    parser = argparse.ArgumentParser(description="Plot measurements over time from a Korvane Scope table.")
    parser.add_argument("table", help="the CSV table (korvane-scope --measure, or Log measurements...)")
    parser.add_argument("names", nargs="+", help="short names of the measurements: freq, vpp, duty, ...")
    parser.add_argument("--png", default="trend.png", help="the picture to write (default trend.png)")
    args = parser.parse_args()
    x, timed, failed, series = read(args.table, args.names)
    if not x:
        sys.exit(f"plot_trend.py: {args.table} has no whole frame")
    plot(x, timed, failed, series, args.png)
    print(f"{args.png}: {len(x)} frames, {sum(failed)} failed")


if __name__ == "__main__":
    main()
