"""Writes every SVG of the game's art into assets/art/ (run with a Python that has shapely)."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import items  # noqa: E402
import knives  # noqa: E402
import ui  # noqa: E402
import screens  # noqa: E402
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
    def read(name):
        with open(os.path.join(OUT, name)) as f:
            return f.read()

    files.append(screens.backdrop(OUT))
    logo_file, logo_text = screens.logo(OUT, read("knife_dagger.svg"))
    files.append(logo_file)
    # the splash is one big picture of many parts: whole-pixel coordinates keep it small
    import artlib
    artlib.PRECISION[0] = 0
    light_logo = screens.logo(None, None, tolerance=0.8)[1]  # the splash has knives enough
    light_log = targets.log_svg(tolerance=1.0, simple=True)[0].render()
    files.append(screens.splash(OUT, light_logo, light_log,
                                [knives.light_text(k) for k in ("kitchen", "tanto", "crystal", "dagger")],
                                ui.rays(None)))
    artlib.PRECISION[0] = 1
    for f in files:
        size = os.path.getsize(os.path.join(OUT, f))
        print(f"{f:40s} {size:6d} bytes")


if __name__ == "__main__":
    main()
