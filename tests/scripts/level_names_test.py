#!/usr/bin/python3
"""Each level and comic file the game's code names is spelled once, in game/story/LevelNames.h.

Joins adjacent string literals as the compiler does and reports every literal outside that file
naming a level or comic file ("data/levels/....xml", "data/comics/....xml", in any letter case).
Run with the project root: the tree must pass, and copies with such a path planted in other
forms (one literal, split literals, other letter case, a comic) must each be reported.
"""

import pathlib
import re
import shutil
import sys
import tempfile

TABLE = pathlib.Path("game/story/LevelNames.h")
LITERALS = re.compile(r'"(?:[^"\\\n]|\\.)*"(?:\s*"(?:[^"\\\n]|\\.)*")*')
LEVEL_FILE = re.compile(r"^data/(levels|comics)/.*\.xml$", re.IGNORECASE)


def joined(literals):
    return "".join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', literals))


def spelled_outside_table(root):
    found = []
    for path in sorted((root / "game").rglob("*")):
        if path.suffix not in {".h", ".cpp", ".inl"} or path.relative_to(root) == TABLE:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in LITERALS.finditer(text):
            value = joined(match.group(0))
            if LEVEL_FILE.match(value):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{path.relative_to(root)}:{line}: {value}")
    return found


PLANTS = [
    'const char* kPlanted = "data/levels/level_1_flat/level_1_flat.xml";\n',
    'const char* kPlanted = "data/levels/level_9_garage_inside/"\n    "level_9_garage_inside.xml";\n',
    'const char* kPlanted = "Data/Levels/LoadScreen.XML";\n',
    'const char* kPlanted = "data/comics/level_20_cow_shed/level_20_cow_shed.xml";\n',
]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    failures = [f"spelled outside {TABLE}: {line}" for line in spelled_outside_table(root)]
    with tempfile.TemporaryDirectory() as work:
        copy = pathlib.Path(work)
        shutil.copytree(root / "game", copy / "game")
        planted = copy / "game/boards/location/CXoBoardHud.cpp"
        original = planted.read_text(encoding="utf-8")
        for plant in PLANTS:
            planted.write_text(original + plant, encoding="utf-8")
            if not spelled_outside_table(copy):
                failures.append(f"a planted path is not reported: {plant.strip()}")
        planted.write_text(original, encoding="utf-8")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
