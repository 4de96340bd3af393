#!/usr/bin/env python3
"""The scripts read their path arguments where the user started them, and say when there is nothing
to run: each script is copied into a small tree of its own, with the commands it would start
(cmake, ninja, the render tool, the validator) replaced by stubs that note where they ran and what
they were given, and started from a folder outside that tree.

- scripts/demo, scripts/configure-asan and scripts/validate take their files and folders relative
  to the folder they were started in (the demo's WAV file stays the tree's build/demo.wav);
- scripts/stress-suite refuses a build folder that is not there (and makes none) and counts it
  cannot use, fails a run that ran no test, passes one that did, and reads BUILD_DIR where it was
  started.

usage: ScriptArgumentsTests.py <source tree> <work folder>
"""

import os
import shutil
import subprocess
import sys

STUB = """#!/usr/bin/env bash
{ echo "cwd=$PWD"; printf 'arg=%s\\n' "$@"; } >>"{log}"
"""


def write(path, text, executable=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    if executable:
        os.chmod(path, 0o755)


def fake_tree(source, work, script):
    """A tree holding the script and what it sources, its other scripts and tools stubbed."""
    tree = os.path.join(work, script + "-tree")
    shutil.rmtree(tree, ignore_errors=True)
    log = os.path.join(tree, "calls.log")
    os.makedirs(os.path.join(tree, "scripts"))
    for name in (script, "usage", "caller-paths"):
        shutil.copy2(os.path.join(source, "scripts", name), os.path.join(tree, "scripts", name))
    write(os.path.join(tree, "scripts", "cache-settings"), "")
    stub = STUB.replace("{log}", log)
    write(os.path.join(tree, "scripts", "setup"), stub, True)
    for name in ("cmake", "ninja", "Xvfb"):
        write(os.path.join(tree, "stubs", name), stub, True)
    write(os.path.join(tree, "build", "out", "bin", "lumo-render"), stub, True)
    write(os.path.join(tree, "tools", "pluginval"), stub, True)
    return tree, log


def run(tree, caller, arguments, **environment):
    os.makedirs(caller, exist_ok=True)
    env = dict(os.environ)
    env["PATH"] = os.path.join(tree, "stubs") + os.pathsep + env["PATH"]
    env.update(environment)
    return subprocess.run(arguments, cwd=caller, env=env, capture_output=True, text=True, timeout=120,
                          stdin=subprocess.DEVNULL)


def calls(log):
    if not os.path.exists(log):
        return []
    with open(log, encoding="utf-8") as f:
        return f.read().splitlines()


def check_paths(source, work, failures):
    caller = os.path.join(work, "elsewhere")
    cases = [
        # script, its arguments, what a stub must have been given, the stub's folder when it ran:
        # the render tool runs in the caller's folder and reads the arguments there itself, the
        # other scripts hand on absolute paths
        ("demo", ["song.mid", "sound.state"], ["arg=--output", "arg={tree}/build/demo.wav", "arg=song.mid",
                                               "arg=sound.state"], "cwd={caller}"),
        ("demo", ["-o", "mine.wav", "song.mid"], ["arg=-o", "arg=mine.wav", "arg=song.mid"], "cwd={caller}"),
        ("configure-asan", ["my-asan"], ["arg={caller}/my-asan"], "cwd={tree}"),
    ]
    for script, arguments, expected, where in cases:
        tree, log = fake_tree(source, work, script)
        result = run(tree, caller, [os.path.join(tree, "scripts", script)] + arguments)
        seen = calls(log)
        label = f"scripts/{script} {' '.join(arguments)}"
        if result.returncode != 0:
            failures.append(f"{label}: exited with {result.returncode}: {result.stderr.strip()[:300]}")
            continue
        for line in expected + [where]:
            line = line.format(tree=tree, caller=caller)
            if line not in seen:
                failures.append(f"{label}: expected '{line}' among the calls: {seen}")
    tree, log = fake_tree(source, work, "validate")
    result = run(tree, caller, [os.path.join(tree, "scripts", "validate"), "my-build"],
                 LUMO_VALIDATOR_TOOLS=os.path.join(tree, "tools"))
    wanted = f"no product bundle at {caller}/my-build/out/vst3/Lumo V.vst3"
    if result.returncode == 0 or wanted not in result.stderr:
        failures.append(f"scripts/validate my-build: expected '{wanted}', got {result.returncode}: {result.stderr.strip()}")


def check_stress_suite(source, work, failures):
    tree, _ = fake_tree(source, work, "stress-suite")
    script = os.path.join(tree, "scripts", "stress-suite")
    quiet = dict(RUNS="1", STRESS_LOOPS="0", STRESS_WRITERS="0", JOBS="1")
    caller = os.path.join(work, "stress-caller")
    missing = os.path.join(work, "no-such-build")
    shutil.rmtree(missing, ignore_errors=True)
    result = run(tree, caller, [script], BUILD_DIR=missing, **quiet)
    if result.returncode == 0:
        failures.append(f"stress-suite on a missing build passed: {result.stdout.strip()[-300:]}")
    if os.path.exists(missing):
        failures.append("stress-suite made the missing build folder")
    # A build folder with one test that passes, named relative to the folder started in.
    build = os.path.join(caller, "tiny-build")
    write(os.path.join(build, "CTestTestfile.cmake"), 'add_test(passes "true")\n')
    for arguments, passes in ((["-R", "^passes$"], True), (["-R", "^nothing-matches$"], False), ([], True)):
        result = run(tree, caller, [script] + arguments, BUILD_DIR="tiny-build", **quiet)
        if (result.returncode == 0) != passes:
            failures.append(f"stress-suite {' '.join(arguments)}: expected {'a pass' if passes else 'a failure'}, "
                            f"exited with {result.returncode}: {(result.stdout + result.stderr).strip()[-400:]}")
    # A count it cannot use is refused, naming it, before any load or run starts.
    for name, value in (("RUNS", "3x"), ("RUNS", "0"), ("JOBS", "two"), ("STRESS_LOOPS", "x"),
                        ("STRESS_LOOPS", "-1"), ("STRESS_WRITERS", "1.5"), ("STRESS_WRITE_MB", "0")):
        for arguments in ([], ["--command", "true"]):
            if name in ("RUNS", "JOBS") and arguments:
                continue
            result = run(tree, caller, [script] + arguments, BUILD_DIR="tiny-build", **dict(quiet, **{name: value}))
            said = result.stdout + result.stderr
            if result.returncode == 0 or f"{name} is '{value}'" not in said or "===" in said:
                failures.append(f"{name}={value} stress-suite {' '.join(arguments)}: not refused before it started: "
                                f"exited with {result.returncode}: {said.strip()[-400:]}")


def main():
    source, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    check_paths(source, work, failures)
    check_stress_suite(source, work, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
