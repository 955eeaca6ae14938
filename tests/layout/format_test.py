#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tree is formatted as .clang-format says, by the clang-format of the Debian release it builds on."""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(sys.argv[1])
files = [p for p in sorted(ROOT.rglob("*"))
         if p.suffix in (".h", ".cpp") and not any(part.startswith("build") or part == ".git"
                                                    for part in p.relative_to(ROOT).parts)]
result = subprocess.run(["clang-format", "--dry-run", "-Werror", *map(str, files)], capture_output=True, text=True)
print(result.stderr[-20000:], end="")
unformatted = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines() if ": error:" in line})
for name in unformatted:
    print("not formatted:", pathlib.Path(name).relative_to(ROOT))
print(f"{len(files)} files checked with clang-format, {len(unformatted)} not formatted (clang-format -i fixes them)")
sys.exit(1 if result.returncode else 0)
