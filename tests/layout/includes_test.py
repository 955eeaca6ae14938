#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every project include is one that CONTRIBUTING.md's layout table allows.

The table is the one place the rules are written: a folder may include its own
headers and those of the folders (or the single headers) that its "may use"
column names; "everything" allows all. A test folder tests/<folder>/ may use
what <folder> may, <folder> itself, its own headers and tests/support/; tests/support/ holds the
fakes of every folder. A project header included by any other path is an error.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
GENERATED = {"app/build_config.h"}  # made by the build into the build root
MOC = re.compile(r"moc_[a-z_]+\.cpp")  # moc's output for a header beside the file, compiled with it


def layout():
    """{folder: set of allowed tokens ("values/", "values/record.h") or {"*"}}"""
    text = (ROOT / "CONTRIBUTING.md").read_text(encoding="utf-8")
    section = text.split("## The layout", 1)[1].split("\n## ", 1)[0]
    rules = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 5 or not re.fullmatch(r"`[a-z]+/`", cells[0]):
            continue
        folder = cells[0].strip("`")
        may = cells[3]
        rules[folder] = {"*"} if "everything" in may else set(re.findall(r"`([a-z_]+/[a-z_.]*)`", may))
    return rules


def allowed(rules, folder, header):
    tokens = rules.get(folder, set())
    if "*" in tokens or header.startswith(folder):
        return True
    return any(header == t or (t.endswith("/") and header.startswith(t)) for t in tokens)


def main():
    rules = layout()
    if not {"values/", "link/", "files/", "app/", "tests/"} <= set(rules):
        print("CONTRIBUTING.md's layout table could not be read: found", sorted(rules))
        return 1
    folders = [f for f in rules if f not in ("tests/",)]
    wrong = []
    checked = 0
    for path in sorted(ROOT.rglob("*")):
        if path.suffix not in (".h", ".cpp") or any(p.startswith("build") or p == ".git" for p in path.relative_to(ROOT).parts):
            continue
        rel = path.relative_to(ROOT).as_posix()
        for header in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
            if header in GENERATED and rel.startswith("app/"):
                continue
            if MOC.fullmatch(header) and (path.parent / (header[4:-4] + ".h")).exists():
                continue
            checked += 1
            if not (ROOT / header).exists():
                wrong.append(f"{rel}: \"{header}\" is not a path from the root")
                continue
            if rel.startswith("tests/support/"):
                ok = True
            elif rel.startswith("tests/"):
                tested = rel.split("/")[1] + "/"
                ok = (header.startswith(("tests/support/", "tests/" + tested)) or allowed(rules, tested, header)
                      or header in GENERATED)
            else:
                folder = next((f for f in folders if rel.startswith(f)), None)
                ok = folder is not None and allowed(rules, folder, header)
            if not ok:
                wrong.append(f"{rel}: includes \"{header}\", which CONTRIBUTING.md's table does not allow there")
    for line in wrong:
        print(line)
    print(f"{checked} includes checked against the layout table, {len(wrong)} not allowed")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
