"""Screen pictures: buttons, pop-up panel, boss banner, icons and the turning rays.

Icons are 128x128 white glyphs (so a button can tint them) with a soft drop shadow; the few
showpiece icons (gift, coin, stars) carry their own colours.
"""
import math

from shapely.geometry import box

from artlib import (OUTLINE, Svg, bezier, circle, ellipse, grow, mirror_x, poly, polar, ring, rrect, star_points,
                    stroke, translate, union, rotate, quad)

GLYPH = "#ffffff"


def write(svg, out_dir, name):
    if out_dir is None:
        return svg.render()
    with open(f"{out_dir}/{name}.svg", "w") as f:
        f.write(svg.render())
    return f"{name}.svg"


# ------------------------------------------------------------------ buttons, panel, banner


def button(s, x, y, w, h, r, top, mid, bottom, lip):
    """A chunky rounded button: outline, darker lip below, face with a gradient and a gloss."""
    s.add(grow(rrect(x, y, w, h, r, 12), 6), OUTLINE)
    s.add(rrect(x, y, w, h, r, 12), lip)
    face = rrect(x, y, w, h - h * 0.1, r, 12)
    s.add(face, s.linear(0, y, 0, y + h * 0.9, [(0, top), (0.55, mid), (1, bottom)]))
    gloss = rrect(x + r * 0.45, y + h * 0.07, w - r * 0.9, h * 0.3, h * 0.15, 8)
    s.add(gloss, "#ffffff", 0.28)


def buttons(out_dir):
    files = []
    s = Svg(600, 170)
    button(s, 8, 8, 584, 154, 64, "#ffe36b", "#ffbe2e", "#ff9a1c", "#b85a0c")
    files.append(write(s, out_dir, "button_primary"))
    s = Svg(600, 170)
    button(s, 8, 8, 584, 154, 64, "#7ff0dc", "#2fcfb8", "#17a597", "#0c6461")
    files.append(write(s, out_dir, "button_secondary"))
    s = Svg(200, 200)
    s.add(grow(circle(100, 100, 90, 24), 6), OUTLINE)
    s.add(circle(100, 100, 90, 24), "#0c6461")
    face = circle(100, 92, 86, 24).intersection(circle(100, 100, 90, 24))
    s.add(face, s.linear(0, 10, 0, 180, [(0, "#7ff0dc"), (0.55, "#2fcfb8"), (1, "#17a597")]))
    s.add(ellipse(100, 48, 52, 22), "#ffffff", 0.25)
    files.append(write(s, out_dir, "button_round"))
    s = Svg(200, 200)
    s.add(grow(circle(100, 100, 90, 24), 6), OUTLINE)
    s.add(circle(100, 100, 90, 24), "#b85a0c")
    face = circle(100, 92, 86, 24).intersection(circle(100, 100, 90, 24))
    s.add(face, s.linear(0, 10, 0, 180, [(0, "#ffe36b"), (0.55, "#ffbe2e"), (1, "#ff9a1c")]))
    s.add(ellipse(100, 48, 52, 22), "#ffffff", 0.3)
    files.append(write(s, out_dir, "button_round_primary"))
    return files


def panel(out_dir):
    s = Svg(900, 1100)
    outer = rrect(12, 12, 876, 1076, 64, 12)
    s.add(grow(outer, 6), OUTLINE)
    s.add(outer, "#5861a8")
    inner = rrect(24, 24, 852, 1052, 54, 12)
    s.add(inner, s.linear(0, 24, 0, 1076, [(0, "#343a70"), (0.5, "#272c58"), (1, "#1d2145")]))
    header = inner.intersection(box(0, 0, 900, 190))
    s.add(header, s.linear(0, 24, 0, 190, [(0, "#4a52a0"), (1, "#363d7a")]))
    s.add(stroke([(60, 190), (840, 190)], 6, cap="round"), "#15183a", 0.6)
    s.add(rrect(70, 40, 760, 40, 20, 8), "#ffffff", 0.12)
    s.add(rrect(44, 210, 812, 846, 36, 10).difference(rrect(48, 214, 804, 838, 32, 10)), "#5861a8", 0.5)
    # faint sparkles in the corners for a little richness
    for x, y, r in [(90, 1000, 14), (820, 980, 10), (830, 260, 8), (70, 290, 9)]:
        s.add(poly(star_points(x, y, r, r * 0.3, 4)), "#ffffff", 0.18)
    return write(s, out_dir, "panel")


