#!/usr/bin/env python3
"""The docs check (DocsCommandsTests.py) on documents with one planted fault each, of every kind
it checks (options as whole words of the command's own --help, environment variables the code
reads, keys of the log configuration's parser, commands, tests, paths and links): each must fail
naming its fault, and a document of true lines must pass. Runs the check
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
    ("an option of a script", "    scripts/stress-suite --no-such-option\n", "scripts/stress-suite --help does not show --no-such-option"),
    ("a ctest line selecting nothing", "    ctest --test-dir build -R '^nosuchfamily' --output-on-failure\n",
     "selects no test"),
    ("an inline ctest line selecting nothing", "One family: `ctest --test-dir build -L '^tests/nosuch$'`.\n",
     "selects no test"),
    ("an environment variable set before a command", "    LUMO_NO_SUCH_SWITCH=1 build/out/bin/lumo-render\n",
     "no code reads LUMO_NO_SUCH_SWITCH from the environment"),
    ("an environment variable in the prose", "`LUMO_NOT_READ_ANYWHERE=0` in the environment turns it off.\n",
     "no code reads LUMO_NOT_READ_ANYWHERE"),
    ("an environment variable named by its value", "The folder `$LUMO_NOWHERE_HOME` holds it.\n",
     "no code reads LUMO_NOWHERE_HOME"),
    ("a configuration key of an example", "    database     debug\n    LogRotat     3\n",
     "the log configuration's parser has no key LogRotat"),
    ("a configuration key in the prose", "Other settings: `ExtendedFilenam 0`.\n",
     "the log configuration's parser has no key ExtendedFilenam"),
    ("a build setting", "| `-DLUMO_NO_SUCH_OPTION=ON` | does nothing |\n", "the build has no setting LUMO_NO_SUCH_OPTION"),
    ("a target", "    ninja -C build lumo_no_such_target\n", "the build has no target lumo_no_such_target"),
    ("a script's option that is part of a longer one", "    scripts/stress-suite --comm .ci/run\n",
     "scripts/stress-suite --help does not show --comm"),
    ("a tool's option that is part of a longer one", "    build/out/bin/lumo-render --consol 60\n",
     "lumo-render --help does not show --consol"),
    ("an environment variable that is only a setting of the build",
     "`LUMO_BUILD_GUI=OFF` in the environment leaves out the editor.\n",
     "no code reads LUMO_BUILD_GUI from the environment"),
    ("an environment variable that the code quotes but never reads", "    LUMO_CONSOLE_UI=1 build/out/bin/lumo-render\n",
     "no code reads LUMO_CONSOLE_UI from the environment"),
    ("a configuration key quoted in the sources but not the parser's", "    LogRotate    3\n    ToolTipText  1\n",
     "the log configuration's parser has no key ToolTipText"),
    ("a misspelled tool in the prose", "Start it with `lumo-rendr --console 60`.\n", "the build has no tool lumo-rendr"),
    ("a misspelled tool named alone", "The benchmark `bench_editr` measures it.\n",
     "the build has no tool, target or test bench_editr"),
    ("a command of no kind", "    lumorender --console 60\n", "lumorender is no command"),
    ("a generator's option", "    python3 vodizivudo/src/Params/tools/generate_lumo_params.py dump.tsv out.xml --chek\n",
     "generate_lumo_params.py --help does not show --chek"),
    ("a generator that is not there", "    python3 tools/factorybank/no_such_generator.py in out\n",
     "there is no tools/factorybank/no_such_generator.py in the tree"),
    ("an option of the install", "    sudo cmake --install build --prefx /usr\n", "cmake --install --help does not show --prefx"),
    ("a script of the build run by cmake", "    sudo cmake -P build/no-such-uninstall.cmake\n",
     "the build wrote no script build/no-such-uninstall.cmake"),
    ("a test by its name", "The test `EngineSilence.NoSuchCase` shows it.\n", "ctest -N lists no test EngineSilence.NoSuchCase"),
    ("a test suite", "`NoSuchSuite.*` checks it.\n", "ctest -N lists no test NoSuchSuite.*"),
    ("a test the prose names", "The test `params_lumo_xml_up_to_dat` fails.\n",
     "the build has no tool, target or test params_lumo_xml_up_to_dat"),
    ("a path of the tree", "The bank is `tools/factorybank/NoSuchBank.json`.\n",
     "there is no tools/factorybank/NoSuchBank.json in the tree"),
    ("a path given to a tool", "    build/out/bin/lumo-make-factory-bank tools/factorybank/NoSuch.json out\n",
     "there is no tools/factorybank/NoSuch.json in the tree"),
    ("a link", "See [the bank](no-such-page.md).\n", "the link's target no-such-page.md does not exist"),
]

TRUE_LINES = """Lines of every kind that hold:

    build/out/bin/bench_engine_core [--baseline other/libLumoProcessor.so] [--copies N]
    scripts/stress-suite --command .ci/run
    ctest --test-dir build -L '^tests/buildscripts$' --output-on-failure
    LUMO_SILENCE_SHORTCUT=0 build/out/bin/lumo-render
    database     debug
    LogRotate    3

    python3 vodizivudo/src/Params/tools/generate_lumo_params.py build/engine_params.tsv "data/resources/Lumo V.xml" --check
    sudo cmake --install build --prefix /usr
    sudo cmake -P build/uninstall.cmake
    build/out/bin/lumo-make-factory-bank tools/factorybank/FactoryBank.json "data/resources/Lumo V.xml" out

Send it with `lumo-console --socket PATH "help"`; `LUMO_UPDATE_PICTURES=1` makes pictures again,
`$XDG_DATA_HOME` holds the data, `LogInRelease 1` logs, `-DLUMO_BUILD_GUI=OFF` leaves out the UI,
`PERF_HISTO_NB_BARS` sizes the histogram, `SKIP_UNITY_BUILD_INCLUSION` keeps a source out, the test
`params_lumo_xml_up_to_date`, `EngineSilence.NoteAfterSilenceSoundsAsWithoutTheShortcut`,
`FactoryBank.*`, `tools/factorybank/FactoryBank.json`, `tests/<family>/pictures/`, the target
`lumo_panel_picture`, [building](building-and-testing.md).
"""


def run(check, source, build, paths):
    result = subprocess.run([sys.executable, check, source, build] + paths, capture_output=True, text=True, timeout=600)
    return result.returncode, result.stdout + result.stderr


def main():
    check, source, build, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    # Every document in one run of the check (it reads the tree and the build once): each says
    # its failures under its own name.
    paths = []
    for index, (what, text, expected) in enumerate(FAULTS):
        paths.append(os.path.join(work, f"fault-{index}.md"))
        with open(paths[-1], "w", encoding="utf-8") as f:
            f.write(text)
    paths.append(os.path.join(work, "true.md"))
    with open(paths[-1], "w", encoding="utf-8") as f:
        f.write(TRUE_LINES)
    status, output = run(check, source, build, paths)
    lines = output.splitlines()

    def said(path):
        return [line for line in lines if line.startswith(os.path.basename(path) + ":")]

    failures = []
    if status == 0:
        failures.append(f"the check passed documents with faults: {output.strip()}")
    for (what, text, expected), path in zip(FAULTS, paths):
        if not any(expected in line for line in said(path)):
            failures.append(f"{what}: not caught: {' / '.join(said(path)) or 'nothing said of it'}")
    if said(paths[-1]):
        failures.append(f"true lines refused: {' / '.join(said(paths[-1]))}")
    for failure in failures:
        print(failure)
    print(f"{len(FAULTS)} planted faults, {len(failures)} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
