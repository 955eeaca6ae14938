# SPDX-FileCopyrightText: 2026 Korvane Scope developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The .deb that cpack makes: what installing it puts in place, and what it
depends on. Installed into a scratch root with dpkg -x, as a person would look
at it before installing."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = os.environ["KORVANE_BUILD_DIR"]


def run(*args, **kw):
    return subprocess.run(list(args), check=True, capture_output=True, text=True, **kw).stdout


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="korvane-deb-")
        run("cpack", "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"), "-B", cls.work)
        debs = [f for f in os.listdir(cls.work) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        cls.deb = os.path.join(cls.work, debs[0])
        cls.root = os.path.join(cls.work, "root")
        run("dpkg", "-x", cls.deb, cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_installs_the_program_the_simulator_the_entry_the_icon_and_the_metainfo(self):
        for path in ("usr/bin/korvane-scope", "usr/bin/board-sim",
                     "usr/share/applications/korvane-scope.desktop",
                     "usr/share/icons/hicolor/scalable/apps/korvane-scope.svg",
                     "usr/share/metainfo/org.korvane.scope.metainfo.xml"):
            self.assertTrue(os.path.isfile(os.path.join(self.root, path)), path)
        exe = os.path.join(self.root, "usr/bin/korvane-scope")
        self.assertTrue(os.access(exe, os.X_OK))
        self.assertEqual(run(exe, "--version").strip(), "korvane-scope 0.1")

    def test_documentation_licence_and_manual_pages(self):
        doc = os.path.join(self.root, "usr/share/doc/korvane-scope")
        for name in ("README.md", "LICENSE", "copyright", "changelog.gz"):
            self.assertTrue(os.path.isfile(os.path.join(doc, name)), name)
        with open(os.path.join(doc, "copyright")) as f:
            self.assertIn("License: GPL-3.0+", f.read())
        # Made from each program's --help: its options are there.
        for program, option in (("korvane-scope", "capture"), ("board-sim", "replay")):
            page = os.path.join(self.root, f"usr/share/man/man1/{program}.1.gz")
            text = subprocess.run(["zcat", page], check=True, capture_output=True, text=True).stdout
            self.assertIn(f"\\-\\-{option}", text, program)
            self.assertNotIn("/root/", text, "no path of the machine that built it")
            if program == "korvane-scope":
                self.assertIn(":WAVeform:DATA?", text, "the remote control's commands")
        with open(os.path.join(self.root, "usr/share/metainfo/org.korvane.scope.metainfo.xml")) as f:
            metainfo = f.read()
        self.assertIn("<project_license>GPL-3.0-or-later</project_license>", metainfo)
        self.assertNotIn("<url", metainfo, "no address that leads nowhere")
        self.assertNotIn("<screenshot", metainfo)

    def test_lintian_finds_nothing(self):
        result = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb], capture_output=True, text=True)
        tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
        self.assertEqual(tags, [], result.stdout + result.stderr)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_entry_and_metainfo_validate(self):
        run("desktop-file-validate", os.path.join(self.root, "usr/share/applications/korvane-scope.desktop"))
        out = run("appstreamcli", "validate", "--no-net",
                  os.path.join(self.root, "usr/share/metainfo/org.korvane.scope.metainfo.xml"))
        self.assertIn("successful", out)

    def test_dependencies_are_the_libraries_the_programs_use(self):
        info = run("dpkg-deb", "-I", self.deb)
        fields = {}
        for line in info.splitlines():
            if ":" in line and line.startswith(" ") and not line.startswith("  "):
                key, value = line.strip().split(":", 1)
                fields[key] = value.strip()
        self.assertEqual(fields.get("Package"), "korvane-scope")
        depends = [d.strip().split(" ")[0] for d in fields.get("Depends", "").split(",")]
        for needed in ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6"):
            self.assertIn(needed, depends, fields.get("Depends"))
        self.assertFalse([d for d in depends if d.endswith("-dev")], "no development packages")


if __name__ == "__main__":
    unittest.main(verbosity=2)
