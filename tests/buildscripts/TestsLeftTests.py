#!/usr/bin/env python3
"""scripts/tests-left selects, of a build folder's tests, those the sanitizer stage's reports do not
show passed: a test that failed, one CTest skipped, one a shard's GoogleTest report shows skipped (a
sampled run's: a case left out of the sample, a test that checked only a sample of its cases), and
one that ran nowhere; not one that passed, whichever report says so. A small build folder of its own
(its CTest file written by hand) and reports of both kinds.

usage: TestsLeftTests.py <scripts/tests-left> <work folder>
"""

import os
import shutil
import subprocess
import sys

# name, labels, how the sanitizer stage's reports have it, whether the normal build runs it
CASES = [
    ("Suite.Passed", "tests/a", "ctest passed", False),
    ("Suite.Failed", "tests/a", "ctest failed", True),
    ("Suite.SkippedByCTest", "tests/a", "ctest skipped", True),
    ("Bank.PassedInAShard", "tests/bank", "gtest passed", False),
    ("Bank.SampledInAShard", "tests/bank", "gtest skipped", True),
    ("Bank.FailedInAShard", "tests/bank", "gtest failed", True),
    ("Suite.NotRunThere", "tests/a", "absent", True),
    ("Panel.Drawn", "gui", "absent", True),
    ("Panel.DrawnThere", "gui", "ctest passed", False),
]

CTEST_REPORT = {
    "ctest passed": '<testcase name="{name}" classname="{name}" time="1" status="run"/>',
    "ctest failed": '<testcase name="{name}" classname="{name}" time="1" status="fail"><failure message="Failed"/></testcase>',
    "ctest skipped": '<testcase name="{name}" classname="{name}" time="0" status="notrun"><skipped message="Skipped"/></testcase>',
}
GTEST_REPORT = {
    "gtest passed": '<testcase name="{test}" status="run" result="completed" time="1" classname="{suite}"/>',
    "gtest skipped": '<testcase name="{test}" status="run" result="skipped" time="1" classname="{suite}"><skipped message="a sample"/></testcase>',
    "gtest failed": '<testcase name="{test}" status="run" result="completed" time="1" classname="{suite}"><failure message="x"/></testcase>',
}


def main():
    script, work = sys.argv[1], sys.argv[2]
    shutil.rmtree(work, ignore_errors=True)
    build = os.path.join(work, "build")
    os.makedirs(build)
    with open(os.path.join(build, "CTestTestfile.cmake"), "w") as out:
        for name, labels, _, _ in CASES:
            out.write('add_test([=[%s]=] "/bin/true")\n' % name)
            out.write('set_tests_properties([=[%s]=] PROPERTIES LABELS "%s")\n' % (name, labels))
    ctest, gtest = [], []
    for name, _, report, _ in CASES:
        if report in CTEST_REPORT:
            ctest.append(CTEST_REPORT[report].format(name=name))
        elif report in GTEST_REPORT:
            suite, test = name.split(".")
            gtest.append(GTEST_REPORT[report].format(suite=suite, test=test))
    reports = [os.path.join(work, "asan.xml"), os.path.join(work, "gtest-bank-1.xml")]
    with open(reports[0], "w") as out:
        out.write('<?xml version="1.0"?>\n<testsuite name="asan">\n%s\n</testsuite>\n' % "\n".join(ctest))
    with open(reports[1], "w") as out:
        out.write('<?xml version="1.0"?>\n<testsuites><testsuite name="Bank">\n%s\n</testsuite></testsuites>\n' % "\n".join(gtest))
    selection = os.path.join(work, "left")
    answer = subprocess.run([sys.executable, script, build, selection, *reports], capture_output=True, text=True)
    numbers = {}
    for part in ("gui", "other"):
        path = selection + "." + part
        if os.path.exists(path):
            with open(path) as listed:
                numbers[part] = {int(n) for n in listed.read().strip().split(",")[3:]}
    # CTest numbers the tests in the order of the file.
    selected = {CASES[n - 1][0] for found in numbers.values() for n in found}
    wanted = {name for name, _, _, runs in CASES if runs}
    failures = []
    if selected != wanted:
        failures.append("selected %s, wanted %s" % (sorted(selected), sorted(wanted)))
    if answer.stdout.strip() != str(len(wanted)):
        failures.append("printed %r, wanted %d" % (answer.stdout.strip(), len(wanted)))
    gui = {CASES[n - 1][0] for n in numbers.get("gui", set())}
    if gui != {name for name, labels, _, runs in CASES if runs and labels == "gui"}:
        failures.append("the GUI selection holds %s" % sorted(gui))
    for failure in failures:
        print("FAIL: " + failure)
    if answer.returncode != 0:
        print(answer.stderr)
    return 1 if failures or answer.returncode != 0 else 0


if __name__ == "__main__":
    sys.exit(main())
