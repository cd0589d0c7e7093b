"""Writes every SVG of the game's art into assets/art/ (run with a Python that has shapely)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import targets  # noqa: E402


def main():
    files = []
    files += targets.log_target(OUT)
    files += targets.boss_saw(OUT)
    files += targets.boss_boulder(OUT)
    files += targets.boss_donut(OUT)
    for f in files:
        size = os.path.getsize(os.path.join(OUT, f))
        print(f"{f:40s} {size:6d} bytes")


if __name__ == "__main__":
    main()
