#!/usr/bin/env python3
"""Fails when a source file includes what its folder may not (the table in docs/architecture.md).

    scripts/check-includes.py [ROOT]

Prints one line per include that breaks a rule, `file:line: "include": why`, and exits 1 when
there is any; exits 0 on a clean tree. ROOT defaults to the repository.
"""

import os
import re
import sys

# The engine's folders in layers. A folder below the scene core includes only folders below it;
# the scene core (a node needs its director, its actions, its input) includes only the core and
# below; the folders above it include anything in the engine but the SDL back end.
ENGINE_BELOW_SCENE = {
    "base": set(),
    "math": set(),
    "platform": {"base"},
    "files": {"base"},
    "image": {"base"},
    "scheduler": {"base"},
    "audio": {"base"},
    "net": {"base"},
    "store": {"base", "files", "platform"},
    "analytics": {"base", "platform"},
    "render": {"base", "math", "files", "image", "platform"},
}
ENGINE_SCENE_CORE = {"scene", "director", "actions", "input"}
ENGINE_ABOVE_SCENE = {"sprites", "labels", "tilemap", "particles", "widgets", "scenefile", "session"}
ENGINE_BACK_END = "sdl"

# Which top-level folders each checked folder may reach (besides itself).
TOP_LEVEL = {
    "engine": set(),
    "Classes": {"engine"},
    "jni": {"engine", "Classes"},
    "harness": {"engine", "Classes"},
    "desktop": {"engine", "Classes", "jni"},
    "tools": {"engine", "Classes", "harness"},
    "service": set(),
}
# Single files of another folder that a folder may include: the reply formats the game reads its
# web service's replies by.
SHARED_FILES = {"Classes": {"service/ReplyFormat.h"}}
# Folders that may use SDL directly: the back end, and the asset generator (a program of its
# own that draws with SDL2_ttf and uses none of the engine's drawing).
SDL_ALLOWED = ("engine/sdl/", "tools/assetgen/")
# Include roots besides the including file's folder, as the build gives them.
INCLUDE_ROOTS = ("", "Classes", "tools/classicbot")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def top_folder(path):
    return path.split("/", 1)[0]


def engine_folder(path):
    parts = path.split("/")
    return parts[1] if len(parts) > 2 and parts[0] == "engine" else None


def resolve(root, including, name):
    """The repository path of a quoted include, or None when no file of that name exists."""
    candidates = [os.path.join(os.path.dirname(including), name)]
    candidates += [os.path.join(base, name) for base in INCLUDE_ROOTS]
    for candidate in candidates:
        normal = os.path.normpath(candidate)
        if os.path.isfile(os.path.join(root, normal)):
            return normal.replace(os.sep, "/")
    return None


ENGINE_FOLDERS = set(ENGINE_BELOW_SCENE) | ENGINE_SCENE_CORE | ENGINE_ABOVE_SCENE | {ENGINE_BACK_END}


def engine_rule(source, target):
    """Why an engine file may not include another engine file, or None when it may."""
    here, there = engine_folder(source), engine_folder(target)
    if there not in ENGINE_FOLDERS:
        return f"engine/{there} is in no layer of scripts/check-includes.py"
    if here == there or here == ENGINE_BACK_END:
        return None
    if there == ENGINE_BACK_END:
        return f"engine/{here} may not include the SDL back end"
    if here in ENGINE_BELOW_SCENE and there not in ENGINE_BELOW_SCENE[here]:
        allowed = ", ".join(sorted(ENGINE_BELOW_SCENE[here])) or "no other engine folder"
        return f"engine/{here} is below the scene and may include only: {allowed}"
    if here in ENGINE_SCENE_CORE and there in ENGINE_ABOVE_SCENE:
        return f"engine/{here} is the scene core and may not include engine/{there}, above it"
    return None


def check_include(root, source, bracket, name):
    if (name.startswith("SDL") or name.startswith("SDL2/")) and not source.startswith(SDL_ALLOWED):
        return "SDL appears only in engine/sdl/"
    if bracket == "<":
        return None
    target = resolve(root, source, name)
    if target is None:
        return "no such file in the tree"
    here, there = top_folder(source), top_folder(target)
    if target in SHARED_FILES.get(here, set()):
        return None
    if here != there and there not in TOP_LEVEL[here]:
        return f"{here}/ may not include {there}/"
    if here == "engine" and there == "engine":
        return engine_rule(source, target)
    if there == "engine" and engine_folder(target) == ENGINE_BACK_END and here == "Classes":
        return "Classes/ may not include the SDL back end"
    return None


def sources(root):
    for top in TOP_LEVEL:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    for source in sorted(sources(root)):
        if top_folder(source) == "engine" and engine_folder(source) not in ENGINE_FOLDERS:
            faults.append(f"{source}: engine/{engine_folder(source)} is in no layer of "
                          "scripts/check-includes.py")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if match:
                    why = check_include(root, source, match.group(1), match.group(2))
                    if why:
                        faults.append(f'{source}:{number}: "{match.group(2)}": {why}')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
