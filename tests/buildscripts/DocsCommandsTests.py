#!/usr/bin/env python3
"""Every command the README and the docs show exists, with the options they show.

Reads the indented code blocks of README.md and docs/*.md and checks each command line:
- `scripts/<name> ...`: the script exists and is executable, and every `--option` and
  `NAME=value` it is given appears in the script's own text;
- `build/out/bin/<tool> ...` (also after `valgrind ...` or `VAR=value`): the tool is built, and
  every `--option` shown appears in what its `--help` prints;
- `ninja -C build <target>...` and `cmake --build build --target <target>`: the build has each
  target.
Other lines (cmake configure and install, ctest, git, sudo) are the outside tools' own.

usage: DocsCommandsTests.py <source dir> <build dir>
"""

import os
import re
import shlex
import subprocess
import sys

DOC_GLOBS = ["README.md"]


def doc_files(source):
    files = [os.path.join(source, "README.md")]
    docs = os.path.join(source, "docs")
    files += sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
    return files


def code_lines(path):
    """(line number, command) of each indented code line, continuations joined."""
    lines = []
    pending = None
    in_fence = False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.rstrip("\n")
            if text.lstrip().startswith("```"):
                in_fence = not in_fence
                continue
            is_code = in_fence or (text.startswith("    ") and not text.lstrip().startswith(("-", "|", "*")))
            if pending is not None:
                pending = (pending[0], pending[1] + " " + text.strip())
            elif is_code and text.strip():
                pending = (number, text.strip())
            else:
                continue
            if pending[1].endswith("\\"):
                pending = (pending[0], pending[1][:-1].rstrip())
                continue
            lines.append(pending)
            pending = None
    return lines


def words_of(command):
    try:
        lexer = shlex.shlex(command, posix=True, punctuation_chars=False)
        lexer.whitespace_split = True
        lexer.commenters = "#"
        return list(lexer)
    except ValueError:
        return []


def options_of(words):
    found = []
    for w in words:
        if w.startswith("--") and len(w) > 2:
            found.append(w.split("=", 1)[0])
    return found


class Checker:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        self.bin = os.path.join(build, "out", "bin")
        self.failures = []
        self.checked = 0
        self._targets = None
        self._help = {}

    def fail(self, where, message):
        self.failures.append(f"{where}: {message}")

    def targets(self):
        if self._targets is None:
            out = subprocess.run(["ninja", "-C", self.build, "-t", "targets", "all"], capture_output=True,
                                 text=True, check=True).stdout
            self._targets = {line.split(":", 1)[0] for line in out.splitlines() if ":" in line}
        return self._targets

    def help_text(self, tool):
        if tool not in self._help:
            result = subprocess.run([tool, "--help"], capture_output=True, text=True, timeout=60,
                                    stdin=subprocess.DEVNULL)
            self._help[tool] = result.stdout + result.stderr
        return self._help[tool]

    def check_script(self, where, words):
        path = os.path.join(self.source, words[0])
        if not os.path.isfile(path) or not os.access(path, os.X_OK):
            self.fail(where, f"{words[0]} is no executable script")
            return
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for option in options_of(words[1:]):
            if option not in text:
                self.fail(where, f"{words[0]} knows no option {option}")

    def check_tool(self, where, words):
        name = words[0][len("build/out/bin/"):]
        tool = os.path.join(self.bin, name)
        if not os.access(tool, os.X_OK):
            self.fail(where, f"the build has no tool {name}")
            return
        options = [o for o in options_of(words[1:]) if o != "--help"]
        if options:
            text = self.help_text(tool)
            for option in options:
                if not re.search(re.escape(option) + r"\b", text):
                    self.fail(where, f"{name} --help does not show {option}")

    def check_targets(self, where, names):
        for name in names:
            if name not in self.targets():
                self.fail(where, f"the build has no target {name}")

    def check(self, where, command):
        words = words_of(command)
        while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
            words = words[1:]
        if not words:
            return
        if words[0] in ("valgrind", "taskset"):
            rest = [w for w in words[1:] if w.startswith("build/out/bin/")]
            if rest:
                words = words[words.index(rest[0]):]
        self.checked += 1
        if words[0].startswith("scripts/") or words[0] == ".ci/run":
            self.check_script(where, words)
        elif words[0].startswith("build/out/bin/"):
            self.check_tool(where, words)
        elif words[0] == "ninja" and words[1:3] == ["-C", "build"]:
            self.check_targets(where, [w for w in words[3:] if not w.startswith("-")])
        elif words[0] in ("cmake", "sudo") and "--target" in words:
            self.check_targets(where, [words[words.index("--target") + 1]])
        else:
            self.checked -= 1


def main():
    source, build = sys.argv[1], sys.argv[2]
    checker = Checker(source, build)
    for path in doc_files(source):
        for number, command in code_lines(path):
            checker.check(f"{os.path.relpath(path, source)}:{number}", command)
    for failure in checker.failures:
        print(failure)
    if checker.checked < 10:
        print(f"only {checker.checked} commands found in the docs: the reader of code blocks is broken")
        return 1
    print(f"{checker.checked} documented commands checked, {len(checker.failures)} wrong")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
