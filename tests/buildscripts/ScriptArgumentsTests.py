#!/usr/bin/env python3
"""The scripts read their path arguments where the user started them, and say when there is nothing
to run: each script is copied into a small tree of its own, with the commands it would start
(cmake, ninja, the render tool, the validator) replaced by stubs that note where they ran and what
they were given, and started from a folder outside that tree.

- scripts/demo, scripts/configure-asan and scripts/validate take their files and folders relative
  to the folder they were started in (the demo's WAV file stays the tree's build/demo.wav);
- scripts/test without the outside validators runs the rest and ends saying that their stage did
  not run and how to provide them, reading LUMO_VALIDATOR_TOOLS where it was started; .ci/run fails
  without them before it starts anything; scripts/setup says in one line that they are not there
  and how to provide them, and goes on;
- scripts/stress-suite refuses a build folder that is not there (and makes none), fails a run that
  ran no test, passes one that did, and reads BUILD_DIR where it was started;
- scripts/stress-suite, scripts/fuzz and scripts/validate refuse a count or time they cannot use
  before they start anything.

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


def fake_tree(source, work, script, label=None, kept=(), stubbed=("cmake", "ninja")):
    """A tree holding the script and what it sources (and the other scripts kept), the rest of its
    scripts and the tools it starts stubbed."""
    tree = os.path.join(work, (label or script.replace("/", "-")) + "-tree")
    shutil.rmtree(tree, ignore_errors=True)
    log = os.path.join(tree, "calls.log")
    os.makedirs(os.path.join(tree, "scripts"))
    for name in (script,) + tuple(kept) + ("scripts/usage", "scripts/caller-paths", "scripts/counts",
                                           "scripts/validator-tools"):
        name = name if "/" in name else "scripts/" + name
        os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
        shutil.copy2(os.path.join(source, name), os.path.join(tree, name))
    write(os.path.join(tree, "scripts", "cache-settings"), "")
    stub = STUB.replace("{log}", log)
    if script != "setup":
        write(os.path.join(tree, "scripts", "setup"), stub, True)
    for name in stubbed:
        write(os.path.join(tree, "stubs", name), stub, True)
    # The private X server's stub gives its display as the real one does.
    write(os.path.join(tree, "stubs", "Xvfb"), stub + "echo 99 >&3\n", True)
    write(os.path.join(tree, "build", "out", "bin", "lumo-render"), stub, True)
    os.makedirs(os.path.join(tree, "build", "out", "vst3", "Lumo V.vst3"))
    for name in ("pluginval", "vst3-validator", "vst3-validator-bundle"):
        write(os.path.join(tree, "tools", name), stub.replace("echo \"cwd", "echo \"" + name + " cwd"), True)
    return tree, log


def own_environment():
    """The caller's environment without the project's own switches: the scripts under test run as a
    newcomer starts them, not as the CI run around this test set them (LUMO_REQUIRE_VALIDATORS,
    LUMO_PRUNE_BUILDS, ...)."""
    return {k: v for k, v in os.environ.items() if not k.startswith("LUMO_")}


def run(tree, caller, arguments, **environment):
    os.makedirs(caller, exist_ok=True)
    env = own_environment()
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


def check_counts(source, work, failures):
    """A count or time a script cannot use is refused, naming it, before the script starts anything
    (a load, a run, a build, a validator)."""
    caller = os.path.join(work, "counts-caller")
    write(os.path.join(caller, "tiny-build", "CTestTestfile.cmake"), 'add_test(passes "true")\n')
    quiet = dict(RUNS="1", STRESS_LOOPS="0", STRESS_WRITERS="0", JOBS="1", BUILD_DIR="tiny-build")
    cases = [
        ("stress-suite", [], "RUNS", "3x"), ("stress-suite", [], "RUNS", "0"), ("stress-suite", [], "JOBS", "two"),
        ("stress-suite", [], "STRESS_LOOPS", "x"), ("stress-suite", ["--command", "true"], "STRESS_LOOPS", "-1"),
        ("stress-suite", ["--command", "true"], "STRESS_WRITERS", "1.5"), ("stress-suite", [], "STRESS_WRITE_MB", "0"),
        ("fuzz", [], "LUMO_FUZZ_SECONDS", "x"), ("fuzz", [], "LUMO_FUZZ_RESUME_SECONDS", "0"), ("fuzz", [], "JOBS", "0"),
        ("validate", [], "LUMO_PLUGINVAL_TIMEOUT_MS", "20min"),
    ]
    for script, arguments, name, value in cases:
        tree, log = fake_tree(source, work, script)
        environment = dict(quiet, LUMO_VALIDATOR_TOOLS=os.path.join(tree, "tools"), **{name: value})
        result = run(tree, caller, [os.path.join(tree, "scripts", script)] + arguments, **environment)
        said = result.stdout + result.stderr
        if result.returncode == 0 or f"{name} is '{value}'" not in said or "===" in said or calls(log):
            failures.append(f"{name}={value} scripts/{script} {' '.join(arguments)}: not refused before it started: "
                            f"exited with {result.returncode} after the calls {calls(log)}: {said.strip()[-400:]}")


def check_validator_stage(source, work, failures):
    """scripts/test without the outside validators runs the rest and ends saying their stage did not
    run and how to provide them; with LUMO_VALIDATOR_TOOLS named relative to the folder it was
    started in, it runs them; .ci/run without them fails before it starts anything."""
    caller = os.path.join(work, "validator-caller")
    quick = dict(LUMO_SKIP_SANITIZERS="1", LUMO_SKIP_FUZZ="1", JOBS="1")
    suite = ("cmake", "ninja", "ctest")
    tree, log = fake_tree(source, work, "test", kept=("validate",), stubbed=suite)
    shutil.move(os.path.join(tree, "tools"), os.path.join(caller, "my-tools"))
    for tools, ran in (("no-such-tools", False), ("my-tools", True)):
        result = run(tree, caller, [os.path.join(tree, "scripts", "test")], LUMO_VALIDATOR_TOOLS=tools, **quick)
        lines = [line for line in result.stdout.splitlines() if line.strip()]
        last = lines[-1] if lines else ""
        label = f"scripts/test with LUMO_VALIDATOR_TOOLS={tools}"
        started = any(line.startswith("pluginval ") for line in calls(log))
        if result.returncode != 0 or started != ran:
            failures.append(f"{label}: exited with {result.returncode}, the validator "
                            f"{'ran' if started else 'did not run'}: {(result.stdout + result.stderr).strip()[-400:]}")
        elif not ran and ("did not run" not in last or "LUMO_VALIDATOR_TOOLS" not in last
                          or os.path.join(caller, tools) not in last):
            failures.append(f"{label}: its last line does not say that the validators did not run, where they "
                            f"were looked for and how to provide them: {last}")
        elif ran and "did not run" in result.stdout + result.stderr:
            failures.append(f"{label}: says the validators did not run")
    tree, log = fake_tree(source, work, ".ci/run", kept=("test", "validate"), stubbed=suite)
    result = run(tree, caller, [os.path.join(tree, ".ci", "run")], LUMO_VALIDATOR_TOOLS="no-such-tools", **quick)
    if result.returncode == 0 or calls(log) or "LUMO_VALIDATOR_TOOLS" not in result.stderr:
        failures.append(f".ci/run without the validators: exited with {result.returncode} after the calls "
                        f"{calls(log)}: {(result.stdout + result.stderr).strip()[-400:]}")


def check_setup(source, work, failures):
    """scripts/setup without the outside validators says so in one line, naming where it looked
    (LUMO_VALIDATOR_TOOLS read where it was started, or ../shared/tools beside the checkout) and
    how to provide them, and goes on to the packages; with them it says nothing of them."""
    caller = os.path.join(work, "setup-caller")
    tree, _ = fake_tree(source, work, "setup")
    shutil.move(os.path.join(tree, "tools"), os.path.join(caller, "my-tools"))
    write(os.path.join(tree, "stubs", "dpkg-query"), "#!/usr/bin/env bash\nprintf 'install ok installed'\n", True)
    cases = [
        # LUMO_VALIDATOR_TOOLS, the folder the line names
        ("no-such-tools", os.path.join(caller, "no-such-tools")),
        (None, os.path.join(work, "shared", "tools")),
        ("my-tools", None),
    ]
    for tools, named in cases:
        environment = {"LUMO_VALIDATOR_TOOLS": tools} if tools else {}
        env = own_environment()
        env.update(PATH=os.path.join(tree, "stubs") + os.pathsep + env["PATH"], **environment)
        os.makedirs(caller, exist_ok=True)
        result = subprocess.run([os.path.join(tree, "scripts", "setup")], cwd=caller, env=env, capture_output=True,
                                text=True, timeout=120, stdin=subprocess.DEVNULL)
        said = result.stdout + result.stderr
        lines = [line for line in said.splitlines() if "LUMO_VALIDATOR_TOOLS" in line]
        label = f"scripts/setup with LUMO_VALIDATOR_TOOLS={tools}"
        if result.returncode != 0 or "all packages present" not in said:
            failures.append(f"{label}: did not go on to the packages: exited with {result.returncode}: {said.strip()[-400:]}")
        elif named is None and lines:
            failures.append(f"{label}: speaks of validators that are there: {lines}")
        elif named is not None and (len(lines) != 1 or f"not in {named}" not in lines[0]):
            failures.append(f"{label}: expected one line saying that the validators are not in {named} and how "
                            f"to provide them: {said.strip()[-400:]}")


def main():
    source, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    failures = []
    check_paths(source, work, failures)
    check_stress_suite(source, work, failures)
    check_counts(source, work, failures)
    check_validator_stage(source, work, failures)
    check_setup(source, work, failures)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
