#!/usr/bin/env python3
"""The parameter generator (vodizivudo/src/Params/tools/generate_lumo_params.py) refuses an input
that names one thing twice, and writes nothing then: a copied engine row (it would rewrite the
released parameter of that name: its range, short name and default), a second reading of a
setting's steps, a name listed twice in one list of the released order. The engine's own dump,
unchanged, is made into the shipped XML. Each case in a scratch folder of its own.

usage: GeneratorInputsTests.py <generator> <engine dump> <order file> <shipped XML> <work folder>
"""

import os
import shutil
import subprocess
import sys


def lines_of(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def row_of(lines, name, kind=None):
    for line in lines:
        fields = line.split("\t")
        if (kind == "reading" and fields[:2] == ["reading", name]) or (kind is None and len(fields) > 3 and fields[3] == name):
            return line
    raise SystemExit(f"the dump has no row of {name}")


def main():
    generator, dump, order, shipped, work = sys.argv[1:6]
    shutil.rmtree(work, ignore_errors=True)
    rows = lines_of(dump)
    released = lines_of(order)
    swing = row_of(rows, "LFO1_Swing")
    copied = "\t".join([str(max(int(line.split("\t")[0]) for line in rows if line[:1].isdigit()) + 1)]
                       + swing.split("\t")[1:5] + ["0", "0", "1", "1", "0", "100", "1", "0", "0"])
    reading = row_of(rows, "Portamento", "reading")
    cases = [
        # what, dump lines, order lines, the name the refusal must give (None: it passes)
        ("the engine's dump", rows, released, None),
        ("a copied engine row", rows + [copied], released, "LFO1_Swing"),
        ("a second reading", rows + [reading], released, "Portamento"),
        ("a name twice in the released order", rows, released + [released[-2]], released[-2]),
    ]
    failures = []
    for label, dump_lines, order_lines, refused in cases:
        folder = os.path.join(work, label.replace(" ", "-"))
        os.makedirs(folder)
        for name, lines in (("engine_params.tsv", dump_lines), ("param_order.txt", order_lines)):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in lines))
        xml = os.path.join(folder, "Lumo V.xml")
        result = subprocess.run([sys.executable, generator, os.path.join(folder, "engine_params.tsv"), xml, "--order",
                                 os.path.join(folder, "param_order.txt")], capture_output=True, text=True, timeout=300)
        said = (result.stdout + result.stderr).strip()
        if refused is None:
            with open(shipped, encoding="utf-8") as a, open(xml, encoding="utf-8") as b:
                if result.returncode != 0 or a.read() != b.read():
                    failures.append(f"{label}: not made into the shipped XML: exit {result.returncode}: {said[-300:]}")
        elif result.returncode == 0 or refused not in said or os.path.exists(xml):
            failures.append(f"{label}: not refused naming {refused} before writing: exit {result.returncode}, "
                            f"{'an XML written' if os.path.exists(xml) else 'no XML'}: {said[-300:]}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
