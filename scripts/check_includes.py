#!/usr/bin/env python3
"""The layering rules of the source tree, checked on every include line
whatever its form ("x", <x>, "../x"), in every header and source:

  folders      the folders below the main window include nothing of
               console/; the shared controls include no feature folder
  main-window  only the program start and the main window's own sources
               include console/Base.h
  sizes        the main window (Base.h with console/Base*.cpp), the fader
               page and each file of console/ stay within their line limits
  qt-free      the Qt-free libraries, and every project header they reach,
               include neither Qt nor console/
  output-writer  nothing stores into the output tick's states
               (OutputControls) but their one writer, output/OutputWriter
               (the tick takes its own audio trigger; an automaton
               publishes its own step word in OutputControls.h)

usage: check_includes.py ROOT RULE [LIBRARY...]
  a LIBRARY (qt-free) is "<folder>|<source> <source>...", as CMake lists it."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
SOURCE_FOLDERS = ["app", "console", "controls", "core", "editors", "effects", "output", "setup", "show", "surfaces",
                  "view3d"]
BELOW_THE_WINDOW = ["controls", "core", "editors", "effects", "output", "setup", "show", "surfaces", "view3d"]
FEATURES = ["console", "core", "editors", "effects", "setup", "surfaces", "view3d"]
MAIN_WINDOW_ALLOWED = {"app/main.cpp", "console/Base.cpp", "console/BaseLayout.cpp", "console/HelperWindows.cpp"}
MAIN_WINDOW_LINES = 600     # Base.h and every console/Base*.cpp together
CONSOLE_FILE_LINES = 520    # any one file of console/
FADER_PAGE_LINES = 350      # console/FaderPage.cpp: what the strips do lives in core/
QT_HEADER = re.compile(r"^(Q[A-Za-z]|Qt[A-Za-z]*/|qt?global\.h$|qconfig\.h$)")


def includes(root, path):
    """(target, resolved project path or None) for each include line of path."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    folder = os.path.dirname(path)
    for quote, target in INCLUDE.findall(text):
        candidates = [os.path.normpath(os.path.join(folder, target))] if quote == '"' else []
        candidates.append(os.path.normpath(target))
        resolved = next((c for c in candidates if not c.startswith("..") and os.path.isfile(os.path.join(root, c))), None)
        if resolved is None and quote == '"':
            # Not there (yet): judged by where it points all the same.
            relative = os.path.normpath(os.path.join(folder, target))
            resolved = relative if not relative.startswith("..") else None
        yield target, resolved


def files_in(root, folders):
    for folder in folders:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(base, name), root)


def folder_of(path):
    return path.split(os.sep, 1)[0] if path else ""


def rule_folders(root, _):
    faults = []
    for path in files_in(root, BELOW_THE_WINDOW):
        for target, resolved in includes(root, path):
            if resolved and folder_of(resolved) == "console":
                faults.append(f"{path}: includes {target}: a folder below the main window includes console/")
            if folder_of(path) == "controls" and resolved and folder_of(resolved) in FEATURES:
                faults.append(f"{path}: includes {target}: the shared controls include a feature folder")
    return faults, "no folder below the main window includes console/, and controls/ includes no feature folder"


def rule_main_window(root, _):
    faults = []
    for path in files_in(root, SOURCE_FOLDERS):
        if path in MAIN_WINDOW_ALLOWED:
            continue
        for target, resolved in includes(root, path):
            if resolved == os.path.join("console", "Base.h"):
                faults.append(f"{path}: includes {target}: give it what it uses instead of the main window")
    return faults, "only the program start and the main window include console/Base.h"


def lines(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)


def rule_sizes(root, _):
    faults = []
    parts = ["console/Base.h"] + sorted(os.path.join("console", n) for n in os.listdir(os.path.join(root, "console"))
                                        if n.startswith("Base") and n.endswith(".cpp"))
    window = sum(lines(root, p) for p in parts)
    if window > MAIN_WINDOW_LINES:
        faults.append(f"the main window is {window} lines ({', '.join(parts)}), over {MAIN_WINDOW_LINES}: it only composes")
    fader = lines(root, "console/FaderPage.cpp")
    if fader > FADER_PAGE_LINES:
        faults.append(f"console/FaderPage.cpp is {fader} lines, over {FADER_PAGE_LINES}: the strips' behaviour belongs to the console")
    for path in files_in(root, ["console"]):
        n = lines(root, path)
        if n > CONSOLE_FILE_LINES:
            faults.append(f"{path} is {n} lines, over {CONSOLE_FILE_LINES}: split it by job")
    return faults, "the main window and console/'s files are within their line limits"


def rule_qt_free(root, libraries):
    faults = []
    seen = set()
    pending = []
    for library in libraries:
        folder, _, sources = library.partition("|")
        for source in sources.split():
            path = source if os.path.isabs(source) else os.path.join(folder, source)
            path = os.path.relpath(path, root)
            pending += [path, os.path.splitext(path)[0] + ".h"]
    while pending:
        path = pending.pop()
        if path in seen or not os.path.isfile(os.path.join(root, path)):
            continue
        seen.add(path)
        for target, resolved in includes(root, path):
            if resolved and os.path.isfile(os.path.join(root, resolved)):
                if folder_of(resolved) == "console":
                    faults.append(f"{path}: includes {target}: a Qt-free library reaches the window")
                pending.append(resolved)
            elif QT_HEADER.match(target):
                faults.append(f"{path}: includes {target}: a Qt-free library reaches Qt")
    return faults, f"the Qt-free libraries and the {len(seen)} files they reach include neither Qt nor console/"


TICK_STATES = ("crossfadeMode|playing|audioGate|audioTrigger|conveyorRun|pictureChecked|manualMode|pageOffset|"
               "stripChecked|faderLevel|handScanPriority|handScanX|handScanY|blackout|macroOut|demoMode|firstChannel")
# A member of those names, stored into: .store(, .exchange(, .fetch_…(, or assigned.
STORE = re.compile(r"(?:\.|->)\s*(" + TICK_STATES + r")\s*(?:\[[^\]]*\])?\s*"
                   r"(?:\.\s*(?:store|exchange|fetch_\w+|compare_exchange_\w+)\s*\(|[-+|&^]?=(?!=))")
WRITERS = {"output/OutputWriter.cpp", "output/OutputControls.h", "output/OutputEngine.cpp"}


def rule_output_writer(root, _):
    faults = []
    for path in files_in(root, SOURCE_FOLDERS):
        if path in WRITERS:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                code = line.split("//", 1)[0]
                if STORE.search(code):
                    faults.append(f"{path}:{number}: stores into the tick's states outside output/OutputWriter: {line.strip()}")
    return faults, "only output/OutputWriter stores into the output tick's states"


RULES = {"folders": rule_folders, "main-window": rule_main_window, "sizes": rule_sizes, "qt-free": rule_qt_free,
         "output-writer": rule_output_writer}


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in RULES:
        print(__doc__, file=sys.stderr)
        return 2
    root = os.path.abspath(sys.argv[1])
    faults, fine = RULES[sys.argv[2]](root, sys.argv[3:])
    for fault in faults:
        print(fault)
    if not faults:
        print(fine)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
