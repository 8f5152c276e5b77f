#!/usr/bin/env python3
"""Checks that every file in src/ includes only its own layer or lower ones, and that the
includes form no cycle (a file and its own header count as one unit).

Layers, lowest first: platform < model < analysis, page < editor < results < commands < qt <
gui < app. qt/ holds the Qt adapters, gui/ the windows.
analysis and page stand side by side: each may use the layers below, neither the other.
Prints each offence and exits 1 if there is any.
Usage: scripts/check_layers.py [SRC_DIR]   (default: the src/ beside this script)"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
SRC = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "src")

RANK = {
    "platform": 0,
    "model": 1,
    "analysis": 2,
    "page": 2,
    "editor": 3,
    "results": 4,
    "commands": 5,
    "qt": 6,
    "gui": 7,
    "app": 8,
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(rel):
    """The layer of a path relative to src/, or None for a folder outside the layer order."""
    folder = rel.split("/")[0]
    return folder if folder in RANK else None


def unit_of(rel):
    """A file and its own header are one node of the include graph."""
    return os.path.splitext(rel)[0]


def main():
    offences = []
    graph = {}
    for dirpath, _, files in os.walk(SRC):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, SRC).replace(os.sep, "/")
            layer = layer_of(rel)
            if layer is None:
                offences.append(f"{rel}: folder outside the layer order")
                continue
            unit = unit_of(rel)
            graph.setdefault(unit, set())
            with open(path, encoding="utf-8") as f:
                for lineno, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.isfile(os.path.join(SRC, target)):
                        # Includes relative to the including file's folder.
                        local = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                        if os.path.isfile(os.path.join(SRC, local)):
                            target = local.replace(os.sep, "/")
                        else:
                            continue  # not ours (generated or a system header in quotes)
                    tlayer = layer_of(target)
                    if tlayer is None:
                        offences.append(f"{rel}:{lineno}: includes {target} outside the layers")
                        continue
                    if tlayer != layer and RANK[tlayer] >= RANK[layer]:
                        offences.append(
                            f"{rel}:{lineno}: layer {layer} includes {target} of layer {tlayer}")
                    tunit = unit_of(target)
                    if tunit != unit:
                        graph[unit].add(tunit)

    # Cycles: depth-first search, reporting each cycle once by its smallest rotation.
    seen_cycles = set()
    state = {}
    stack = []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):]
                i = cycle.index(min(cycle))
                key = tuple(cycle[i:] + cycle[:i])
                if key not in seen_cycles:
                    seen_cycles.add(key)
                    offences.append("include cycle: " + " -> ".join(key + (key[0],)))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            visit(node)

    for o in offences:
        print(o)
    if offences:
        print(f"{len(offences)} layer offence(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
