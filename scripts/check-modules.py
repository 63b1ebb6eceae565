#!/usr/bin/env python3
"""Compares the module diagram of docs/ARCHITECTURE.md with the modules' CMake dependencies.

The diagram is the fenced block after the line "<!-- module diagram -->": one line per module,
"folder -> folder folder ..." (folders under src/, "->" or "→"), listing the links a reader needs.
A link CMake declares that the diagram's links do not reach, or a module either side lacks, fails
the check; so does a diagram link CMake does not lead to. With --print, writes the diagram CMake's
links call for (the fewest direct links with the same reach).
"""
import re
import sys


def read_cmake(path):
    deps = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            name, _, rest = line.partition(":")
            deps[name.strip()] = set(rest.split())
    return deps


def read_diagram(path):
    deps = {}
    inside = False
    seen_marker = False
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not seen_marker:
                seen_marker = line.strip() == "<!-- module diagram -->"
                continue
            if line.startswith("```"):
                if inside:
                    return deps
                inside = True
                continue
            if not inside or not line.strip():
                continue
            left, _, right = re.sub("→", "->", line).partition("->")
            deps.setdefault(left.strip(), set()).update(right.split())
    if not seen_marker:
        sys.exit(f"{path}: no '<!-- module diagram -->' block")
    return deps


def closure(deps):
    reach = {}

    def visit(m, stack):
        if m in reach:
            return reach[m]
        if m in stack:
            sys.exit("dependency cycle through " + " -> ".join(stack + [m]))
        out = set()
        for d in deps.get(m, ()):
            out.add(d)
            out |= visit(d, stack + [m])
        reach[m] = out
        return out

    for m in list(deps):
        visit(m, [])
    return reach


def reduction(deps):
    reach = closure(deps)
    out = {}
    for m, ds in deps.items():
        keep = set(ds)
        for d in ds:
            keep -= reach.get(d, set())
        out[m] = keep
    return out


def main():
    args = [a for a in sys.argv[1:] if a != "--print"]
    if len(args) != 2:
        sys.exit("usage: check-modules.py [--print] ARCHITECTURE.md module_deps.txt")
    doc, cmake_file = args
    cmake = read_cmake(cmake_file)
    if "--print" in sys.argv:
        for m, ds in sorted(reduction(cmake).items()):
            print(f"{m} -> {' '.join(sorted(ds))}" if ds else m)
        return 0
    diagram = read_diagram(doc)
    problems = []
    for m in sorted(set(cmake) - set(diagram)):
        problems.append(f"module {m} is missing from the diagram")
    for m in sorted(set(diagram) - set(cmake)):
        problems.append(f"the diagram names {m}, which is no module")
    want, have = closure(cmake), closure(diagram)
    for m in sorted(set(cmake) & set(diagram)):
        for d in sorted(want[m] - have.get(m, set())):
            problems.append(f"{m} uses {d}, which the diagram does not show")
        for d in sorted(have.get(m, set()) - want[m]):
            problems.append(f"the diagram leads {m} to {d}, which CMake does not")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} difference(s); scripts/check-modules.py --print {doc} {cmake_file} prints the diagram CMake calls for")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
