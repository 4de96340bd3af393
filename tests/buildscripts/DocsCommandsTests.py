#!/usr/bin/env python3
"""Every command, option, test, path, environment variable and configuration key that the README
and docs/ show is so, each held against the thing itself.

Reads the code blocks (indented or fenced), the inline code and the links of README.md and
docs/*.md, and checks:
- commands, in a block or inline: a script (`scripts/<name>`, `.ci/run`: it exists and is
  executable), a generator (`python3 <file>.py`: it exists), a tool of the build
  (`build/out/bin/<tool>` or its bare name: it is built), also after `sudo`, `env`, `valgrind ...`,
  `taskset ...` or `VAR=value`: every `--option` shown, bracketed or not, is a whole word of what
  the command's own `--help` prints; `ninja -C build <target>...`, `cmake --build build --target
  <target>` (the build has each target); `cmake --install build ...` (the build installs, and each
  option is one of `cmake --install`'s own); `cmake -P build/<script>` (the build wrote that
  script); a configure line's `-D<NAME>=` (the build has that
  setting); `ctest` lines (each selects at least one test of the build); a word in the prose named
  as a tool, an executable or a target, or spelt as one (`lumo-...`, `lumo_...`, `bench_...`,
  `test_...`), is one of the build's targets or tests, and a command of no kind above that is
  given options is refused;
- tests: `Suite.Name`, `Suite.*` and a name the prose calls a test are tests of `ctest -N`;
- paths: a path of the tree (starting at one of its top folders or files, placeholders `<name>`
  and globs allowed) exists, as does a link's target;
- environment variables (`NAME=value`, `$NAME`, or a name in capitals with an underscore in
  inline code): each is read from the environment by the code: `getenv`, the toolkit's
  `getEnvironmentVariable` or a helper that hands its argument to one of them in C++, `os.environ`
  and `os.getenv` in Python, `${NAME` in the scripts, `$ENV{NAME}` in CMake (a bare name may
  instead be a setting or a source property of the build);
- configuration keys (a `Key value` line of a configuration example, or such a pair in inline
  code, the key in CamelCase): each is a key of the log configuration's parser.

usage: DocsCommandsTests.py <source dir> <build dir> [document...]
With documents named, only those are read (the planted faults of DocsCheckFaultsTests.py).
"""

import fnmatch
import glob
import os
import re
import shlex
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[A-Za-z][\w-]*")
ENV_NAME = re.compile(r"[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+")
ASSIGNMENT = re.compile(r"^([A-Z][A-Z0-9_]*)=")
CAMEL_KEY = re.compile(r"^[A-Z][a-z0-9]+(?:[A-Z][a-z0-9]*)+$")
TEST_NAME = re.compile(r"^(?:\w+/)?[A-Z]\w*\.(?:\*|[A-Z]\w*(?:\*)?)$")
# Names spelt as the build's tools, executables and targets are.
TOOL_LIKE = re.compile(r"^(?:lumo[-_]|bench_|test_)[A-Za-z0-9][\w-]*$")
# Read by the system, the toolkit or CMake itself rather than by this code.
OUTSIDE_VARIABLES = {"DISPLAY", "HOME", "DESTDIR", "PATH"}
# Commands of the system the docs show: their own options are not checked, their paths are.
SYSTEM_COMMANDS = {"git", "xdotool", "ccache", "Xvfb", "openbox", "sqlite3"}
# Words before a command that run what follows them.
WRAPPERS = {"sudo", "env", "valgrind", "taskset", "nice"}
CPP_EXTENSIONS = (".cpp", ".h", ".hpp", ".c", ".cc")
SKIPPED_FOLDERS = {".git", "docs", "data"}
# The parser of the log configuration file: its table of settings.
CONFIG_PARSER = os.path.join("basictools", "LogConfig.cpp")
CONFIG_TABLE = "SettingHandlers"


def doc_files(source):
    files = [os.path.join(source, "README.md")]
    docs = os.path.join(source, "docs")
    files += sorted(os.path.join(docs, f) for f in os.listdir(docs) if f.endswith(".md"))
    return files


