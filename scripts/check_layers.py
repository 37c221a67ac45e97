#!/usr/bin/env python3
"""The house rules of the source tree, checked: which folder may include which, and what may be
included where. Says each include that breaks a rule, and which rule; exits 1 when there is one.

    scripts/check_layers.py [ROOT]      (ROOT: the source tree, by default the one holding this script)

The rules:
  layers   no folder includes a folder above it in the layer order
           app -> variants -> view, display, meshio -> mesh -> sandbox, frontends -> machine -> system;
           within meshio/: meshio (load_mesh.h, the door) -> meshio/import -> meshio/ascii;
           within frontends/: frontends/sdl, frontends/script, frontends/web side by side (none
           includes another)
  door     app/ includes nothing of meshio/ but meshio/load_mesh.h
  cycles   no two folders include each other, directly or through others, and no two files either
           (a header and its .cpp counting as one)
  sdl      only frontends/sdl/ includes SDL or uses its names, and no folder but frontends/ names it
  headers  outside the lowest rooms (machine/, system/, sandbox/, frontends/), only the standard C++
           headers are included (no system or OS headers), and third-party libraries only where they
           belong: assimp and meshoptimizer in meshio/import/
  extern   no extern declaration inside a .cpp file: what is shared is declared in a header
  platform __EMSCRIPTEN__ is tested only in frontends/web/ and at most one other file: the code of
           one platform goes in files the build chooses (*_web.cpp for the browser, *_posix.cpp
           for the rest), not in #ifdef blocks
  size     no top-level folder holds more than a quarter of the product's lines
"""
import os
import re
import sys

# The layers, from the top; a folder belongs to the layer of its first path component.
LAYERS = [["app"], ["variants"], ["view", "display", "meshio"], ["mesh"], ["sandbox", "frontends"], ["machine"],
          ["system"]]
LAYER_TEXT = "app -> variants -> view, display, meshio -> mesh -> sandbox, frontends -> machine -> system"
# The rooms that may include the operating system's headers.
LOWEST = {"machine", "system", "sandbox", "frontends"}
# The one header of meshio/ that app/ includes.
DOOR = "meshio/load_mesh.h"
# The order inside a layer's folder: the tiers from the top; folders of one tier stand side by side.
INNER = {
    "meshio": ([["meshio"], ["meshio/import"], ["meshio/ascii"]], "meshio -> meshio/import -> meshio/ascii"),
    "frontends": ([["frontends/sdl", "frontends/script", "frontends/web"]],
                  "frontends/sdl, frontends/script, frontends/web (side by side)"),
}
# Third-party headers (angle-bracket includes that are not standard C++) and the folders they belong to.
THIRD_PARTY = [(re.compile(r"^(assimp/|meshoptimizer\.h$)"), "meshio/import")]
ENGINE = [name for layer in LAYERS for name in layer]
SKIP_DIRS = {".git", "out"}

# The browser build's mark, and the folder that may test it freely (the page's own code).
PLATFORM_MARK = re.compile(r"\b__EMSCRIPTEN__\b")
PLATFORM_HOME = "frontends/web"
# Code not of this project, which keeps its own ways.
FOREIGN = {"third_party"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SDL_NAME = re.compile(r"\bSDL")
SDL_USE = re.compile(r'[<"]SDL|\bSDL_')


def source_files(root, top):
    for folder, dirs, files in os.walk(os.path.join(root, top)):
        dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("build"))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def rank(folder):
    """(layer, tier, tier members) of a folder of the engine, or None for any other folder."""
    parts = folder.split("/")
    for layer, names in enumerate(LAYERS):
        if parts[0] in names:
            inner = INNER.get(parts[0])
            if inner is None:
                return layer, 0, None
            # The longest member that holds the folder (meshio/ascii/x is in meshio/ascii, not meshio).
            held = [(len(member), tier, member) for tier, members in enumerate(inner[0]) for member in members
                    if folder == member or folder.startswith(member + "/")]
            if held:
                _, tier, member = max(held)
                return layer, tier, member
            return layer, 0, None
    return None


