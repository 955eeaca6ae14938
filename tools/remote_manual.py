#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The manual page's section on remote control, for help2man's --include.

The commands are listed once, in remote/README.md's table "## Commands"; this
turns that table into roff, so that the manual says what the README says.
Usage: remote_manual.py README OUTPUT
"""
import re
import sys


def roff(text):
    """Markdown's `code` and \\| as roff, its backslashes and leading dots kept literal."""
    text = text.replace("\\|", "|").replace("\\", "\\e")
    text = re.sub(r"`([^`]*)`", r"\\fB\1\\fR", text)
    return "\\&" + text if text.startswith((".", "'")) else text


def commands(readme):
    rows, inside = [], False
    for line in readme.splitlines():
        if line.startswith("## "):
            inside = line.strip() == "## Commands"
            continue
        if inside and line.startswith("| ") and not line.startswith("| command") and not line.startswith("|---"):
            cells = [c.strip() for c in re.split(r"(?<!\\)\|", line.strip().strip("|"))]
            if len(cells) == 2:
                rows.append(cells)
    return rows


def main():
    readme, output = sys.argv[1:]
    with open(readme, encoding="utf-8") as f:
        rows = commands(f.read())
    if not rows:
        print(f"{readme}: no table under '## Commands'", file=sys.stderr)
        return 1
    lines = ["[REMOTE CONTROL]",
             "With \\fB--remote\\fR the scope answers SCPI over TCP, one command a line ending in a newline, several "
             "in a line separated by \\fB;\\fR, headers in the long or the short form in any case. "
             "SCPI has no authentication: keep it on 127.0.0.1 and reach it from elsewhere through an SSH tunnel.",
             ".SS Commands"]
    for command, what in rows:
        lines += [".TP", roff(command), roff(what)]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
