#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives Korvane Scope from a script over SCPI, as a bench scope is driven.

Start the scope with remote control on (korvane-scope --remote 5025, or "Remote
control..." in the plot's menu), then:

    python3 examples/remote.py [--port 5025] [--png frame.png]

It sets the trigger, acquires one frame and waits for it, reads the waveform and
its measurements, and plots the frame to a PNG file with matplotlib where that
is installed (else it prints the samples). Needs PyVISA with its pure-Python
backend (Debian: python3-pyvisa python3-pyvisa-py).
"""
import argparse
import sys

import pyvisa


def acquire(port, timeout_ms):
    rm = pyvisa.ResourceManager("@py")
    scope = rm.open_resource(f"TCPIP0::127.0.0.1::{port}::SOCKET", read_termination="\n",
                             write_termination="\n", timeout=timeout_ms)
    try:
        print("scope:", scope.query("*IDN?"))
        # Normal trigger on a rising edge through midscale, the crossing a quarter in.
        scope.write(":TRIGger:MODE NORMal;:TRIGger:EDGE RISing;:TRIGger:LEVel:COUNts 133;:TRIGger:POSition 128")
        # One frame acquired; *OPC? answers once it is in.
        scope.write(":DIGitize")
        scope.query("*OPC?")
        points, x_step, y_step, y_origin, frame, missing, suspect = scope.query(":WAVeform:PREamble?").split(",")
        scope.write(":WAVeform:FORMat WORD")
        counts = scope.query_binary_values(":WAVeform:DATA?", datatype="h")
        measured = {name: scope.query(f":MEASure:{name}?") for name in ("FREQuency", "VPP", "VAVerage")}
        print("trigger:", scope.query(":TRIGger:STATus?"))
        print(f"frame {frame}: {points} samples, {missing} missing, {suspect} suspect")
        for name, value in measured.items():
            print(f"{name}: {value}")
        error = scope.query(":SYSTem:ERRor?")
        if not error.startswith("0,"):
            print("scope says:", error, file=sys.stderr)
        x_step = float(x_step)
        return counts, (x_step if x_step < 1e37 else 0), float(y_step), float(y_origin), frame
    finally:
        scope.close()


def plot(counts, x_step, y_step, y_origin, frame, path):
    try:
        import matplotlib
        matplotlib.use("Agg")
        import matplotlib.pyplot as plt
    except ImportError:
        print("matplotlib is not installed; the samples (-1 missing):")
        print(",".join(str(c) for c in counts))
        return
    x = [i * x_step if x_step else i for i in range(len(counts))]
    y = [y_origin + y_step * c if c >= 0 else float("nan") for c in counts]
    fig, ax = plt.subplots(figsize=(8, 3))
    ax.plot(x, y, linewidth=0.8)
    ax.set_xlabel("time (s)" if x_step else "sample")
    ax.set_ylabel("value")
    ax.set_title(f"frame {frame}")
    fig.tight_layout()
    fig.savefig(path, dpi=100)
    print("plotted to", path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=5025)
    parser.add_argument("--png", default="frame.png", help="where the plot goes (default frame.png)")
    parser.add_argument("--timeout", type=int, default=20000, help="ms to wait for an answer")
    args = parser.parse_args()
    plot(*acquire(args.port, args.timeout), args.png)


if __name__ == "__main__":
    main()
