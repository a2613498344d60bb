#!/usr/bin/env python3
"""Checks the include graph of src/ and app/ against the layer table of docs/ARCHITECTURE.md.

Fails (exit 1, one line per fault) on:
  - a quoted include that goes against the table: a file of a folder may include only what its
    row names (a folder, or a single header), and its own folder;
  - a folder of src/ or app/ with sources that no row covers;
  - outside engine/ and app/, an angle include that is not the standard library's (third-party
    headers belong to the backends);
  - a quoted include that names no file of the tree;
  - a folder cycle: folders whose headers include each other round in a circle, each folder of
    src/ and app/ one node (a source file may include what its row allows: it is no part of
    what the folder's users must see).

Usage: check_layering.py REPO_ROOT
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TABLE_ROW = re.compile(r'^\|\s*`([^`]+)`\s*\|(.*)\|\s*$')
# What the compiler itself ships besides the standard library's names.
COMPILER_HEADERS = ("sanitizer/", "experimental/")


def layer_table(root):
    """The rows of the table under "## Layers": folder -> what its files may include."""
    rows = {}
    inside = False
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), encoding="utf-8") as doc:
        for line in doc:
            if line.startswith("## "):
                inside = line.strip() == "## Layers"
                continue
            m = TABLE_ROW.match(line) if inside else None
            if m:
                rows[m.group(1)] = re.findall(r"`([^`]+)`", m.group(2))
    if not rows:
        sys.exit("check_layering: no layer table under '## Layers' in docs/ARCHITECTURE.md")
    return rows


def sources(root):
    for top in ("src", "app"):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(folder, name), root)


def resolve(root, including, name):
    """The repo-relative path a quoted include names: from src/, the root, or its own folder."""
    for base in ("src", "", os.path.dirname(including)):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, path)):
            return path
    return None


def row_of(rows, path):
    """The longest row folder that holds `path`."""
    found = None
    for folder in rows:
        if folder.endswith("/") and path.startswith(folder):
            if found is None or len(folder) > len(found):
                found = folder
    return found


def allowed(targets, path):
    return any(path == t or (t.endswith("/") and path.startswith(t)) for t in targets)


def cycles(edges):
    """Strongly connected groups of more than one folder (Tarjan), each sorted."""
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    index, low, stack, on, found = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found


def check(root):
    rows = layer_table(root)
    faults = []
    edges = {}  # (folder, folder) -> an include that makes the edge, for the message
    for path in sources(root):
        folder = os.path.dirname(path)
        row = row_of(rows, path)
        if row is None:
            faults.append(f"{path}: its folder is in no row of docs/ARCHITECTURE.md's layer table")
            continue
        backend = row in ("src/engine/", "app/")
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{path}:{number}: #include {kind}{name}{'>' if kind == '<' else kind}"
                if kind == "<":
                    standard = "/" not in name and "." not in name
                    if not backend and not standard and not name.startswith(COMPILER_HEADERS):
                        faults.append(f"{where}: a third-party header outside engine/ and app/")
                    continue
                target = resolve(root, path, name)
                if target is None:
                    faults.append(f"{where}: names no file of the tree")
                    continue
                if path.endswith(".h") and os.path.dirname(target) != folder:
                    edges.setdefault((folder, os.path.dirname(target)), where)
                if not target.startswith(row) and not allowed(rows[row], target):
                    faults.append(f"{where}: {row} may include only "
                                  f"{', '.join(rows[row]) or 'itself'} (docs/ARCHITECTURE.md)")
    for group in cycles(edges):
        members = set(group)
        links = [edges[e] for e in sorted(edges) if e[0] in members and e[1] in members]
        faults.append(f"folder cycle between {', '.join(group)}: " + "; ".join(links))
    return faults


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_layering: {len(faults)} fault(s)")
        return 1
    print("check_layering: the includes of src/ and app/ keep to the layers, no folder cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
