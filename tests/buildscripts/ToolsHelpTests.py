#!/usr/bin/env python3
"""Every tool and benchmark the build puts in out/bin, and every script of scripts/ (given), answers
--help with its usage, and does nothing else (a script that sets up the machine or runs CI would
start its work): it exits 0 at
once (well before the time limit, without a display or a terminal), printing a text that says
"usage" (or, for a program of the benchmark library, that library's own options). The tools and
benchmarks are every executable there but the test executables (named one a line in the given
file) and the precompiled headers' helpers (lumo_pch_*).

usage: ToolsHelpTests.py <out/bin folder> <file naming the test executables> [scripts folder]
"""

import os
import subprocess
import sys
import tempfile

TIME_LIMIT_S = 30


def tools(folder, tests):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(os.path.abspath(folder), name)
        if name in tests or name.startswith("lumo_pch_") or not os.path.isfile(path) or not os.access(path, os.X_OK):
            continue
        yield name, path


def answers_help(path, home):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XDG_DATA_HOME", "XDG_CONFIG_HOME")}
    env.update(HOME=home, XDG_CACHE_HOME=os.path.join(home, "cache"))
    try:
        result = subprocess.run([path, "--help"], capture_output=True, text=True, errors="replace", timeout=TIME_LIMIT_S,
                                stdin=subprocess.DEVNULL, env=env, cwd=home)
    except subprocess.TimeoutExpired:
        return f"still running after {TIME_LIMIT_S} s: --help started its work"
    text = result.stdout.lower()
    if result.returncode != 0:
        return f"exited with {result.returncode}: {(result.stdout + result.stderr).strip()[:200]}"
    if "usage" not in text and "--benchmark_" not in text:
        return f"printed no usage: {result.stdout.strip()[:200]}"
    return None


def scripts(folder):
    for name in sorted(os.listdir(folder)):
        path = os.path.join(os.path.abspath(folder), name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            yield "scripts/" + name, path
    # CI's command beside them.
    ci = os.path.join(os.path.dirname(os.path.abspath(folder)), ".ci", "run")
    if os.path.isfile(ci):
        yield ".ci/run", ci


def main():
    folder, listing = sys.argv[1], sys.argv[2]
    with open(listing, encoding="utf-8") as f:
        tests = {line.strip() for line in f if line.strip()}
    failures = []
    count = 0
    with tempfile.TemporaryDirectory() as home:
        found = list(tools(folder, tests))
        for name, path in found + (list(scripts(sys.argv[3])) if len(sys.argv) > 3 else []):
            count += 1
            problem = answers_help(path, home)
            if problem:
                failures.append(f"{name} --help {problem}")
    for failure in failures:
        print(failure)
    if len(found) < 5:
        print(f"only {len(found)} tools found in {folder}: the listing of the tools is broken")
        return 1
    print(f"{count} tools asked for --help, {len(failures)} wrong")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
