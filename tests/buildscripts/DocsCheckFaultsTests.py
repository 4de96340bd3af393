#!/usr/bin/env python3
"""The docs check (DocsCommandsTests.py) on documents with one planted fault each, of every kind
it checks: each must fail naming its fault, and a document of true lines must pass. Runs the check
against the real tree and build (their scripts, tools, tests and sources).

usage: DocsCheckFaultsTests.py <docs check> <source dir> <build dir> <scratch folder>
"""

import os
import subprocess
import sys

# (what is planted, the document's text, what the check must say)
FAULTS = [
    ("a bracketed option of a tool", "    build/out/bin/bench_engine_core [--copiez N]\n",
     "bench_engine_core --help does not show --copiez"),
    ("a bracketed option after the tool's bare name, inline", "Run `bench_editor [--openingz N]` for it.\n",
     "bench_editor --help does not show --openingz"),
    ("an option of a command in the prose", "Send it with `lumo-console --bogus \"help\"`.\n",
     "lumo-console --help does not show --bogus"),
    ("an option of a script", "    scripts/stress-suite --no-such-option\n", "scripts/stress-suite knows no option --no-such-option"),
    ("a ctest line selecting nothing", "    ctest --test-dir build -R '^nosuchfamily' --output-on-failure\n",
     "selects no test"),
    ("an inline ctest line selecting nothing", "One family: `ctest --test-dir build -L '^tests/nosuch$'`.\n",
     "selects no test"),
    ("an environment variable set before a command", "    LUMO_NO_SUCH_SWITCH=1 build/out/bin/lumo-render\n",
     "no code reads LUMO_NO_SUCH_SWITCH"),
    ("an environment variable in the prose", "`LUMO_NOT_READ_ANYWHERE=0` in the environment turns it off.\n",
     "no code reads LUMO_NOT_READ_ANYWHERE"),
    ("an environment variable named by its value", "The folder `$LUMO_NOWHERE_HOME` holds it.\n",
     "no code reads LUMO_NOWHERE_HOME"),
    ("a configuration key of an example", "    database     debug\n    LogRotat     3\n",
     "no code reads the configuration key LogRotat"),
    ("a configuration key in the prose", "Other settings: `ExtendedFilenam 0`.\n",
     "no code reads the configuration key ExtendedFilenam"),
    ("a build setting", "| `-DLUMO_NO_SUCH_OPTION=ON` | does nothing |\n", "the build has no setting LUMO_NO_SUCH_OPTION"),
    ("a target", "    ninja -C build lumo_no_such_target\n", "the build has no target lumo_no_such_target"),
]

TRUE_LINES = """Lines of every kind that hold:

    build/out/bin/bench_engine_core [--baseline other/libLumoProcessor.so] [--copies N]
    scripts/stress-suite --command .ci/run
    ctest --test-dir build -L '^tests/buildscripts$' --output-on-failure
    LUMO_SILENCE_SHORTCUT=0 build/out/bin/lumo-render
    database     debug
    LogRotate    3

Send it with `lumo-console --socket PATH "help"`; `LUMO_UPDATE_PICTURES=1` makes pictures again,
`$XDG_DATA_HOME` holds the data, `LogInRelease 1` logs, `-DLUMO_BUILD_GUI=OFF` leaves out the UI.
"""


def run(check, source, build, path):
    result = subprocess.run([sys.executable, check, source, build, path], capture_output=True, text=True, timeout=600)
    return result.returncode, result.stdout + result.stderr


def main():
    check, source, build, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    failures = []
    for index, (what, text, expected) in enumerate(FAULTS):
        path = os.path.join(work, f"fault-{index}.md")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        status, output = run(check, source, build, path)
        if status == 0 or expected not in output:
            failures.append(f"{what}: not caught (exit {status}): {output.strip()}")
    path = os.path.join(work, "true.md")
    with open(path, "w", encoding="utf-8") as f:
        f.write(TRUE_LINES)
    status, output = run(check, source, build, path)
    if status != 0:
        failures.append(f"true lines refused: {output.strip()}")
    for failure in failures:
        print(failure)
    print(f"{len(FAULTS)} planted faults, {len(failures)} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