def layer_problem(source, target):
    """Why the folder source may not include the folder target, or None."""
    a, b = rank(source), rank(target)
    if a is None or b is None or source == target:
        return None
    if b[0] < a[0]:
        return "layers: %s is below %s in the layer order %s" % (source, target, LAYER_TEXT)
    if a[0] == b[0] and a[2] is not None and b[2] is not None and a[2] != b[2]:
        order = INNER[source.split("/")[0]][1]
        if b[1] < a[1]:
            return "layers: %s is below %s in the order %s" % (source, target, order)
        if b[1] == a[1]:
            return "layers: %s and %s stand side by side (%s) and include neither the other" % (
                source, target, order)
    return None


def code_lines(path):
    """The lines of a file with its comments and string literals blanked (line numbers kept)."""
    text = open(path, encoding="utf-8", errors="replace").read()
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append('"' + " " * (min(j, n) - i - 1) + ('"' if j < n and text[j] == '"' else ""))
            i = j + 1 if j < n and text[j] == '"' else j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append("'" + " " * (min(j, n) - i - 1) + ("'" if j < n and text[j] == "'" else ""))
            i = j + 1 if j < n and text[j] == "'" else j
        else:
            out.append(c)
            i += 1
    return "".join(out).split("\n")


def extern_declarations(lines):
    """Line numbers (1-based) where an extern declaration starts: `extern` up to a `;` with no body
    (`extern "C"` functions defined in place are definitions, not declarations)."""
    found = []
    for number, line in enumerate(lines, 1):
        if not re.match(r"^\s*extern\b", line):
            continue
        statement = "\n".join(lines[number - 1:number + 20])
        end = min([p for p in (statement.find(";"), statement.find("{")) if p >= 0] or [len(statement)])
        if end < len(statement) and statement[end] == ";":
            found.append(number)
    return found


