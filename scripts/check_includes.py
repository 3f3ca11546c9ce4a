#!/usr/bin/env python3
"""Checks the program's includes against its libraries and for circles.

Every folder of the program is one library, made by zg_module in CMakeLists.txt, and
links the libraries named in that call (and in target_link_libraries calls on it). A
file may include the headers of its own library and of the libraries its library links
directly; a subfolder that is not a library of its own (a platform's win/ folder)
belongs to the library of the folder above it. Besides that:
  - the libraries' links form no circle,
  - no two files include (and so call) each other in a circle: a header and the .cpp
    files that include it first (its implementation) count as one unit, and the units'
    includes must form no circle,
  - every .cpp and .h file of the program belongs to a library,
  - a library links only libraries whose headers one of its files includes.
An include is found as the compiler finds it: one in quotes in the including file's own
folder first, then in the include folders of the libraries (those that CMakeLists.txt
gives them, the top of the tree); one in angle brackets in the include folders only;
with "." and ".." taken away, so "../ui/Screen.h" and <app/App.h> count as what they
reach. An include that reaches no file of the tree is the system's (<vector>, <erfa.h>)
and is not checked. Each fault is named with the file, the line and the include that
make it; the exit status is 1 when there is one, else 0.

  python3 scripts/check_includes.py [ROOT]      (ROOT: the repository, by default the
                                                 folder above this script's)
"""

import os
import posixpath
import re
import sys

# Folders that hold no part of the program: the tests, benchmarks and fuzz targets link
# what they try as they like, and build/ holds third-party sources.
OUTSIDE = {"build", "tests", "bench", "fuzz", "node_modules", "docs", "dist", "scripts", "cmake", "share",
           "examples"}

# An include without macros: "name" or <name>.
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def cmake_calls(text, command):
    """The argument lists of every call of command in a CMake text, comments removed."""
    text = re.sub(r"#[^\n]*", "", text)
    for match in re.finditer(r"\b" + re.escape(command) + r"\s*\(([^)]*)\)", text):
        yield match.group(1).split()


def read_libraries(root):
    """The libraries: name -> (folder or None, set of zg_ libraries it links), and the
    program's own files of each executable: name -> files."""
    texts = []
    for name in ["CMakeLists.txt"] + sorted(
            os.path.join("cmake", f) for f in os.listdir(os.path.join(root, "cmake")) if f.endswith(".cmake")):
        with open(os.path.join(root, name), encoding="utf-8") as f:
            texts.append(f.read())
    libraries = {}
    executables = {}
    for text in texts:
        for args in cmake_calls(text, "zg_module"):
            if len(args) < 2:
                continue
            libraries[args[0]] = (args[1].rstrip("/"), {a for a in args[2:] if a.startswith("zg_")})
        for args in cmake_calls(text, "add_library"):
            if args and args[0].startswith("zg_") and args[0] not in libraries:
                libraries[args[0]] = (None, set())
        for args in cmake_calls(text, "add_executable"):
            files = [a for a in args[1:] if a.endswith(".cpp")]
            if args and files and all("/" not in f for f in files):
                # One name may be built from other files on another system.
                executables[args[0]] = sorted(set(executables.get(args[0], [])) | set(files))
                libraries.setdefault(args[0], (None, set()))
    for text in texts:
        for args in cmake_calls(text, "target_link_libraries"):
            if args and args[0] in libraries:
                libraries[args[0]][1].update(a for a in args[1:] if a.startswith("zg_"))
    return libraries, executables


def program_files(root):
    """Every .cpp and .h file of the program, as paths from the root."""
    found = []
    for folder, subfolders, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            subfolders[:] = [s for s in subfolders if s not in OUTSIDE and not s.startswith(".")]
        else:
            subfolders[:] = [s for s in subfolders if not s.startswith(".")]
        for f in files:
            if f.endswith((".cpp", ".h")):
                found.append(os.path.normpath(os.path.join(rel, f)).replace(os.sep, "/"))
    return sorted(found)


def library_of(path, libraries, executables):
    """The library a file belongs to: the one whose folder is the longest beginning of
    its path, or the executable that lists it; None for neither."""
    for name, files in executables.items():
        if path in files:
            return name
    best, best_len = None, -1
    for name, (folder, _) in libraries.items():
        if folder and path.startswith(folder + "/") and len(folder) > best_len:
            best, best_len = name, len(folder)
    return best


def include_folders(root):
    """The include folders that the libraries get (target_include_directories on the
    source folder or a folder under it), as paths from the root ("" for the root)."""
    folders = []
    for name in ["CMakeLists.txt"] + sorted(
            os.path.join("cmake", f) for f in os.listdir(os.path.join(root, "cmake")) if f.endswith(".cmake")):
        with open(os.path.join(root, name), encoding="utf-8") as f:
            text = f.read()
        for args in cmake_calls(text, "target_include_directories"):
            for arg in args:
                match = re.fullmatch(r"\$\{(?:CMAKE_CURRENT_SOURCE_DIR|PROJECT_SOURCE_DIR)\}(/.*)?", arg)
                if match:
                    folder = posixpath.normpath((match.group(1) or "/").lstrip("/") or ".")
                    folder = "" if folder == "." else folder
                    if folder not in folders:
                        folders.append(folder)
    return folders or [""]


