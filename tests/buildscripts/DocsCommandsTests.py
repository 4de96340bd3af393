#!/usr/bin/env python3
"""Every command, option, test selection, environment variable and configuration key that the
README and docs/ show exists.

Reads the code blocks (indented or fenced) and the inline code of the prose of README.md and
docs/*.md, and checks:
- commands, in a block or inline: `scripts/<name> ...` and `.ci/run` (the script exists and is
  executable, and every `--option` and `NAME=value` it is given appears in its text);
  `build/out/bin/<tool> ...` or a tool of the build by its bare name, also after `valgrind ...`,
  `taskset ...` or `VAR=value` (the tool is built, and every `--option` shown, bracketed or not,
  appears in what its `--help` prints); `ninja -C build <target>...` and
  `cmake --build build --target <target>` (the build has each target); a configure line's
  `-D<NAME>=` (the build has that setting);
- `ctest` lines: each selects at least one test of the build;
- environment variables (`NAME=value`, `$NAME`, or a name in capitals with an underscore in
  inline code): each is read by the code (a quoted name in its C++ or Python sources, or a name
  in its scripts and CMake files);
- configuration keys (a `Key value` line of a configuration example, or such a pair in inline
  code, the key in CamelCase): each is a quoted name in the C++ sources.

usage: DocsCommandsTests.py <source dir> <build dir> [document...]
With documents named, only those are read (the planted faults of DocsCheckFaultsTests.py).
"""

import os
import re
import shlex
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[A-Za-z][\w-]*")
ENV_NAME = re.compile(r"[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+")
ASSIGNMENT = re.compile(r"^([A-Z][A-Z0-9_]*)=")
CAMEL_KEY = re.compile(r"^[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+$")
# Read by the system, the toolkit or CMake itself rather than by this code.
OUTSIDE_VARIABLES = {"DISPLAY", "HOME", "DESTDIR", "PATH"}
CODE_EXTENSIONS = (".cpp", ".h", ".hpp", ".c", ".cc", ".py", ".cmake", ".sh")
SKIPPED_FOLDERS = {".git", "docs", "data"}


def doc_files(source):
    files = [os.path.join(source, "README.md")]
    docs = os.path.join(source, "docs")
    files += sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
    return files


def read_doc(path):
    """(code lines, inline spans): each (line number, text); code lines with continuations joined."""
    code = []
    inline = []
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
                for span in re.findall(r"`([^`]+)`", text):
                    inline.append((number, span.strip()))
                continue
            if pending[1].endswith("\\"):
                pending = (pending[0], pending[1][:-1].rstrip())
                continue
            code.append(pending)
            pending = None
    return code, inline


def words_of(command):
    try:
        lexer = shlex.shlex(command, posix=True, punctuation_chars=False)
        lexer.whitespace_split = True
        lexer.commenters = "#"
        return list(lexer)
    except ValueError:
        return []


def options_of(words):
    """Every --option the words show, bracketed or among alternatives: [--copies N], --a | --b."""
    found = []
    for w in words:
        found += [o for o in OPTION.findall(w) if o != "--help"]
    return found


