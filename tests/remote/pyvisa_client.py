#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A script as a test engineer writes it, with PyVISA and its pure-Python backend: one line a result.

Usage: pyvisa_client.py PORT
"""
import math
import sys

import pyvisa


def main():
    port = sys.argv[1]
    rm = pyvisa.ResourceManager("@py")
    scope = rm.open_resource(f"TCPIP0::127.0.0.1::{port}::SOCKET", read_termination="\n",
                             write_termination="\n", timeout=20000)
    print("idn:", scope.query("*IDN?"))

    scope.write(":TRIGger:MODE NORMal;:TRIG:LEV:COUN 100;:trig:edge falling")
    print("trigger:", scope.query(":TRIG:MODE?;:TRIGger:LEVel:COUNts?;:TRIG:EDGE?"))

    scope.write(":DIGitize")
    print("opc:", scope.query("*OPC?"))
    print("preamble:", scope.query(":WAVeform:PREamble?"))

    scope.write(":WAV:FORM BYTE")
    print("byte:", ",".join(str(v) for v in scope.query_binary_values(":WAV:DATA?", datatype="B")))
    scope.write(":WAV:FORM WORD")
    print("word:", ",".join(str(v) for v in scope.query_binary_values(":WAV:DATA?", datatype="h")))
    scope.write(":WAV:FORM REAL")
    reals = scope.query_binary_values(":WAV:DATA?", datatype="f")
    print("real:", ",".join("nan" if math.isnan(v) else repr(v) for v in reals))
    scope.write(":WAV:FORM ASCii")
    print("ascii:", ",".join(str(v) for v in scope.query_ascii_values(":WAV:DATA?", converter="d")))

    for bad in (":TRIGger:BANANA 5", ":TRIG:LEV:COUN 999", ":TRIG:MODE SIDEWAYS", ":TRIG:POS", ":SYST:SET #13abcdef"):
        scope.write(bad)
    while True:
        error = scope.query(":SYSTem:ERRor?")
        print("error:", error)
        if error.startswith("0,"):
            break
    print("idn again:", scope.query("*IDN?"))
    scope.close()


if __name__ == "__main__":
    main()
