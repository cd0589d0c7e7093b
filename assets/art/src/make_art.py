"""Writes every SVG of the game's art into assets/art/ (run with a Python that has shapely)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import items  # noqa: E402
import knives  # noqa: E402
import ui  # noqa: E402
import targets  # noqa: E402


def main():
    files = []
    files += targets.log_target(OUT)
    files += targets.boss_saw(OUT)
    files += targets.boss_boulder(OUT)
    files += targets.boss_donut(OUT)
    knife_infos = knives.all_knives(OUT)
    files += [i['file'] for i in knife_infos] + ['knife_locked.svg', 'icon_knife_counter.svg']
    files += items.coin(OUT) + [items.coin_icon(OUT), items.obstacle_stud(OUT), items.obstacle_apple(OUT)]
    files += items.dots(OUT) + items.particles(OUT)
    files += ui.buttons(OUT) + [ui.panel(OUT), ui.boss_banner(OUT), ui.rays(OUT)] + ui.icons(OUT)
    for f in files:
        size = os.path.getsize(os.path.join(OUT, f))
        print(f"{f:40s} {size:6d} bytes")


if __name__ == "__main__":
    main()
