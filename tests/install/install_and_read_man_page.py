#!/usr/bin/env python3
"""An installed tree: `cmake --install` under a temporary prefix puts the
program in bin/ and its manual page in share/man/man1/, the installed
program runs, and `man -l` renders the page with the help pages in it.

Usage: install_and_read_man_page.py BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile


def main():
    build = os.path.abspath(sys.argv[1])
    prefix = tempfile.mkdtemp(prefix="tav-install-")
    failures = []
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        program = os.path.join(prefix, "bin", "tav")
        page = os.path.join(prefix, "share", "man", "man1", "tav.1")
        if not os.access(program, os.X_OK):
            failures.append("no program at " + program)
        if not os.path.isfile(page):
            failures.append("no manual page at " + page)
        if failures:
            return report(failures)
        version = subprocess.run([program, "--version"], capture_output=True, text=True)
        if version.returncode != 0 or version.stdout != "tav2_2_17\n":
            failures.append("installed --version: %r" % version.stdout)
        usage = subprocess.run([program, "--help"], capture_output=True, text=True).stdout
        if shutil.which("man") is None:
            failures.append("man is not installed (tools/setup-deps installs it)")
            return report(failures)
        env = dict(os.environ, MANWIDTH="100", LC_ALL="C", MANPAGER="cat", PAGER="cat")
        shown = subprocess.run(["man", "-l", page], capture_output=True, text=True, env=env)
        text = shown.stdout
        if shown.returncode != 0 or shown.stderr:
            failures.append("man -l: status %d, %s" % (shown.returncode, shown.stderr))
        # The rendered page holds the sections and, line for line, the usage
        # text and the help pages the program prints.
        for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "HELP TOPICS",
                        "DISTRIBUTIONS", "FUNCTIONS", "PROCEDURES", "EXIT STATUS", "ENVIRONMENT"):
            if "\n" + heading + "\n" not in text:
                failures.append("no section " + heading)
        rendered = [line.strip() for line in text.splitlines()]
        for topic in (["--help"], ["-h", "PDFS"], ["-h", "FORMS"]):
            pages = usage if topic == ["--help"] else subprocess.run(
                [program] + topic, capture_output=True, text=True).stdout
            for line in pages.splitlines():
                if line.strip() and line.strip() not in rendered:
                    failures.append("%s line missing from the page: %r" % (" ".join(topic), line))
                    break
    finally:
        shutil.rmtree(prefix, ignore_errors=True)
    return report(failures)


def report(failures):
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
