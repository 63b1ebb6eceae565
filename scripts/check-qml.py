#!/usr/bin/env python3
"""Runs qmllint over every QML module of the build and fails on the warnings that point at real
mistakes.

The modules come from the build's qml_modules.txt (CMake writes it: "module <uri>", then its
"files" and "resources", each a ";" list). Each module is linted with the levels below, against
the build's QML folder and Qt's, and with its resources (so relative paths resolve as at run
time). Every warning left fails the check, printed as "file:line:column: message"; so does a
file that names a C++ type of a module it does not import, which qmllint 6.4 lets through and
the engine refuses, and a script line that JavaScript joins to the one before it.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

# qmllint 6.4's categories, each with the level it runs at. A warning fails the check; info is
# printed by qmllint only and decides nothing; disable runs no check at all.
LEVELS = [
    # Names and types that do not resolve: a name looked up through the context chain (a
    # delegate's modelData, a parent file's id), an unknown type, attached type or import, a
    # property or method a type does not have, a binding of the wrong type.
    ("unqualified", "warning"),
    ("type", "warning"),
    ("property", "warning"),
    ("import", "warning"),
    ("alias", "warning"),
    ("required", "warning"),
    ("signal", "warning"),
    ("inheritance-cycle", "warning"),
    ("with", "warning"),
    ("deprecated", "warning"),
    ("plugin", "warning"),
    # Left off: whether qmlcachegen could compile a binding to C++. The build compiles QML to
    # byte code only (CMakeLists.txt), so those bindings never are.
    ("compiler", "disable"),
    # Left off: checks written for Qt Quick Controls' own styles (no bindings in a control's
    # delegates and the like); the kit's controls are built as ordinary items.
    ("controls-sanity", "disable"),
    # Left off: a hint about reusing a parent's attached object, a cost and no mistake.
    ("multiple-attached-objects", "disable"),
    # Shown, not failing: an id inside a control's contentItem or background makes Qt Quick
    # Controls build it at once instead of when first needed; the kit's popups name their
    # parts on purpose, a cost and no mistake.
    ("deferred-property-id", "info"),
    # Shown, not failing: an import too many or a string over lines costs nothing at run time.
    ("unused-imports", "info"),
    ("multiline-strings", "info"),
]

ID = re.compile(r"\bid\s*:\s*([A-Za-z_][A-Za-z0-9_]*)")


def read_modules(path):
    modules = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            if key == "module":
                modules.append({"uri": value, "files": [], "resources": []})
            elif key in ("files", "resources") and modules:
                modules[-1][key] = [v for v in value.split(";") if v]
    return modules


def file_ids(path, cache={}):
    if path not in cache:
        with open(path, encoding="utf-8") as f:
            cache[path] = set(ID.findall(f.read()))
    return cache[path]


# Warnings qmllint 6.4 gives on code that is right, each by its exact text.
MISREAD = {
    # Qt.size() is typed as QSizeF, which the engine converts to a QSize property (an Image's
    # sourceSize) as it assigns it.
    "Cannot assign binding of type QSizeF to QSize",
    # A QStringList is a list of strings, with an array's length and methods; 6.4 knows no
    # members of it.
    'Property "length" not found on type "QStringList"',
    'Property "join" not found on type "QStringList"',
    # The submenu's entry, read in one of its items: 6.4 types the id of a Menu that adds
    # properties as the bare Menu inside the Menu's delegates.
    'Property "entry" not found on type "QQuickMenu"',
    # Qt.application is the Qt Quick application, which has the font; 6.4 types it as the QML one.
    'Property "font" not found on type "QQmlApplication"',
    # A url value has its string in toString(); 6.4 knows no members of QUrl.
    'Property "toString" not found on type "QUrl"',
    # Qt Quick Controls' calendar types take a QLocale, which 6.4's type information lacks.
    'No type found for property "locale". This may be due to a missing import statement or incomplete qmltypes '
    "files.",
    # Qt.callLater is a method of the Qt object; 6.4's type information lists it as a value.
    'Property "callLater" is a QJSValue property. It may or may not be a method. Use a regular '
    "Q_INVOKABLE instead.",
}


def excused(path, warning):
    """A warning qmllint 6.4 gives on right code (MISREAD), or an id of the file used inside one
    of its components. qmllint 6.4 calls every such use (in a delegate, a Loader's component)
    an unqualified access, yet the engine resolves it: a component sees the ids of the file it
    is written in. Qt 6.5's "pragma ComponentBehavior: Bound" would tell qmllint so, but Qt
    6.4's engine then refuses to make a Loader's component ("Cannot instantiate bound component
    outside its creation context"). Such an id is let through; any other unqualified name
    fails."""
    if warning.get("message") in MISREAD:
        return True
    if warning.get("message") != "Unqualified access":
        return False
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = warning.get("charOffset", -1)
    name = text[start:start + warning.get("length", 0)] if start >= 0 else ""
    return name in file_ids(path)


def cpp_types(imports, uri):
    """The C++ types a module registers ("Name" -> uri), from its type information."""
    found = {}
    for base in imports:
        folder = os.path.join(base, *uri.split("."))
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            if name.endswith(".qmltypes"):
                with open(os.path.join(folder, name), encoding="utf-8") as f:
                    for export in re.findall(r'"' + re.escape(uri) + r'/([A-Z]\w*) \d', f.read()):
                        found[export] = uri
    return found


def unimported(modules, imports):
    """qmllint 6.4 lets a file name a C++ type of its own module without importing it; the engine
    does not (the folder's implicit import brings its QML files only): "X is not a type"."""
    types = {}
    for m in modules:
        types.update(cpp_types(imports, m["uri"]))
    out = []
    for m in modules:
        for path in m["files"]:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            imported = set(re.findall(r"^import\s+([\w.]+)", text, re.M))
            for line_no, line in enumerate(text.split("\n"), 1):
                code = line.split("//")[0]
                for name in re.findall(r"\b(?:property\s+|as\s+|^\s*)([A-Z]\w*)\b", code):
                    uri = types.get(name)
                    if uri and uri not in imported:
                        out.append(f"{path}:{line_no}:1: {name} is a type of {uri}, which the file does not import")
    return out


# A line that starts with "(" or "[" continues the statement above it unless that one ended:
# "a = true" then "(b as T).f()" runs "true(b as T)", a TypeError qmllint 6.4 does not see.
ENDED = re.compile(r"[;{}(\[,:?=+\-*/&|!]\s*$|^\s*(?:(?:if|for|while)\b.*\)|(?:\}\s*)?else)\s*$")


def joined_lines(modules):
    out = []
    for m in modules:
        for path in m["files"]:
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
            before = ""
            for line_no, line in enumerate(lines, 1):
                code = line.split("//")[0].rstrip()
                if not code.strip():
                    continue
                if re.match(r"\s*[(\[]", code) and before and not ENDED.search(before):
                    out.append(f"{path}:{line_no}:1: this line continues the statement of the line above (end it with ';')")
                before = code
    return out


def lint(qmllint, imports, module):
    if not module["files"]:
        return []
    cmd = [qmllint, "--bare", "--json", "-"]
    for path in imports:
        cmd += ["-I", os.path.abspath(path)]
    for qrc in module["resources"]:
        cmd += ["--resource", qrc]
    for category, level in LEVELS:
        cmd += ["--" + category, level]
    cmd += module["files"]
    run = subprocess.run(cmd, capture_output=True, text=True, cwd=os.path.dirname(module["files"][0]))
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError:
        return [f"{module['uri']}: qmllint gave no report (status {run.returncode}): {run.stderr.strip()}"]
    out = []
    for entry in report.get("files", []):
        path = entry["filename"]
        for w in entry.get("warnings", []):
            if w.get("type") not in ("warning", "critical") or excused(path, w):
                continue
            out.append(f"{path}:{w.get('line', 0)}:{w.get('column', 0)}: {w.get('message', '')}")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qmllint", default="qmllint")
    parser.add_argument("-I", dest="imports", action="append", default=[])
    parser.add_argument("modules")
    args = parser.parse_args()
    modules = read_modules(args.modules)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        results = list(pool.map(lambda m: lint(args.qmllint, args.imports, m), modules))
    failures = sorted({line for result in results for line in result} | set(unimported(modules, args.imports))
                      | set(joined_lines(modules)))
    for line in failures:
        print(line)
    files = sum(len(m["files"]) for m in modules)
    print(f"qmllint: {len(failures)} warning(s) in {len(modules)} modules, {files} files")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
