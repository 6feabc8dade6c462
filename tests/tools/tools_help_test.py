#!/usr/bin/env python3
"""Every tool under tools/ answers -h and --help with its usage and exit status 0, at once and
without touching anything: each runs from a copy of tools/ in a scratch folder, with the
commands that install, configure or build (apt-get, sudo, npm, cmake, ...) replaced by stand-ins
that note their call and fail. The copy must come back as it went in."""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOLS = os.path.join(TOP, "tools")
# What a tool must not reach for when all it was asked is how to call it.
FORBIDDEN = ["apt-get", "sudo", "dpkg", "dpkg-query", "npm", "npx", "cmake", "ctest", "cpack", "ninja",
             "make", "git", "xvfb-run", "Xvfb", "chromium", "emcc"]
SECONDS = 10


def tools():
    return sorted(name for name in os.listdir(TOOLS)
                  if os.path.isfile(os.path.join(TOOLS, name)) and os.access(os.path.join(TOOLS, name), os.X_OK))


def snapshot(folder):
    """Every file under `folder` with its size and modification time."""
    seen = {}
    for root, _, files in os.walk(folder):
        for name in files:
            path = os.path.join(root, name)
            info = os.lstat(path)
            seen[os.path.relpath(path, folder)] = (info.st_size, info.st_mtime_ns)
    return seen


class ToolsHelp(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="lantag-tools-help-")
        cls.tree = os.path.join(cls.scratch, "tree")
        shutil.copytree(TOOLS, os.path.join(cls.tree, "tools"))
        stand_ins = os.path.join(cls.scratch, "bin")
        os.makedirs(stand_ins)
        cls.calls = os.path.join(cls.scratch, "calls.txt")
        for name in FORBIDDEN:
            path = os.path.join(stand_ins, name)
            with open(path, "w") as f:
                f.write('#!/bin/sh\necho "%s $*" >> "%s"\nexit 1\n' % (name, cls.calls))
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        cls.env = dict(os.environ, PATH=stand_ins + os.pathsep + os.environ.get("PATH", ""))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def test_every_tool_prints_its_usage_and_touches_nothing(self):
        self.assertIn("web-perf", tools())
        for name in tools():
            for option in ("-h", "--help"):
                with self.subTest(tool=name, option=option):
                    before = snapshot(self.tree)
                    if os.path.exists(self.calls):
                        os.remove(self.calls)
                    done = subprocess.run([os.path.join(self.tree, "tools", name), option], cwd=self.tree,
                                          env=self.env, capture_output=True, text=True, timeout=SECONDS,
                                          stdin=subprocess.DEVNULL)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    # The usage names the tool as it is called, or describes it at some length.
                    self.assertTrue(name in done.stdout or len(done.stdout.split()) >= 10, done.stdout)
                    called = open(self.calls).read() if os.path.exists(self.calls) else ""
                    self.assertEqual(called, "", "asked only for its usage, it ran these")
                    self.assertEqual(snapshot(self.tree), before, "asked only for its usage, it changed the tree")


if __name__ == "__main__":
    unittest.main(verbosity=2)
