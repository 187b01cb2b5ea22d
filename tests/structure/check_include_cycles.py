#!/usr/bin/env python3
"""check_include_cycles.py SOURCE_DIR PAIRS_FILE FOLDER...

Fails when the files of a folder include one another in a circle: a.cpp or a.h including b.h
while b.cpp or b.h includes a.h, directly or through others of the folder. A file and its header
count as one part, named by their stem; includes are spelled from the repository root. The pairs
of PAIRS_FILE ("FOLDER PART PART reason" lines) may include each other; each must still do so and
carry its reason."""
import os
import re
import sys


def parts_of(folder_path, folder):
    include = re.compile(r'^\s*#\s*include\s+"' + re.escape(folder) + r'/([A-Za-z0-9_]+)\.h"', re.M)
    graph = {}
    for name in sorted(os.listdir(folder_path)):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp"):
            continue
        with open(os.path.join(folder_path, name), encoding="utf-8") as source:
            for used in include.findall(source.read()):
                if used != stem:
                    graph.setdefault(stem, set()).add(used)
    return graph


def cycle_in(graph):
    state = {}
    path = []

    def visit(part):
        state[part] = "open"
        path.append(part)
        for used in sorted(graph.get(part, ())):
            if state.get(used) == "open":
                return path[path.index(used):] + [used]
            if used not in state:
                found = visit(used)
                if found:
                    return found
        path.pop()
        state[part] = "done"
        return None

    for part in sorted(graph):
        if part not in state:
            found = visit(part)
            if found:
                return found
    return None


def read_pairs(pairs_path):
    pairs = {}
    problems = []
    with open(pairs_path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split(None, 3)
            if len(fields) < 4:
                problems.append(f"{pairs_path}:{number}: a pair needs its folder, two parts and a reason")
                continue
            pairs.setdefault(fields[0], []).append((fields[1], fields[2]))
    return pairs, problems


def main():
    source_dir, pairs_path, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    pairs, problems = read_pairs(pairs_path)
    for problem in problems:
        print(problem)
    failed = bool(problems)
    for folder in sorted(set(pairs) - set(folders)):
        print(f"{pairs_path}: {folder} is not among the folders checked")
        failed = True
    for folder in folders:
        folder_path = os.path.join(source_dir, folder)
        if not os.path.isdir(folder_path):
            print(f"{folder}: no such folder")
            failed = True
            continue
        graph = parts_of(folder_path, folder)
        if not graph:
            print(f"{folder}: no includes within the folder; is it the right one?")
            failed = True
            continue
        for a, b in pairs.get(folder, []):
            if b not in graph.get(a, ()) or a not in graph.get(b, ()):
                print(f"{folder}: {a} and {b} no longer include each other; remove them from {pairs_path}")
                failed = True
                continue
            graph[a].discard(b)
            graph[b].discard(a)
        cycle = cycle_in(graph)
        if cycle:
            print(f"{folder}: includes run in a circle: {' -> '.join(cycle)}")
            failed = True
        else:
            print(f"{folder}: includes run one way ({len(graph)} parts)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