class Code:
    """The project's code outside the docs, for the names it reads."""

    def __init__(self, source):
        self.quoted = set()
        self.words = set()
        self.tests = set()   # "Suite.Name" of each GoogleTest test
        for folder, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build")
                       and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            for name in files:
                path = os.path.join(folder, name)
                is_script = os.path.relpath(folder, source) in ("scripts", ".ci")
                if not (name.endswith(CODE_EXTENSIONS) or name == "CMakeLists.txt" or is_script):
                    continue
                try:
                    with open(path, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                except OSError:
                    continue
                self.quoted.update(re.findall(r"[\"']([A-Za-z][\w]*)[\"']", text))
                self.tests.update(f"{suite}.{name}" for suite, name in
                                  re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)", text))
                if name.endswith((".cpp", ".h", ".hpp", ".c", ".cc")):
                    continue
                for line in text.splitlines():
                    if not line.lstrip().startswith("#") or line.lstrip().startswith("#!"):
                        self.words.update(re.findall(r"[A-Za-z_][\w]*", line))

    def reads_variable(self, name):
        return name in self.quoted or name in self.words

    def has_key(self, name):
        return name in self.quoted


class Checker:
    def __init__(self, source, build):
        self.source = source
        self.build = build
        self.bin = os.path.join(build, "out", "bin")
        self.failures = []
        self.checked = 0
        self._targets = None
        self._help = {}
        self._code = None
        self._cache = None
        self._left_out = None

    def fail(self, where, message):
        self.failures.append(f"{where}: {message}")

    def code(self):
        if self._code is None:
            self._code = Code(self.source)
        return self._code

    def targets(self):
        if self._targets is None:
            out = subprocess.run(["ninja", "-C", self.build, "-t", "targets", "all"], capture_output=True,
                                 text=True, check=True).stdout
            self._targets = {line.split(":", 1)[0] for line in out.splitlines() if ":" in line}
        return self._targets

    def cache_names(self):
        if self._cache is None:
            with open(os.path.join(self.build, "CMakeCache.txt"), encoding="utf-8", errors="replace") as f:
                self._cache = {m.group(1) for m in re.finditer(r"^([A-Za-z_]\w*):", f.read(), re.M)}
        return self._cache

    def help_text(self, tool):
        if tool not in self._help:
            result = subprocess.run([tool, "--help"], capture_output=True, text=True, timeout=60,
                                    stdin=subprocess.DEVNULL)
            self._help[tool] = result.stdout + result.stderr
        return self._help[tool]

    def is_tool(self, name):
        return "/" not in name and os.access(os.path.join(self.bin, name), os.X_OK)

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

    def check_tool(self, where, name, words):
        tool = os.path.join(self.bin, name)
        if not os.access(tool, os.X_OK):
            self.fail(where, f"the build has no tool {name}")
            return
        options = options_of(words[1:])
        if options:
            text = self.help_text(tool)
            for option in options:
                if not re.search(re.escape(option) + r"(?![\w-])", text):
                    self.fail(where, f"{name} --help does not show {option}")

    def check_targets(self, where, names):
        for name in names:
            if name not in self.targets():
                self.fail(where, f"the build has no target {name}")

    def check_ctest(self, where, words):
        args = []
        rest = words[1:]
        while rest:
            word = rest.pop(0)
            if word in ("--test-dir", "-j", "--timeout", "--output-junit", "--parallel"):
                if rest:
                    rest.pop(0)
            elif word in ("--output-on-failure", "-V", "-VV", "--rerun-failed", "-N") or re.match(r"^-j\d+$", word):
                continue
            else:
                args.append(word)
        result = subprocess.run(["ctest", "--test-dir", self.build, "-N"] + args, capture_output=True, text=True,
                                timeout=300, stdin=subprocess.DEVNULL)
        found = re.search(r"Total Tests: (\d+)", result.stdout)
        if found and int(found.group(1)) > 0:
            return
        # A build that left out test executables (the CI's normal build, after the sanitizer stage
        # passed their tests) lists none of their tests: the selection is then checked against
        # the tests the sources define.
        pattern = args[args.index("-R") + 1] if "-R" in args[:-1] else None
        if pattern and self.left_out_executables() and any(re.search(pattern, t) for t in self.code().tests):
            return
        self.fail(where, f"ctest {' '.join(args)} selects no test")

    def left_out_executables(self):
        if self._left_out is None:
            listed = subprocess.run(["ctest", "--test-dir", self.build, "-N"], capture_output=True, text=True,
                                    timeout=300, stdin=subprocess.DEVNULL).stdout
            self._left_out = "_NOT_BUILT" in listed
        return self._left_out

    def check_configure(self, where, words):
        for word in words:
            found = re.match(r"^-D([A-Za-z_]\w*)(?::\w+)?=", word)
            if found and not found.group(1).startswith("CMAKE_") and found.group(1) not in self.cache_names():
                self.fail(where, f"the build has no setting {found.group(1)}")

    def check_variable(self, where, name):
        if name in OUTSIDE_VARIABLES or name.startswith("CMAKE_"):
            return
        if not self.code().reads_variable(name):
            self.fail(where, f"no code reads {name}")

    def check_key(self, where, key):
        if not self.code().has_key(key):
            self.fail(where, f"no code reads the configuration key {key}")

    def check_command(self, where, command, inline):
        """Checks a command line; False when the text is no command this check knows."""
        words = words_of(command)
        while words and ASSIGNMENT.match(words[0]):
            self.check_variable(where, ASSIGNMENT.match(words[0]).group(1))
            words = words[1:]
        if words[:1] == ["env"]:
            words = [w for w in words[1:] if not w.startswith("-") and not ASSIGNMENT.match(w)]
        if not words:
            return False
        if words[0] in ("valgrind", "taskset", "sudo"):
            rest = [w for w in words[1:] if w.startswith(("build/out/bin/", "cmake")) or self.is_tool(w)]
            if rest:
                words = words[words.index(rest[0]):]
        first = words[0]
        if (first.startswith("scripts/") or first == ".ci/run") and inline and len(words) == 1:
            # A script named in the prose (one to source, too): it exists.
            if not os.path.isfile(os.path.join(self.source, first)):
                self.fail(where, f"there is no script {first}")
        elif first.startswith("scripts/") or first == ".ci/run":
            self.check_script(where, words)
        elif first.startswith("build/out/bin/"):
            self.check_tool(where, first[len("build/out/bin/"):], words)
        elif self.is_tool(first) and (len(words) > 1 or not inline):
            self.check_tool(where, first, words)
        elif first == "ninja" and words[1:3] == ["-C", "build"]:
            self.check_targets(where, [w for w in words[3:] if not w.startswith("-")])
        elif first == "cmake" and "--target" in words and words.index("--target") + 1 < len(words):
            self.check_targets(where, [words[words.index("--target") + 1]])
        elif first == "cmake" and "-S" in words:
            self.check_configure(where, words)
        elif first == "ctest":
            self.check_ctest(where, words)
        else:
            return False
        self.checked += 1
        return True

    def check_code_line(self, where, line):
        if self.check_command(where, line, False):
            return
        words = line.split()
        # A line of a configuration example: a key in CamelCase and its value.
        if len(words) >= 2 and CAMEL_KEY.match(words[0]) and not line.startswith("#"):
            self.check_key(where, words[0])

    def check_inline(self, where, span):
        if self.check_command(where, span, True):
            return
        words = span.split()
        if len(words) == 2 and CAMEL_KEY.match(words[0]) and re.match(r"^-?\w+$", words[1]):
            self.check_key(where, words[0])
        if re.match(r"^-D[A-Za-z_]\w*(?::\w+)?=", span):
            self.check_configure(where, re.findall(r"-D[A-Za-z_]\w*(?::\w+)?=\S*", span))
            return
        for name in re.findall(r"\$\{?([A-Z][A-Z0-9_]*)", span):
            self.check_variable(where, name)
        found = ASSIGNMENT.match(span)
        if found:
            self.check_variable(where, found.group(1))
        elif ENV_NAME.fullmatch(span):
            self.check_variable(where, span)


def main():
    source, build = sys.argv[1], sys.argv[2]
    planted = sys.argv[3:]
    checker = Checker(source, build)
    for path in planted or doc_files(source):
        code, inline = read_doc(path)
        shown = os.path.relpath(path, source) if not planted else os.path.basename(path)
        for number, line in code:
            checker.check_code_line(f"{shown}:{number}", line)
        for number, span in inline:
            checker.check_inline(f"{shown}:{number}", span)
    for failure in checker.failures:
        print(failure)
    if not planted and checker.checked < 20:
        print(f"only {checker.checked} commands found in the docs: the reader of the docs is broken")
        return 1
    print(f"{checker.checked} documented commands checked, {len(checker.failures)} wrong")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
