#!/usr/bin/env python3
"""The unity batches' scan (cmake/unity_batches.py) with its findings kept in the user's cache: a
run whose sources changed since the last must batch them by what they hold now, not by what the
cache holds of their earlier text. Run with the script and a scratch folder."""

import os
import shutil
import subprocess
import sys
from pathlib import Path

script, work = Path(sys.argv[1]), Path(sys.argv[2])

CLEAN_A = "namespace { int onlyInA = 1; }\nint A() { return onlyInA; }\n"
CLEAN_B = "namespace { int onlyInB = 2; }\nint B() { return onlyInB; }\n"
CLASHING_B = "namespace { int onlyInA = 2; }\nint B() { return onlyInA; }\n"
CLASHING_C = "static int Helper() { return 3; }\nint C() { return Helper(); }\n"
HELPER_A = "static int Helper() { return 1; }\nint A() { return Helper(); }\n"
# A function body declares nothing of file scope, however deep its braces.
NESTED_A = "int A() { static int onlyInB = 0; { if (onlyInB) { return 1; } } return 0; }\n"

# Run by run, with one cache: the sources' texts and the batches expected (each a list of files;
# a source alone is a batch of one). The same texts come back after a change, as in a checkout
# moving between commits.
RUNS = [
    ("two sources without a common name", {"a.cpp": CLEAN_A, "b.cpp": CLEAN_B}, [["a.cpp", "b.cpp"]]),
    ("b now defines a's name", {"a.cpp": CLEAN_A, "b.cpp": CLASHING_B}, [["a.cpp"], ["b.cpp"]]),
    ("b back as it was", {"a.cpp": CLEAN_A, "b.cpp": CLEAN_B}, [["a.cpp", "b.cpp"]]),
    ("static functions of one name", {"a.cpp": HELPER_A, "b.cpp": CLEAN_B, "c.cpp": CLASHING_C},
     [["a.cpp", "b.cpp"], ["c.cpp"]]),
    ("a's name only inside a body", {"a.cpp": NESTED_A, "b.cpp": CLEAN_B}, [["a.cpp", "b.cpp"]]),
]


def batches(tree, sources):
    out = tree / "out"
    manifest = tree / "targets.txt"
    manifest.write_text(f"t\t{out}\t{';'.join(sources)}\n")
    env = dict(os.environ, XDG_CACHE_HOME=str(work / "cache"))
    subprocess.run([sys.executable, str(script), str(manifest), str(tree), str(tree / "batches.cmake"), "16"],
                   check=True, env=env)
    found = {}
    for line in (tree / "batches.cmake").read_text().splitlines():
        name, value = line[len("set("):-1].split(" ", 1)
        found[name] = [v for v in value.strip('"').split(";") if v]
    grouped = [[l.split('"')[1] for l in Path(f).read_text().splitlines() if l.startswith("#include")]
               for f in found["LUMO_UNITY_t"]]
    return sorted(sorted(b) for b in grouped + [[s] for s in found["LUMO_ALONE_t"]])


shutil.rmtree(work, ignore_errors=True)
faults = []
tree = work / "tree"  # one checkout, its files rewritten run by run
for name, files, expected in RUNS:
    shutil.rmtree(tree, ignore_errors=True)
    tree.mkdir(parents=True)
    for file, text in files.items():
        (tree / file).write_text(text)
    got = batches(tree, sorted(files))
    if got != sorted(expected):
        faults.append(f"{name}: {got}, expected {sorted(expected)}")
if not (work / "cache" / "lumo" / "unity-scans.json").is_file():
    faults.append("no findings kept in the cache")
if faults:
    sys.exit("unity batches:\n  " + "\n  ".join(faults))
shutil.rmtree(work)
