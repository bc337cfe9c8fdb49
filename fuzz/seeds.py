#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the test suite.

Usage: seeds.py TESTS_DIR OUT_DIR

OUT_DIR/<target>/ receives one file per seed, named by its content's hash:
  program     every program source of the end-to-end cases (.tav, .inc and
              the standard input of cases that read their program from it)
  calculator  the -ex arguments, the sources that are expression lists
  valnum      the -pn arguments, the string literals of the literal reader's
              unit tests, and the number tokens of every source
  datareader  the data files of the cases (.dat, .txt, .csv), each behind
              every program choice byte of the data reader target
  restart     the restart files of the cases, behind a few parameter counts
"""

import hashlib
import os
import re
import shlex
import sys

DATA_PROGRAMS = 4  # the fixed programs of datareader_fuzz.cpp
NUMBER = re.compile(rb"(?<![A-Za-z_.])[0-9][0-9A-Za-z_.:'`/\xb0\xb5\xe6\xf8]*")
STRING_LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
RESTART_NAME = re.compile(r".+_[0-9]+\.[0-9]+$")
# The longest input the targets read (tools/fuzz): the longer sources of the
# cases (the generated depth tests) only repeat one construct.
MAX_SEED = 16384

WRITTEN = set()


def write_seed(out, target, content):
    content = content[:MAX_SEED]
    name = hashlib.sha1(content).hexdigest()
    if (target, name) in WRITTEN:
        return
    WRITTEN.add((target, name))
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(content)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def case_files(e2e):
    for root, _, files in os.walk(e2e):
        for name in files:
            yield root, name, os.path.join(root, name)


def command_words(path):
    try:
        return shlex.split(read_bytes(path).decode("latin-1"))
    except ValueError:
        return []


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    tests, out = sys.argv[1], sys.argv[2]
    e2e = os.path.join(tests, "e2e")
    for root, name, path in case_files(e2e):
        if os.path.islink(path):
            continue
        content = read_bytes(path)
        if name.endswith((".tav", ".inc")) or (name == "stdin" and content.strip()):
            write_seed(out, "program", content)
            if not content.lstrip().upper().startswith(b"TAV") and b"{" not in content[:1]:
                write_seed(out, "calculator", content)
            for number in NUMBER.findall(content):
                write_seed(out, "valnum", number)
        elif name.endswith((".dat", ".txt", ".csv")):
            for choice in range(DATA_PROGRAMS):
                write_seed(out, "datareader", bytes([choice]) + content)
        elif RESTART_NAME.match(name):
            for parameters in (1, 2, 3, 8):
                write_seed(out, "restart", bytes([parameters - 1]) + content)
        elif name == "cmd":
            words = command_words(path)
            for i, word in enumerate(words):
                if word == "-ex" and i + 1 < len(words):
                    write_seed(out, "calculator", words[i + 1].encode("latin-1"))
                if word == "-pn":
                    for literal in words[i + 1:]:
                        write_seed(out, "valnum", literal.encode("latin-1"))
    valnum_tests = os.path.join(tests, "lang", "valnum_test.cpp")
    if os.path.exists(valnum_tests):
        text = read_bytes(valnum_tests).decode("latin-1")
        for literal in STRING_LITERAL.findall(text):
            if literal and len(literal) < 64 and "\\" not in literal:
                write_seed(out, "valnum", literal.encode("latin-1"))
    for parameters, text in ((1, b" 1.00000000000000E+000\n"),
                             (2, b" 2.50000000000000E-001\n-3.7E+302\n")):
        write_seed(out, "restart", bytes([parameters - 1]) + text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