def boss_banner(out_dir):
    """A red ribbon with folded tails for the boss-fight caption (the text is drawn by the game)."""
    s = Svg(1000, 260)
    body = poly([(120, 40), (880, 40), (880, 200), (120, 200)])
    body = union(rrect(110, 40, 780, 160, 20, 8))
    tail_l = poly([(20, 80), (170, 80), (170, 240), (20, 240), (70, 160)])
    tail_r = mirror_x(tail_l, 500)
    fold_l = poly([(110, 200), (170, 240), (170, 200)])
    fold_r = mirror_x(fold_l, 500)
    s.add(grow(union(body, tail_l, tail_r, fold_l, fold_r), 7), OUTLINE)
    for t in (tail_l, tail_r):
        s.add(t, s.linear(0, 80, 0, 240, [(0, "#c81d3a"), (1, "#7d0b22")]))
    s.add(fold_l, "#4e0616")
    s.add(fold_r, "#4e0616")
    s.add(body, s.linear(0, 40, 0, 200, [(0, "#ff5a6a"), (0.5, "#e8243c"), (1, "#a3122b")]))
    s.add(rrect(130, 52, 740, 30, 15, 8), "#ffffff", 0.25)
    s.add(stroke([(140, 186), (860, 186)], 4), "#5a0615", 0.5)
    # studs along the ribbon
    for x in (150, 850):
        s.add(circle(x, 120, 13, 8), OUTLINE)
        s.add(circle(x, 120, 9, 8), s.radial(x - 3, 117, 10, [(0, "#fff3b0"), (1, "#f5a623")]))
    return write(s, out_dir, "boss_banner")


def revive_ring(out_dir):
    """The revive countdown ring: white so it can be tinted, filled radially by the game."""
    s = Svg(400, 400)
    s.add(ring(200, 200, 150, 196, 48), OUTLINE, 0.6)
    s.add(ring(200, 200, 158, 188, 48), "#ffffff")
    s.add(ring(200, 200, 160, 170, 48).intersection(box(0, 0, 400, 200)), "#d9dde6")
    return write(s, out_dir, "revive_ring")


def collection_tiles(out_dir):
    """Backgrounds of the knife entries in the collection grid: normal and selected."""
    files = []
    for selected in (False, True):
        s = Svg(240, 320)
        tile = rrect(10, 10, 220, 300, 34, 10)
        s.add(grow(tile, 5), OUTLINE)
        if selected:
            s.add(tile, "#ffcf3f")
            s.add(grow(tile, -8), s.linear(0, 10, 0, 310, [(0, "#4a52a0"), (1, "#2b3068")]))
        else:
            s.add(tile, "#3e4580")
            s.add(grow(tile, -6), s.linear(0, 10, 0, 310, [(0, "#30366a"), (1, "#222650")]))
        s.add(rrect(30, 20, 180, 28, 14, 8), "#ffffff", 0.1)
        s.add(ellipse(120, 270, 70, 14), "#000000", 0.25)  # a shadow for the knife to stand on
        files.append(write(s, out_dir, "collection_tile_selected" if selected else "collection_tile"))
    return files


def rays(out_dir, name="rays", count=18, colour="#ffffff", alpha=0.55):
    """A sunburst of soft wedges fading out from the centre, turned by the game."""
    s = Svg(1024, 1024)
    c = 512
    wedges = []
    for i in range(count):
        a = 360 * i / count
        half = 360 / count * 0.27
        wedges.append(poly([(c, c), polar(c, c, 520, a - half), polar(c, c, 520, a + half)]))
    grad = s.radial(c, c, 512, [(0, colour, alpha), (0.35, colour, alpha * 0.6), (1, colour, 0)])
    s.add(union(*wedges).intersection(circle(c, c, 512, 32)), grad)
    s.add(circle(c, c, 200, 24), s.radial(c, c, 200, [(0, colour, alpha * 0.5), (1, colour, 0)]))
    return write(s, out_dir, name)


# ------------------------------------------------------------------ icons


def icon(out_dir, name, glyph, colour=GLYPH, extra=None):
    s = Svg(128, 128)
    s.add(translate(glyph, 0, 5), "#000000", 0.28)
    s.add(glyph, colour)
    if extra:
        for g, col, op in extra:
            s.add(g, col, op)
    return write(s, out_dir, name)


def speaker():
    return poly([(20, 50), (38, 50), (62, 28), (62, 100), (38, 78), (20, 78)]).buffer(4, join_style=1, resolution=4)


def arc_band(cx, cy, r, width, a0, a1, n=24):
    pts = [polar(cx, cy, r, a0 + (a1 - a0) * i / n) for i in range(n + 1)]
    return stroke(pts, width)


