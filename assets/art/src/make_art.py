"""Writes every SVG of the game's art, and manifest.json, into assets/art/.

Run with a Python that has shapely (Debian: python3-shapely):  python3 assets/art/src/make_art.py
Preview the result through the game's own rasteriser with tools/svg_preview.
"""
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import artlib  # noqa: E402
import items  # noqa: E402
import knives  # noqa: E402
import screens  # noqa: E402
import targets  # noqa: E402
import ui  # noqa: E402

PPU = 192  # pixels per world unit
BUDGET = 30 * 1024

# Order of the knife collection, plainest first.
KNIFE_ORDER = ["knife_kitchen", "knife_dagger", "knife_cleaver", "knife_machete", "knife_serrated", "knife_bone",
               "knife_tanto", "knife_kunai", "knife_leaf", "knife_candy", "knife_scimitar", "knife_talon",
               "knife_serpent", "knife_trident", "knife_ember", "knife_bolt", "knife_crystal", "knife_golden"]

TARGETS = {  # name: (rim radius in px, display name)
    "target_log": (targets.RIM, "Log"),
    "target_orange": (targets.RIM, "Orange"),
    "boss_saw": (targets.BOSS_SAW_RIM, "Buzzsaw"),
    "boss_boulder": (targets.BOSS_BOULDER_RIM, "Grumblestone"),
    "boss_donut": (targets.BOSS_DONUT_RIM, "Sir Sprinkles"),
}


def read(name):
    with open(os.path.join(OUT, name)) as f:
        return f.read()


def units(px):
    return round(px / PPU, 4)


def kind_of(name):
    if name.startswith("particle_"):
        return "particle"
    if re.match(r"(target_|boss_(?!banner)|knife_(?!locked)|coin|obstacle_|backdrop|piece_none)", name):
        return "world"
    return "ui"


# Where each world picture is held: a knife by the point that ends up on the target's rim (the
# tip goes a third of a unit into the wood), rim objects by their foot, so an object placed on a
# rim point stands on the rim. Everything else by its centre.
def pivot_of(name):
    if re.match(r"knife_(?!locked)", name):
        return [0.5, 0.79]
    if name.startswith("obstacle_"):
        return [0.5, 0.14]
    if name == "coin" or name.startswith("coin_piece"):
        return [0.5, 0.1]
    return [0.5, 0.5]


def manifest(files, knife_infos):
    sprites = {}
    knife_by_name = {i["name"]: i for i in knife_infos}
    for f in sorted(files):
        name = f[:-4]
        entry = {"file": f, "pivot": pivot_of(name), "kind": kind_of(name)}
        piece = re.match(r"(.*)_piece([0-9]+)$", name)
        if piece:
            entry["pieceOf"] = piece.group(1)
            entry["pieceIndex"] = int(piece.group(2)) - 1
        elif name in TARGETS:
            entry["radius"] = units(TARGETS[name][0])
            entry["displayName"] = TARGETS[name][1]
        elif name in knife_by_name:
            info = knife_by_name[name]
            entry["displayName"] = info["displayName"]
            entry["tipOffset"] = units(info["tipOffsetPx"])
            entry["collectionIndex"] = KNIFE_ORDER.index(name)
        sprites[name] = entry
    return {"pixelsPerUnit": PPU, "sprites": sprites}


def main():
    files = []
    files += targets.log_target(OUT)
    files += targets.orange_target(OUT)
    files += targets.boss_saw(OUT)
    files += targets.boss_boulder(OUT)
    files += targets.boss_donut(OUT)
    # An empty picture for a piece slot that a target with fewer pieces leaves unused.
    with open(os.path.join(OUT, "piece_none.svg"), "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" viewBox="0 0 8 8"></svg>\n')
    files.append("piece_none.svg")
    knife_infos = knives.all_knives(OUT)
    assert sorted(KNIFE_ORDER) == sorted(i["name"] for i in knife_infos), "every knife needs a collection place"
    files += [i["file"] for i in knife_infos] + ["knife_locked.svg", "icon_knife_counter.svg"]
    files += items.coin(OUT) + [items.coin_icon(OUT), items.obstacle_stud(OUT), items.obstacle_apple(OUT)]
    files += items.dots(OUT) + items.particles(OUT)
    files += ui.buttons(OUT) + [ui.panel(OUT), ui.boss_banner(OUT), ui.rays(OUT), ui.revive_ring(OUT)]
    files += ui.collection_tiles(OUT) + ui.icons(OUT) + [ui.focus_ring(OUT)]
    files.append(screens.backdrop(OUT))
    files.append(screens.backdrop_spot(OUT))
    files.append(screens.logo(OUT, read("knife_dagger.svg"))[0])
    files.append(screens.icon(OUT, read("knife_dagger.svg")))
    # The splash is one big picture of many parts: whole-pixel coordinates and coarser copies of
    # the parts keep it within the size budget.
    artlib.PRECISION[0] = 0
    light_logo = screens.logo(None, None, tolerance=0.8)[1]
    light_log = targets.log_svg(tolerance=1.0, simple=True)[0].render()
    light_knives = [knives.light_text(k) for k in ("kitchen", "tanto", "crystal", "dagger")]
    files += list(screens.splash(OUT, light_logo, light_log, light_knives, ui.rays(None)))
    artlib.PRECISION[0] = 1

    over = []
    for f in files:
        size = os.path.getsize(os.path.join(OUT, f))
        print(f"{f:40s} {size:6d} bytes")
        if size > BUDGET:
            over.append(f)
    stale = sorted(set(n for n in os.listdir(OUT) if n.endswith(".svg")) - set(files))
    m = manifest(files, knife_infos)
    lines = [f'    {json.dumps(k)}: {json.dumps(v)}' for k, v in m["sprites"].items()]
    with open(os.path.join(OUT, "manifest.json"), "w") as f:
        f.write('{\n  "pixelsPerUnit": %d,\n  "sprites": {\n%s\n  }\n}\n' % (PPU, ",\n".join(lines)))
    print(f"{len(files)} files, manifest.json written")
    if stale:
        print("not made by this script (remove them?):", ", ".join(stale))
    if over:
        sys.exit("over the 30 KB budget: " + ", ".join(over))


if __name__ == "__main__":
    main()