def resolve(root, path, name, quoted, folders):
    """The file of the tree that an include of name in path reaches, as a path from the
    root, or None (a header of the system)."""
    name = name.replace("\\", "/")
    if name.startswith("/"):
        return None
    places = ([posixpath.dirname(path)] if quoted else []) + folders
    for place in places:
        candidate = posixpath.normpath(posixpath.join(place, name))
        if candidate == ".." or candidate.startswith("../"):
            continue  # outside the tree
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def includes_of(root, path, folders):
    """The program's own includes of a file: (line number, included path, spelling)."""
    found = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted = match.group(1) is not None
            name = match.group(1) if quoted else match.group(2)
            header = resolve(root, path, name, quoted, folders)
            if header:
                found.append((number, header, f'"{name}"' if quoted else f"<{name}>"))
    return found


def written(header, spelling):
    """The included file, with its spelling when that is not "header"."""
    return header if spelling == f'"{header}"' else f"{header} (written {spelling})"


def link_circle(libraries):
    """A circle of links as a list of libraries (first = last), or None."""
    state = {}
    stack = []

    def visit(name):
        state[name] = 1
        stack.append(name)
        for dep in sorted(libraries.get(name, (None, set()))[1]):
            if state.get(dep) == 1:
                return stack[stack.index(dep):] + [dep]
            if dep not in state:
                found = visit(dep)
                if found:
                    return found
        stack.pop()
        state[name] = 2
        return None

    for name in sorted(libraries):
        if name not in state:
            found = visit(name)
            if found:
                return found
    return None


def unit_circles(units, edges):
    """The circles among units: for each strongly connected part of more than one unit,
    one circle through it as a list of edges (from, to, file, line)."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = [0]
    sys.setrecursionlimit(max(1000, 4 * len(units) + 100))

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = set()
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.add(w)
                if w == v:
                    break
            if len(part) > 1:
                parts.append(part)

    for v in sorted(units):
        if v not in index:
            strong(v)
    circles = []
    for part in parts:
        start = min(part)
        # The shortest way from start back to itself inside the part.
        came = {start: None}
        queue = [start]
        end = None
        while queue and end is None:
            v = queue.pop(0)
            for w in sorted(edges.get(v, {})):
                if w not in part:
                    continue
                if w == start:
                    end = v
                    break
                if w not in came:
                    came[w] = v
                    queue.append(w)
        path = [end]
        while came[path[-1]] is not None:
            path.append(came[path[-1]])
        path.reverse()
        path.append(start)
        circles.append([(a, b) + edges[a][b] for a, b in zip(path, path[1:])])
    return circles


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    libraries, executables = read_libraries(root)
    faults = []

    circle = link_circle(libraries)
    if circle:
        faults.append("the libraries link each other in a circle: " + " -> ".join(circle))

    files = program_files(root)
    owner = {}
    for path in files:
        owner[path] = library_of(path, libraries, executables)
        if owner[path] is None:
            faults.append(f"{path}: belongs to no library (no zg_module folder holds it)")

    folders = include_folders(root)
    includes = {path: includes_of(root, path, folders) for path in files}
    for path in files:
        lib = owner[path]
        if lib is None:
            continue
        # Every executable that lists the file must link what it includes.
        for user in [name for name, sources in executables.items() if path in sources] or [lib]:
            links = libraries[user][1]
            for number, header, spelling in includes[path]:
                other = owner.get(header)
                if other is None or other == lib or other in links:
                    continue
                faults.append(f"{path}:{number}: includes {written(header, spelling)} of {other}, which {user} does not link "
                              f"(it links {', '.join(sorted(links)) or 'nothing'})")

    # A link that no include uses says a dependency that is not there.
    used = {}
    for path in files:
        for _, header, _ in includes[path]:
            if owner.get(header) and owner[path] and owner[header] != owner[path]:
                used.setdefault(owner[path], set()).add(owner[header])
    # An executable uses what its own files include (two may share a file).
    for name, sources in executables.items():
        used[name] = {owner[h] for f in sources if f in includes for _, h, _ in includes[f] if owner.get(h)}
    for lib, (folder, links) in sorted(libraries.items()):
        if folder is None and lib not in executables:
            continue  # a library of libraries, for the tests
        for dep in sorted(links - used.get(lib, set())):
            faults.append(f"{lib} links {dep}, but none of its files includes a header of {dep}")

    # The units: a header, and a .cpp file with the header it includes first when that
    # header is of its own library (its implementation); any other .cpp file alone.
    unit = {}
    for path in files:
        unit[path] = path
        if path.endswith(".cpp") and includes[path]:
            first = includes[path][0][1]
            if owner.get(first) == owner[path] and first.endswith(".h"):
                unit[path] = first
    edges = {}
    for path in files:
        for number, header, spelling in includes[path]:
            if header in unit and unit[header] != unit[path]:
                edges.setdefault(unit[path], {}).setdefault(unit[header], (path, number, spelling))
    for circle in unit_circles(set(unit.values()), edges):
        steps = "; ".join(f"{path}:{number} includes {written(to, spelling)}"
                          for _, to, path, number, spelling in circle)
        faults.append(f"a circle of includes: {steps}")

    for fault in faults:
        print(f"includes: {fault}", file=sys.stderr)
    if faults:
        print(f"includes: {len(faults)} fault(s) in the includes of {len(files)} files", file=sys.stderr)
        return 1
    print(f"includes: the {len(files)} files of {len(libraries)} libraries include only what their libraries "
          "link, in no circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