def note():
    head_l = ellipse(40, 92, 15, 11, angle=-20)
    head_r = ellipse(88, 82, 15, 11, angle=-20)
    stems = union(stroke([(53, 88), (53, 30)], 10, cap="flat"), stroke([(101, 78), (101, 20)], 10, cap="flat"))
    beam = poly([(48, 26), (106, 14), (106, 32), (48, 44)])
    return union(head_l, head_r, stems, beam)


def slash():
    return stroke([(22, 22), (106, 106)], 12)


def icons(out_dir):
    files = []
    files.append(icon(out_dir, "icon_play", poly([(40, 22), (104, 64), (40, 106)]).buffer(8, join_style=1)))
    # restart: a round arrow
    end = 250
    arc = arc_band(64, 66, 36, 14, -20, end)
    ta = math.radians(end)
    tangent = (-math.sin(ta), math.cos(ta))
    ex, ey = polar(64, 66, 36, end)
    head = poly([polar(64, 66, 14, end), polar(64, 66, 58, end), (ex + 26 * tangent[0], ey + 26 * tangent[1])])
    files.append(icon(out_dir, "icon_restart", union(arc, head.buffer(3, join_style=1))))
    # home: house with a door cut out
    house = union(poly([(64, 16), (112, 60), (98, 60), (98, 108), (30, 108), (30, 60), (16, 60)]).buffer(
        3, join_style=1))
    house = house.difference(rrect(54, 76, 20, 34, 5))
    files.append(icon(out_dir, "icon_home", house))
    # settings: a cog
    cog = union(*[rotate(rrect(56, 10, 16, 28, 4), 45 * i, (64, 64)) for i in range(8)], circle(64, 64, 38, 16))
    cog = cog.difference(circle(64, 64, 15, 12))
    files.append(icon(out_dir, "icon_settings", cog))
    # sound on / off
    waves = union(arc_band(58, 64, 26, 9, -45, 45, 10), arc_band(58, 64, 44, 9, -45, 45, 12))
    files.append(icon(out_dir, "icon_sound_on", union(speaker(), waves)))
    cross = union(stroke([(80, 48), (108, 80)], 10), stroke([(108, 48), (80, 80)], 10))
    files.append(icon(out_dir, "icon_sound_off", union(speaker(), cross)))
    files.append(icon(out_dir, "icon_music_on", note()))
    off = note().difference(grow(slash(), 7))
    files.append(icon(out_dir, "icon_music_off", union(off, slash())))
    # back: arrow pointing left
    back = union(poly([(18, 64), (60, 24), (60, 48), (108, 48), (108, 80), (60, 80), (60, 104)]).buffer(
        4, join_style=1))
    files.append(icon(out_dir, "icon_back", back))
    close = union(stroke([(32, 32), (96, 96)], 20), stroke([(96, 32), (32, 96)], 20))
    files.append(icon(out_dir, "icon_close", close))
    # share: three nodes joined
    nodes = [(90, 30), (36, 64), (90, 98)]
    share = union(*[circle(x, y, 15, 12) for x, y in nodes], stroke([nodes[0], nodes[1], nodes[2]], 9))
    files.append(icon(out_dir, "icon_share", share))
    # collection: a fan of three knives
    blade = union(poly(bezier((64, 6), (73, 20), (75, 46), (73, 66), n=10) + [(55, 66)] +
                       bezier((55, 66), (53, 46), (55, 20), (64, 6), n=10, include_start=False)),
                  rrect(48, 66, 32, 9, 4.5), rrect(58, 75, 12, 30, 5))
    fan = [rotate(blade, a, (64, 116)) for a in (-28, 28)]
    middle = blade
    knives = union(*[f.difference(grow(middle, 6)) for f in fan], middle)
    files.append(icon(out_dir, "icon_collection", knives))
    # lock
    shackle = arc_band(64, 54, 24, 12, 180, 360, 16)
    shackle = union(shackle, stroke([(40, 54), (40, 64)], 12, cap="flat"), stroke([(88, 54), (88, 64)], 12, cap="flat"))
    lock = union(shackle, rrect(26, 60, 76, 56, 12))
    lock = lock.difference(union(circle(64, 82, 8, 8), rrect(60, 84, 8, 18, 3)))
    files.append(icon(out_dir, "icon_lock", lock))
    # pause: two upright bars
    files.append(icon(out_dir, "icon_pause", union(rrect(32, 24, 22, 80, 7), rrect(74, 24, 22, 80, 7))))
    # video (watch an advertisement)
    cam = union(rrect(14, 36, 70, 56, 12), poly([(80, 56), (114, 36), (114, 92), (80, 72)]).buffer(3, join_style=1))
    cam = cam.difference(poly([(38, 50), (62, 64), (38, 78)]).buffer(2, join_style=1))
    files.append(icon(out_dir, "icon_video", cam))
    # reminder: the message symbol of the game's desktop reminders, in their tint (0, 0.6, 1)
    bubble = union(rrect(12, 18, 104, 74, 24), poly([(32, 84), (26, 114), (64, 88)]).buffer(3, join_style=1))
    bubble = bubble.difference(union(*[circle(x, 55, 9, 12) for x in (38, 64, 90)]))
    files.append(icon(out_dir, "icon_reminder", bubble, colour="#0099ff"))

    # language: a globe, its rim, one meridian and two parallels
    globe = union(ring(64, 64, 38, 50), ellipse(64, 64, 20, 50).difference(ellipse(64, 64, 11, 41)),
                  box(18, 59, 110, 69), box(24, 36, 104, 44), box(24, 84, 104, 92)).intersection(circle(64, 64, 50))
    files.append(icon(out_dir, "icon_language", globe))

    # stars (coloured)
    star = poly(star_points(64, 66, 56, 25, 5)).buffer(6, join_style=1, resolution=6)
    s = Svg(128, 128)
    s.add(translate(grow(star, 5), 0, 5), "#000000", 0.28)
    s.add(grow(star, 5), OUTLINE)
    s.add(star, s.linear(0, 10, 0, 120, [(0, "#fff1a0"), (0.5, "#ffcf3f"), (1, "#f08c12")]))
    s.add(poly(star_points(64, 66, 56, 25, 5)).intersection(box(0, 0, 64, 128)).intersection(
        poly(star_points(64, 66, 46, 20, 5))), "#ffffff", 0.3)
    s.add(ellipse(48, 46, 9, 5, angle=-35), "#ffffff", 0.8)
    files.append(write(s, out_dir, "icon_star_filled"))
    s = Svg(128, 128)
    s.add(translate(grow(star, 5), 0, 5), "#000000", 0.28)
    s.add(grow(star, 5), OUTLINE)
    s.add(star, "#3a4068")
    s.add(grow(star, -9), "#2a2f52")
    files.append(write(s, out_dir, "icon_star_empty"))

    # gift (coloured showpiece)
    s = Svg(128, 128)
    box_b = rrect(18, 56, 92, 62, 8)
    lid = rrect(12, 40, 104, 22, 7)
    bow_l = poly(bezier((64, 40), (40, 8), (14, 26), (34, 40), n=10))
    bow_r = mirror_x(bow_l, 64)
    shape = union(box_b, lid, bow_l.buffer(4), bow_r.buffer(4))
    s.add(translate(grow(shape, 5), 0, 5), "#000000", 0.28)
    s.add(grow(shape, 5), OUTLINE)
    s.add(box_b, s.linear(0, 56, 0, 118, [(0, "#ff5a6e"), (1, "#b5153a")]))
    s.add(lid, s.linear(0, 40, 0, 62, [(0, "#ff8a96"), (1, "#e02a48")]))
    s.add(box_b.intersection(box(0, 56, 128, 68)), "#7d0b22", 0.45)
    ribbon = union(rrect(55, 40, 18, 78, 2), bow_l.buffer(4), bow_r.buffer(4))
    s.add(ribbon, s.linear(0, 10, 0, 118, [(0, "#fff1a0"), (0.5, "#ffcf3f"), (1, "#f08c12")]))
    s.add(bow_l.buffer(-2), "#c47a12", 0.7)
    s.add(bow_r.buffer(-2), "#c47a12", 0.7)
    s.add(circle(64, 42, 8, 8), "#ffd54a")
    s.add(rrect(20, 43, 32, 6, 3), "#ffffff", 0.35)
    files.append(write(s, out_dir, "icon_gift"))
    return files


def focus_ring(out_dir):
    """The keyboard focus ring: a white rounded outline (tinted when drawn) on a 96 px square,
    drawn in nine parts around a button of any shape (32 px corners kept, edges stretched)."""
    s = Svg(96, 96)
    outline = rrect(4, 4, 88, 88, 28).difference(rrect(14, 14, 68, 68, 18))
    s.add(grow(outline, 2), "#000000", 0.35)
    s.add(outline, "#ffffff")
    return write(s, out_dir, "focus_ring")