def read_doc(path):
    """(code lines, inline spans, links): code lines (line number, text) with continuations
    joined; inline spans (line number, text, the prose before it); links (line number, target)."""
    code = []
    inline = []
    links = []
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
                for found in re.finditer(r"`([^`]+)`", text):
                    inline.append((number, found.group(1).strip(), text[:found.start()]))
                for found in re.finditer(r"\]\(([^)\s]+)\)", text):
                    links.append((number, found.group(1)))
                continue
            if pending[1].endswith("\\"):
                pending = (pending[0], pending[1][:-1].rstrip())
                continue
            code.append(pending)
            pending = None
    return code, inline, links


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
        if w.startswith((">", "<", "|", "2>")):
            continue
        found += [o for o in OPTION.findall(w.split("=", 1)[0] if w.startswith("--") else w) if o != "--help"]
    return found


def shows_word(text, word):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None


def body_at(text, start):
    """The text of the braces that open at or after start (for a function's body)."""
    opening = text.find("{", start)
    if opening < 0:
        return ""
    depth = 0
    for index in range(opening, len(text)):
        if text[index] == "{":
            depth += 1
        elif text[index] == "}":
            depth -= 1
            if depth == 0:
                return text[opening:index + 1]
    return text[opening:]


class Code:
    """The project's code outside the docs: what it reads from the environment, the keys its log
    configuration parser takes, the tests it defines and the build's own names."""

    def __init__(self, source):
        self.env_reads = set()
        self.tests = set()   # "Suite.Name" of each GoogleTest test
        self.cmake_names = set()
        self.config_keys = set()
        cpp = {}
        for folder, dirs, files in os.walk(source):
            dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("build")
                       and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt"))]
            is_script_folder = os.path.relpath(folder, source) in ("scripts", ".ci")
            for name in files:
                path = os.path.join(folder, name)
                is_cmake = name == "CMakeLists.txt" or name.endswith(".cmake")
                if not (name.endswith(CPP_EXTENSIONS + (".py", ".sh")) or is_cmake or is_script_folder):
                    continue
                try:
                    with open(path, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                except OSError:
                    continue
                if name.endswith(CPP_EXTENSIONS):
                    cpp[path] = text
                    # A suite may be named by a macro (one source built as two executables).
                    defined = {}
                    for macro, value in re.findall(r"^\s*#\s*define\s+(\w+)\s+(\w+)\s*$", text, re.M):
                        defined.setdefault(macro, []).append(value)
                    for suite, test in re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,\s*(\w+)\s*\)", text):
                        self.tests.update(f"{s}.{test}" for s in defined.get(suite, [suite]))
                elif name.endswith(".py"):
                    self.env_reads.update(re.findall(
                        r"os\.(?:environ(?:\.get)?\s*[\[(]|getenv\s*\()\s*[\"']([A-Za-z_]\w*)[\"']", text))
                    self.env_reads.update(re.findall(r"[\"']([A-Za-z_]\w*)[\"']\s+in\s+os\.environ", text))
                elif is_cmake:
                    self.env_reads.update(re.findall(r"\$ENV\{(\w+)\}", text))
                    self.cmake_names.update(re.findall(
                        r"\b(?:set|option|list\s*\(\s*APPEND|cmake_dependent_option)\s*\(?\s*([A-Z][A-Z0-9_]+)\b", text))
                    self.cmake_names.update(re.findall(r"\bPROPERTY\s+([A-Z][A-Z0-9_]+)\b", text))
                    for properties in re.findall(r"PROPERTIES\s+([^)]*)", text):
                        self.cmake_names.update(re.findall(r"\b([A-Z][A-Z0-9_]+)\b", properties))
                if is_script_folder or name.endswith(".sh"):
                    self.env_reads.update(re.findall(r"\$\{([A-Za-z_]\w*)", text))
        self.env_reads.update(self._cpp_reads(cpp))
        parser = os.path.join(source, CONFIG_PARSER)
        if os.path.isfile(parser):
            with open(parser, encoding="utf-8") as f:
                text = f.read()
            table = text.find(CONFIG_TABLE + "()\n")
            if table >= 0:
                self.config_keys.update(re.findall(r"\{\s*\"([A-Za-z]\w*)\"\s*,", body_at(text, table)))

    @staticmethod
    def _cpp_reads(files):
        """Names handed to an environment reader as a literal or a constant. The readers are the
        system's and the toolkit's, and every function or lambda that hands its own first argument
        to a reader (found until no new one shows), a parameter of an environment lookup's type
        among them."""
        readers = {"getenv", "secure_getenv", "getEnvironmentVariable"}
        lookup_types = set()
        for text in files.values():
            lookup_types.update(re.findall(
                r"using\s+(\w+)\s*=\s*std::function<\s*const\s+char\s*\*\s*\(\s*const\s+char\s*\*\s*\)\s*>", text))
        signature = re.compile(r"(?:\b(\w+)\s*\(|\b(\w+)\s*=\s*\[[^\]]*\]\s*\()\s*(?:const\s+)?"
                               r"(?:char\s*\*|std::string\s*&|juce::String\s*&|String\s*&|(\w+)\s*&?)\s*(\w+)\s*[,)]")
        while True:
            found = set(readers)
            passed = re.compile(r"\b(?:" + "|".join(re.escape(r) for r in readers) + r")\s*\(\s*([A-Za-z_]\w*)\s*[,)]")
            for text in files.values():
                if not any(r in text for r in readers) and not any(t in text for t in lookup_types):
                    continue
                for lookup in lookup_types:
                    found.update(re.findall(r"\b" + lookup + r"\s*&?\s*(\w+)\s*[,)]", text))
                arguments = set(passed.findall(text))
                if not arguments:
                    continue
                for match in signature.finditer(text):
                    name = match.group(1) or match.group(2)
                    argument = match.group(4)
                    if argument not in arguments or name in found or name in ("if", "while", "for", "switch", "return"):
                        continue
                    if re.search(passed.pattern.replace("([A-Za-z_]\\w*)", re.escape(argument)),
                                 body_at(text, match.end())[:4000]):
                        found.add(name)
            if found == readers:
                break
            readers = found
        names = set()
        calls = "|".join(re.escape(r) for r in readers)
        constants = {}
        for text in files.values():
            constants.update(re.findall(r"\b(\w+)\s*(?:\[\])?\s*=\s*\"([A-Za-z_]\w*)\"", text))
        for text in files.values():
            for argument in re.findall(r"\b(?:" + calls + r")\s*\(\s*(\"[A-Za-z_]\w*\"|\w+)\s*[,)]", text):
                if argument.startswith('"'):
                    names.add(argument.strip('"'))
                elif argument in constants:
                    names.add(constants[argument])
        return names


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
        self._tests = None
        self._top = {e for e in os.listdir(source) if not e.startswith("build") and e != ".git"}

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

    def ctest_names(self):
        """The tests of the build, and whether some executables were left out (their tests are then
        known only by the sources' definitions)."""
        if self._tests is None:
            listed = subprocess.run(["ctest", "--test-dir", self.build, "-N"], capture_output=True, text=True,
                                    timeout=300, stdin=subprocess.DEVNULL).stdout
            names = set(re.findall(r"^\s*Test\s+#\d+:\s+(\S+)", listed, re.M))
            self._tests = (names, any(n.endswith("_NOT_BUILT") for n in names))
        return self._tests

    def help_text(self, command):
        key = tuple(command)
        if key not in self._help:
            result = subprocess.run(command, capture_output=True, text=True, timeout=60, stdin=subprocess.DEVNULL,
                                    cwd=self.source)
            self._help[key] = result.stdout + result.stderr
        return self._help[key]

    def is_tool(self, name):
        return "/" not in name and os.access(os.path.join(self.bin, name), os.X_OK)

    def check_options(self, where, shown, words, help_command):
        options = options_of(words)
        if not options:
            return
        text = self.help_text(help_command)
        for option in options:
            if not shows_word(text, option):
                self.fail(where, f"{shown} --help does not show {option}")

    def check_path(self, where, path):
        """A path of the tree (placeholders and globs allowed) names something that exists."""
        clean = path.rstrip(".").rstrip("/") if path.endswith("...") else path
        pattern = re.sub(r"<[^>]*>", "*", clean).replace("(", "[(]").replace(")", "[)]")
        if not glob.glob(os.path.join(glob.escape(self.source), pattern), recursive=True) and \
                not glob.glob(os.path.join(self.source, pattern), recursive=True):
            self.fail(where, f"there is no {path} in the tree")

    def is_tree_path(self, word):
        head = word.split("/", 1)[0]
        return head in self._top and ("/" in word or "." in head) and not word.startswith(("build", "."))

    def check_arguments(self, where, words):
        for word in words:
            if self.is_tree_path(word):
                self.check_path(where, word)

    def check_script(self, where, words):
        path = os.path.join(self.source, words[0])
        if not os.path.isfile(path) or not os.access(path, os.X_OK):
            self.fail(where, f"{words[0]} is no executable script")
            return
        self.check_options(where, words[0], words[1:], [path, "--help"])
        self.check_arguments(where, words[1:])
        for word in words[1:]:
            if word in (".ci/run",) or word.startswith("scripts/"):
                self.check_command(where, word, True)

    def check_generator(self, where, words):
        script = words[1]
        path = os.path.join(self.source, script)
        if not os.path.isfile(path):
            self.fail(where, f"there is no {script} in the tree")
            return
        self.check_options(where, script, words[2:], [sys.executable, path, "--help"])
        self.check_arguments(where, words[2:])

    def check_tool(self, where, name, words):
        tool = os.path.join(self.bin, name)
        if not os.access(tool, os.X_OK):
            self.fail(where, f"the build has no tool {name}")
            return
        self.check_options(where, name, words[1:], [tool, "--help"])
        self.check_arguments(where, words[1:])
        for word in words[1:]:
            if word.startswith("build/out/") and not os.path.exists(os.path.join(self.build, word[len("build/"):])):
                self.fail(where, f"the build made no {word}")

    def check_targets(self, where, names):
        for name in names:
            if name not in self.targets():
                self.fail(where, f"the build has no target {name}")

    def check_install(self, where, words):
        if not os.path.isfile(os.path.join(self.build, "cmake_install.cmake")):
            self.fail(where, "the build installs nothing")
        self.check_options(where, "cmake --install", words[3:], ["cmake", "--install"])

    def check_cmake_script(self, where, script):
        if not script.startswith("build/") or not os.path.isfile(os.path.join(self.build, script[len("build/"):])):
            self.fail(where, f"the build wrote no script {script}")

    def check_ctest(self, where, words):
        args = []
        rest = words[1:]
        while rest:
            word = rest.pop(0)
            if word in ("--test-dir", "-j", "--timeout", "--output-junit", "--parallel", "--repeat"):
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
        if pattern and self.ctest_names()[1] and any(re.search(pattern, t) for t in self.code().tests):
            return
        self.fail(where, f"ctest {' '.join(args)} selects no test")

    def check_test_name(self, where, name):
        """A test by its name or a pattern of names (Suite.*, Prefix/Suite.*)."""
        names, left_out = self.ctest_names()
        if any(fnmatch.fnmatchcase(n, name) or fnmatch.fnmatchcase(n, name + "/*") for n in names):
            return
        bare = name.split("/", 1)[-1]
        if left_out and any(fnmatch.fnmatchcase(t, bare) for t in self.code().tests):
            return
        self.fail(where, f"ctest -N lists no test {name}")

    def check_build_name(self, where, name):
        """A name spelt as the build's tools and targets are, or called one: a target or a test."""
        if name in self.targets() or name in self.ctest_names()[0]:
            return
        self.fail(where, f"the build has no tool, target or test {name}")

    def check_configure(self, where, words):
        for word in words:
            found = re.match(r"^-D([A-Za-z_]\w*)(?::\w+)?=", word)
            if found and not found.group(1).startswith("CMAKE_") and found.group(1) not in self.cache_names():
                self.fail(where, f"the build has no setting {found.group(1)}")

    def check_variable(self, where, name, bare=False):
        """An environment variable the code reads; a bare name may be a setting of the build."""
        if name in OUTSIDE_VARIABLES or name.startswith("CMAKE_") or name in self.code().env_reads:
            return
        if bare and (name in self.code().cmake_names or name in self.cache_names()):
            return
        self.fail(where, f"no code reads {name} from the environment")

    def check_key(self, where, key):
        if key not in self.code().config_keys:
            self.fail(where, f"the log configuration's parser has no key {key}")

    def check_command(self, where, command, inline):
        """Checks a command line; False when the text is no command."""
        words = words_of(command)
        while words and ASSIGNMENT.match(words[0]):
            self.check_variable(where, ASSIGNMENT.match(words[0]).group(1))
            words = words[1:]
        while words and words[0] in WRAPPERS:
            rest = [i for i, w in enumerate(words[1:], 1)
                    if w.startswith(("build/out/bin/", "scripts/", ".ci/")) or w in ("cmake", "ctest", "ninja", "python3")
                    or self.is_tool(w)]
            for w in words[1:rest[0] if rest else len(words)]:
                if ASSIGNMENT.match(w):
                    self.check_variable(where, ASSIGNMENT.match(w).group(1))
            words = words[rest[0]:] if rest else []
        if not words:
            return False
        first = words[0]
        if (first.startswith("scripts/") or first.startswith(".ci/")) and inline and len(words) == 1:
            # A script named in the prose (one to source, too): it exists.
            if not os.path.isfile(os.path.join(self.source, first)):
                self.fail(where, f"there is no script {first}")
        elif first.startswith("scripts/") or first.startswith(".ci/"):
            self.check_script(where, words)
        elif first.startswith("python3") and len(words) > 1 and words[1].endswith(".py"):
            self.check_generator(where, words)
        elif first.startswith("build/out/bin/"):
            self.check_tool(where, first[len("build/out/bin/"):], words)
        elif self.is_tool(first) and (len(words) > 1 or not inline):
            self.check_tool(where, first, words)
        elif first == "ninja" and words[1:3] == ["-C", "build"]:
            self.check_targets(where, [w for w in words[3:] if not w.startswith("-")])
        elif first == "ninja":
            self.check_targets(where, [w for w in words[1:] if not w.startswith("-")])
        elif first == "cmake" and words[1:2] == ["--install"]:
            self.check_install(where, words)
        elif first == "cmake" and "--target" in words and words.index("--target") + 1 < len(words):
            self.check_targets(where, [words[words.index("--target") + 1]])
        elif first == "cmake" and words[1:2] == ["-P"] and len(words) == 3:
            self.check_cmake_script(where, words[2])
        elif first == "cmake" and "-S" in words:
            self.check_configure(where, words)
        elif first == "ctest":
            self.check_ctest(where, words)
        elif first in SYSTEM_COMMANDS or first.startswith("../"):
            self.check_arguments(where, words[1:])
        elif TOOL_LIKE.match(first) and (len(words) > 1 or not inline):
            self.fail(where, f"the build has no tool {first}")
        elif not inline and (re.search(r"[/_-]", first) or first in ("cmake", "ninja", "ctest")) \
                and not first.startswith(("|", "#", "//")) or options_of(words[1:]) and not first.startswith("-"):
            self.fail(where, f"{first} is no command of the build, its scripts or the system")
        else:
            return False
        self.checked += 1
        return True

    def check_code_line(self, where, line):
        if self.check_command(where, line, False):
            return
        words = line.split()
        # A line of a configuration example: a key in CamelCase and its value.
        if len(words) >= 2 and CAMEL_KEY.match(words[0]):
            self.check_key(where, words[0])

    def check_inline(self, where, span, before):
        if TEST_NAME.match(span):
            self.check_test_name(where, span)
            return
        called = re.search(r"\b(tests?|executables?|targets?|tools?)\s*(?:\(\w+\s+)?$", before.split("`")[-1])
        if re.fullmatch(r"[\w-]+", span) and (TOOL_LIKE.match(span) or called and re.search(r"[_-]", span)):
            if not self.is_tool(span):
                self.check_build_name(where, span)
            return
        if self.check_command(where, span, True):
            return
        if self.is_tree_path(span.split()[0] if " " in span and not span.startswith(("data/", "tools/")) else span):
            self.check_path(where, span)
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
            self.check_variable(where, span, bare=True)

    def check_link(self, where, document, target):
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            return
        path = os.path.normpath(os.path.join(os.path.dirname(document), target.split("#", 1)[0]))
        if not os.path.exists(path):
            self.fail(where, f"the link's target {target} does not exist")


def main():
    source, build = sys.argv[1], sys.argv[2]
    planted = sys.argv[3:]
    checker = Checker(source, build)
    for path in planted or doc_files(source):
        code, inline, links = read_doc(path)
        shown = os.path.relpath(path, source) if not planted else os.path.basename(path)
        for number, line in code:
            checker.check_code_line(f"{shown}:{number}", line)
        for number, span, before in inline:
            checker.check_inline(f"{shown}:{number}", span, before)
        for number, target in links:
            checker.check_link(f"{shown}:{number}", path if not planted else os.path.join(source, "docs", "x.md"),
                               target)
    for failure in checker.failures:
        print(failure)
    if not planted and checker.checked < 20:
        print(f"only {checker.checked} commands found in the docs: the reader of the docs is broken")
        return 1
    print(f"{checker.checked} documented commands checked, {len(checker.failures)} wrong")
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main())
