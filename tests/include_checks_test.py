#!/usr/bin/env python3
"""The layering checks catch what they claim: on a copy of the source tree,
each violation planted alone must fail its check, and the copy as it is must
pass every check.

usage: include_checks_test.py ROOT LIBRARY..."""
import os
import shutil
import subprocess
import sys
import tempfile

FOLDERS = ["app", "console", "controls", "core", "editors", "effects", "output", "setup", "show", "surfaces", "view3d"]


def check(root, rule, libraries):
    checker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "check_includes.py")
    return subprocess.run([sys.executable, checker, root, rule] + (libraries if rule == "qt-free" else []),
                          capture_output=True, text=True)


def file_lines(root, path):
    with open(os.path.join(root, path), encoding="utf-8") as f:
        return sum(1 for _ in f)


def window_lines(root):
    names = ["Base.h"] + [n for n in os.listdir(os.path.join(root, "console")) if n.startswith("Base") and n.endswith(".cpp")]
    return sum(file_lines(root, os.path.join("console", n)) for n in names)


def main():
    source, libraries = os.path.abspath(sys.argv[1]), sys.argv[2:]
    # (what is planted, the file, the line added (or lines), the rule that must fail)
    plants = [
        ("an angle-bracket include of the main window in a feature folder", "effects/Static.cpp",
         "#include <console/Base.h>\n", ["folders", "main-window"]),
        ("a relative include of a console page in a feature folder", "editors/GraphPage.cpp",
         '#include "../console/FaderPage.h"\n', ["folders"]),
        ("a surface included by the shared controls", "controls/ControlRegistry.cpp",
         '#include "surfaces/RemoteProtocol.h"\n', ["folders"]),
        ("a sibling include of the main window inside console/", "console/FaderPage.cpp",
         '#include "Base.h"\n', ["main-window"]),
        ("a main window padded to 800 lines", "console/Base.cpp", lambda copy: "// padding\n" * (800 - window_lines(copy)),
         ["sizes"]),
        ("the window's layout padded past the window's limit", "console/BaseLayout.cpp",
         lambda copy: "// padding\n" * (601 - window_lines(copy)), ["sizes"]),
        ("the fader page padded past its limit", "console/FaderPage.cpp",
         lambda copy: "// padding\n" * (351 - file_lines(copy, "console/FaderPage.cpp")), ["sizes"]),
        ("a console file padded past its limit", "console/ScenePlayGroup.cpp",
         lambda copy: "// padding\n" * (521 - file_lines(copy, "console/ScenePlayGroup.cpp")), ["sizes"]),
        ("Qt in a header a Qt-free library reaches but never lists", "output/OutputControls.h",
         "#include <QString>\n", ["qt-free"]),
        ("the window in a Qt-free source", "show/IniText.cpp", '#include "../console/Base.h"\n', ["qt-free"]),
        ("a store into the tick's blackout beside the writer", "console/FaderPage.cpp",
         "static void planted(orv::OutputEngine& e) { e.controls().blackout.store(true); }\n", ["output-writer"]),
        ("an assignment to a strip's fader level", "effects/AutomataPage.cpp",
         "static void planted(orv::OutputControls& c) { c.faderLevel[3] = 7; }\n", ["output-writer"]),
    ]
    work = tempfile.mkdtemp(prefix="orv-include-checks-")
    failures = []
    try:
        def fresh_copy():
            copy = os.path.join(work, "tree")
            shutil.rmtree(copy, ignore_errors=True)
            for folder in FOLDERS:
                shutil.copytree(os.path.join(source, folder), os.path.join(copy, folder))
            return copy

        def moved(copy):
            return [lib.replace(source, copy) for lib in libraries]

        copy = fresh_copy()
        for rule in ("folders", "main-window", "sizes", "qt-free", "output-writer"):
            result = check(copy, rule, moved(copy))
            if result.returncode != 0:
                failures.append(f"the tree as it is fails '{rule}': {result.stdout.strip()}")
        for what, path, added, rules in plants:
            copy = fresh_copy()
            with open(os.path.join(copy, path), encoding="utf-8") as f:
                text = f.read()
            # After the file's first line, as a developer would add it.
            first, _, rest = text.partition("\n")
            if callable(added):
                added = added(copy)
            with open(os.path.join(copy, path), "w", encoding="utf-8") as f:
                f.write(first + "\n" + added + rest)
            for rule in rules:
                result = check(copy, rule, moved(copy))
                if result.returncode == 0:
                    failures.append(f"'{rule}' let {what} through ({path})")
                else:
                    print(f"'{rule}' caught {what}: {result.stdout.strip().splitlines()[0]}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print(f)
    if failures:
        return 1
    print("every planted violation failed its check")
    return 0


if __name__ == "__main__":
    sys.exit(main())
