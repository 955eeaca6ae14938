#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every text for people in the code is translated in every .ts file.

lupdate reads the sources into a copy of each .ts file, as the build's
update_translations target would; the copy must then hold no text without a
finished translation, every translation must carry the same %1, %2... as its
text, and the committed file must hold no text the code no longer has.
Usage: translations_test.py LUPDATE SOURCES_LIST "OPTIONS" TS_FILE...
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    """{(context, source): (translation or None when unfinished)}"""
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            # A text with %n has one translation a plural form, each of them finished.
            forms = [f.text or "" for f in t.iter("numerusform")] if t is not None else []
            texts = forms if m.get("numerus") == "yes" else [t.text or ""] if t is not None else []
            done = t is not None and t.get("type") is None and texts and all(texts)
            out[(name, m.findtext("source"))] = texts if done else None
    return out


def main():
    lupdate, sources, options, *ts_files = sys.argv[1:]
    if not ts_files:
        print("no .ts files given")
        return 1
    faults = []
    for ts in ts_files:
        committed = messages(ts)
        with tempfile.TemporaryDirectory() as tmp:
            copy = f"{tmp}/{ts.rsplit('/', 1)[-1]}"
            shutil.copy(ts, copy)
            run = subprocess.run([lupdate, *options.split(";"), f"@{sources}", "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout, run.stderr)
                return 1
            current = messages(copy)
        if not current:
            faults.append(f"{ts}: lupdate found no texts in the sources")
        for (context, source), translation in sorted(current.items()):
            if translation is None:
                faults.append(f"{ts}: not translated [{context}] {source!r}")
            else:
                for text in translation:
                    if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)) and \
                            set(re.findall(r"%\d", source)) != set(re.findall(r"%\d", text)):
                        faults.append(f"{ts}: the translation of [{context}] {source!r} has other %N: {text!r}")
        for key in sorted(set(committed) - set(current)):
            faults.append(f"{ts}: [{key[0]}] {key[1]!r} is no longer in the code (run update_translations)")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
