#!/usr/bin/env python3
"""Folder include graph of src/: fails when the folders include each other in a cycle.

Every quoted #include of a file under src/ is resolved to the file it names (first beside
the including file, then from src/, then by its bare name anywhere under src/) and counted
as an edge between the two folders. A folder is a directory directly under src/, except
that src/platform/<backend> and the family folders under src/entities count as their parent
(entities) or as their own backend (platform/sdl, ...). Any cycle between folders is
reported with one include that makes each of its edges, and the exit status is 1. So is an
include from the engine layer (src/engine) or from src/core of anything above them.

With --deps FILE (lines "folder: folder folder ...", written by the build), an include of
a folder that the including folder does not name there fails too: the folders' libraries
link only what they name, and this keeps the includes to the same list.

Usage: include_graph.py [SRC_DIR] [--deps FILE] [--dot]
"""
import argparse
import os
import re
import sys

# The folders at the bottom and the only folders they may include.
BOTTOM = {'engine': set(), 'core': set()}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(rel):
    parts = rel.split('/')
    if len(parts) == 1:
        return '.'
    if parts[0] == 'platform' and len(parts) > 2:
        return 'platform/' + parts[1]
    return parts[0]


def scan(src):
    files = []
    for dirpath, _, names in os.walk(src):
        for n in names:
            if n.endswith(('.h', '.hpp', '.cpp', '.cc')):
                files.append(os.path.relpath(os.path.join(dirpath, n), src).replace(os.sep, '/'))
    files.sort()
    by_name = {}
    for f in files:
        by_name.setdefault(os.path.basename(f), []).append(f)
    fileset = set(files)
    edges = {}  # (from_folder, to_folder) -> first (file, line, include)
    for f in files:
        with open(os.path.join(src, f), encoding='utf-8', errors='replace') as fh:
            text = fh.read()
        for m in INCLUDE.finditer(text):
            inc = m.group(1)
            line = text.count('\n', 0, m.start()) + 1
            beside = os.path.normpath(os.path.join(os.path.dirname(f), inc)).replace(os.sep, '/')
            if beside in fileset:
                target = beside
            elif inc in fileset:
                target = inc
            elif len(by_name.get(os.path.basename(inc), [])) == 1:
                target = by_name[os.path.basename(inc)][0]
            else:
                continue  # a system or generated header
            a, b = folder_of(f), folder_of(target)
            if a != b:
                edges.setdefault((a, b), (f, line, inc))
    return edges


def cycles(edges):
    """Strongly connected components with more than one folder (Tarjan)."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, set()).add(b)
        graph.setdefault(b, set())
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def read_deps(path):
    deps = {}
    with open(path, encoding='utf-8') as fh:
        for line in fh:
            if ':' in line:
                folder, rest = line.split(':', 1)
                deps[folder.strip()] = set(rest.split())
    return deps


def main(argv):
    parser = argparse.ArgumentParser(description='Folder include graph of src/.')
    parser.add_argument('src', nargs='?',
                        default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'))
    parser.add_argument('--deps', help='the folders each folder may include')
    parser.add_argument('--dot', action='store_true', help='print the graph for Graphviz')
    args = parser.parse_args(argv[1:])
    src = args.src
    edges = scan(src)
    if args.dot:
        print('digraph includes {')
        for a, b in sorted(edges):
            print(f'  "{a}" -> "{b}";')
        print('}')
        return 0
    bad = cycles(edges)
    status = 1 if bad else 0
    for (a, b), (f, line, inc) in sorted(edges.items()):
        if a in BOTTOM and b not in BOTTOM[a]:
            print(f'src/{f}:{line}: {a} may not include {b} (#include "{inc}")', file=sys.stderr)
            status = 1
    if args.deps:
        deps = read_deps(args.deps)
        for (a, b), (f, line, inc) in sorted(edges.items()):
            if a in deps and b not in deps[a]:
                print(f'src/{f}:{line}: {a} includes {b}, which its library does not link '
                      f'(#include "{inc}")', file=sys.stderr)
                status = 1
    for comp in bad:
        print('include cycle between folders: ' + ' '.join(comp), file=sys.stderr)
        members = set(comp)
        for (a, b), (f, line, inc) in sorted(edges.items()):
            if a in members and b in members:
                print(f'  src/{f}:{line}: {a} -> {b} (#include "{inc}")', file=sys.stderr)
    if status:
        return status
    print(f'include graph: {len(edges)} edges between folders, no cycle')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