def check(root):
    problems = []
    edges = {}  # (from folder, to folder) -> the first include that makes it, "file:line"
    file_edges = {}  # the same between files, a header and its .cpp being one node (the path without extension)
    product_lines = {}  # top-level folder -> lines of its .h and .cpp files

    for top in ENGINE:
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for path in source_files(root, top):
            name = os.path.basename(path)
            if not (name.endswith((".h", ".cpp", ".in")) or name == "CMakeLists.txt"):
                continue
            folder = os.path.dirname(path)
            full = os.path.join(root, path)
            raw = open(full, encoding="utf-8", errors="replace").read().split("\n")
            in_sdl = folder == "frontends/sdl" or folder.startswith("frontends/sdl/")
            if name.endswith((".h", ".cpp")):
                product_lines[top] = product_lines.get(top, 0) + len(raw)
            for number, line in enumerate(raw, 1):
                where = "%s:%d" % (path, number)
                if not in_sdl:
                    if top != "frontends" and SDL_NAME.search(line):
                        problems.append("%s: names SDL: sdl: only frontends/ names SDL, and only frontends/sdl/ "
                                        "uses it" % where)
                    elif top == "frontends" and SDL_USE.search(line):
                        problems.append("%s: uses SDL: sdl: only frontends/sdl/ includes SDL or uses its names" % where)
                m = INCLUDE.match(line)
                if not m or name == "CMakeLists.txt":
                    continue
                kind, target = m.group(1), m.group(2)
                if kind == "<":
                    if target.startswith("SDL"):
                        continue  # said above
                    if top in LOWEST:
                        continue
                    homes = [home for pattern, home in THIRD_PARTY if pattern.search(target)]
                    if homes:
                        if not any(folder == h or folder.startswith(h + "/") for h in homes):
                            problems.append("%s: includes <%s>: headers: %s belongs to %s/ only" % (
                                where, target, target.split("/")[0], " and ".join(homes)))
                    elif "." in target or "/" in target:
                        problems.append("%s: includes <%s>: headers: outside the lowest rooms only the standard C++ "
                                        "headers are included (the system's go through machine/, system/, sandbox/ "
                                        "and frontends/)" % (where, target))
                    continue
                if "/" not in target:
                    continue  # a generated header of the build (velaro_version.h)
                to = os.path.dirname(target)
                if top == "app" and target.startswith("meshio/") and target != DOOR:
                    problems.append("%s: includes \"%s\": door: app/ includes nothing of meshio/ but %s" % (
                        where, target, DOOR))
                node, to_node = os.path.splitext(path)[0], os.path.splitext(target)[0]
                if node != to_node:
                    file_edges.setdefault((node, to_node), where)
                why = layer_problem(folder, to)
                if why:
                    problems.append("%s: includes \"%s\": %s" % (where, target, why))
                if to != folder and rank(to) is not None:
                    edges.setdefault((folder, to), where)

    # extern declarations in any .cpp of the tree (the tests, benchmarks, fuzz targets and tools too),
    # and where the browser build's mark is tested (the tree's own code only).
    marked = []  # (file, first line) outside frontends/web/ that test the mark
    for top in sorted(os.listdir(root)):
        if top in SKIP_DIRS or top.startswith("build") or not os.path.isdir(os.path.join(root, top)):
            continue
        for path in source_files(root, top):
            if not path.endswith((".cpp", ".h", ".c", ".in")):
                continue
            lines = code_lines(os.path.join(root, path))
            if path.endswith(".cpp"):
                for number in extern_declarations(lines):
                    problems.append("%s:%d: extern declaration: extern: declare it in a header, not in a "
                                    ".cpp file" % (path, number))
            if top in FOREIGN or path.startswith(PLATFORM_HOME + "/"):
                continue
            first = next((number for number, line in enumerate(lines, 1) if PLATFORM_MARK.search(line)), None)
            if first is not None:
                marked.append((path, first))
    if len(marked) > 1:
        names = ", ".join(path for path, _ in marked)
        for path, number in marked:
            problems.append("%s:%d: tests __EMSCRIPTEN__: platform: only %s/ and one other file test it (%d do: %s); "
                            "put each platform's code in files the build chooses, *_web.cpp beside *_posix.cpp" % (
                                path, number, PLATFORM_HOME, len(marked), names))

    problems.extend(cycle_problems(edges, "folders"))
    problems.extend(cycle_problems(file_edges, "files"))
    total = sum(product_lines.values())
    for top, lines in sorted(product_lines.items()):
        if total and lines * 4 > total:
            problems.append("%s/: size: holds %d of the product's %d lines, more than a quarter" % (top, lines, total))
    return problems


def cycle_problems(edges, what):
    """One line for each cycle between folders, naming the include behind each step."""
    graph = {}
    for a, b in edges:
        graph.setdefault(a, []).append(b)
        graph.setdefault(b, [])
    # Tarjan's strongly connected components.
    index, low, stack, on, comps = {}, {}, [], set(), []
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
                comps.append(sorted(comp))

    for v in sorted(graph):
        if v not in index:
            visit(v)
    problems = []
    for comp in comps:
        members = set(comp)
        # A shortest way round from the component's first folder back to it.
        start = comp[0]
        paths = {start: [start]}
        queue = [start]
        cycle = None
        while queue and cycle is None:
            v = queue.pop(0)
            for w in sorted(graph[v]):
                if w not in members:
                    continue
                if w == start:
                    cycle = paths[v] + [start]
                    break
                if w not in paths:
                    paths[w] = paths[v] + [w]
                    queue.append(w)
        steps = ["%s -> %s (%s)" % (a, b, edges[(a, b)]) for a, b in zip(cycle, cycle[1:])]
        problems.append("cycles: the %s %s include each other: %s" % (what, ", ".join(comp), "; ".join(steps)))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.abspath(root)
    problems = check(root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print("check_layers: %d problem%s with the house rules (above)" % (
            len(problems), "" if len(problems) == 1 else "s"), file=sys.stderr)
        return 1
    print("check_layers: the includes keep the layers; app/ through the door; no cycle; SDL only in frontends/sdl/; no extern in a .cpp; __EMSCRIPTEN__ in one file at most outside frontends/web/; no room past a quarter")
    return 0


if __name__ == "__main__":
    sys.exit(main())
