"""Small play-field pictures: the coin and its shards, rim obstacles, stage dots, particles."""
import math
import random

from shapely.geometry import box

from artlib import (OUTLINE, Svg, bezier, circle, cut_pieces, ellipse, grow, poly, polar, ring, rrect, star_points,
                    stroke, translate, union, mirror_x, scale)

GOLD = [(0, "#fff3b0"), (0.45, "#ffd54a"), (0.8, "#f5a623"), (1, "#c47a12")]


def write(svg, out_dir, name):
    with open(f"{out_dir}/{name}.svg", "w") as f:
        f.write(svg.render())
    return f"{name}.svg"


def draw_coin(s, cx, cy, r):
    """A gold coin with a raised rim and an embossed star; returns its outer shape."""
    outer = circle(cx, cy, r, 24)
    s.add(grow(outer, r * 0.09), OUTLINE)
    s.add(outer, s.linear(cx - r, cy - r, cx + r, cy + r, [(0, "#ffe680"), (0.5, "#f5b324"), (1, "#c2740f")]))
    face = circle(cx, cy, r * 0.76, 24)
    s.add(face, s.linear(cx - r, cy - r, cx + r, cy + r, [(0, "#d98a12"), (0.5, "#ffcf3f"), (1, "#ffe98a")]))
    s.add(ring(cx, cy, r * 0.76, r * 0.8, 24), "#9c5a0a", 0.55)
    star = poly(star_points(cx, cy, r * 0.5, r * 0.22, 5))
    s.add(translate(star, r * 0.04, r * 0.06), "#a8620c", 0.8)
    s.add(star, s.linear(cx, cy - r * 0.5, cx, cy + r * 0.5, [(0, "#fffbe0"), (1, "#ffd24a")]))
    # shine across the upper left
    shine = outer.intersection(poly([(cx - r, cy - r * 0.1), (cx - r * 0.1, cy - r), (cx + r * 0.15, cy - r),
                                     (cx - r, cy + r * 0.15)]))
    s.add(shine, "#ffffff", 0.35)
    return outer


def coin(out_dir):
    s = Svg(100, 100)
    s.cull_margin = 1.2  # the coin's layers are thin; a wide margin would leave nothing to hide
    outer = draw_coin(s, 50, 50, 40)
    files = [write(s, out_dir, "coin")]
    # two cuts meeting off centre give three shards
    cuts = [[(54, 46), (60, 30), (52, 18), (60, -10)], [(54, 46), (76, 54), (84, 70), (112, 76)],
            [(54, 46), (40, 58), (34, 76), (20, 110)]]
    pieces = cut_pieces(grow(outer, 3.6), cuts)
    pieces.sort(key=lambda p: (math.degrees(math.atan2(p.centroid.y - 50, p.centroid.x - 50)) + 90) % 360)
    for i, p in enumerate(pieces, start=1):
        name = f"coin_piece{i}"
        with open(f"{out_dir}/{name}.svg", "w") as f:
            f.write(s.render(clip=grow(p, 0.6, join="mitre")))
        files.append(f"{name}.svg")
    return files


def coin_icon(out_dir):
    s = Svg(128, 128)
    s.add(ellipse(64, 114, 40, 7), "#000000", 0.25)
    draw_coin(s, 64, 62, 50)
    return write(s, out_dir, "icon_coin")


def obstacle_stud(out_dir):
    """A round spiked steel stud: the same from every side, so it sits well at any rim angle."""
    s = Svg(110, 110)
    cx = cy = 55
    spikes = poly(star_points(cx, cy, 50, 33, 8, rot=-90))
    body = circle(cx, cy, 36, 16)
    s.add(grow(union(spikes, body), 4), OUTLINE)
    s.add(spikes, s.linear(10, 10, 100, 100, [(0, "#e9eef6"), (0.5, "#a3aec0"), (1, "#5d687c")]))
    for i in range(8):
        a = -90 + 45 * i
        shade = poly([(cx, cy), polar(cx, cy, 60, a), polar(cx, cy, 60, a + 22.5)])
        s.add(spikes.intersection(shade), "#46506a", 0.45)
    s.add(body, "#2b2f3e")
    s.add(circle(cx, cy, 31, 16), s.radial(cx - 10, cy - 12, 44, [(0, "#f3f6fa"), (0.5, "#9aa6b8"), (1, "#4b5468")]))
    s.add(ring(cx, cy, 20, 23, 16), "#3e4557", 0.6)
    s.add(circle(cx, cy, 9, 10), "#e94560")
    s.add(circle(cx - 2.5, cy - 3, 3.5, 6), "#ffd0d8")
    s.add(ellipse(cx - 12, cy - 14, 9, 5, angle=-40), "#ffffff", 0.7)
    return write(s, out_dir, "obstacle_stud")


def obstacle_apple(out_dir):
    s = Svg(110, 110)
    left = bezier((55, 30), (40, 18), (10, 22), (10, 55), n=12) + \
        bezier((10, 55), (10, 84), (34, 102), (55, 94), n=12, include_start=False)
    apple = poly(left + [(110 - x, y) for x, y in reversed(left)][1:])
    stem = stroke([(55, 34), (56, 22), (60, 12)], 6)
    leaf = poly(bezier((60, 20), (66, 6), (84, 4), (94, 10), n=8) + bezier((94, 10), (86, 24), (70, 28), (60, 20), n=8,
                                                                            include_start=False))
    s.add(grow(union(apple, stem, leaf), 4), OUTLINE)
    s.add(apple, s.radial(40, 42, 66, [(0, "#ff8a7a"), (0.45, "#f0323f"), (1, "#9e1230")]))
    s.add(apple.difference(translate(apple, 6, -6)), "#7c0d26", 0.5)
    s.add(ellipse(32, 48, 8, 15, angle=25), "#ffffff", 0.55)
    s.add(circle(40, 34, 3.5, 6), "#ffffff", 0.7)
    s.add(stem, "#6b3a1a")
    s.add(leaf, s.linear(60, 20, 94, 10, [(0, "#8fe06a"), (1, "#2f9a46")]))
    s.add(stroke([(64, 19), (88, 11)], 2), "#1f6b32", 0.8)
    return write(s, out_dir, "obstacle_apple")


def dots(out_dir):
    files = []
    # unlit stage dot: a dim socket
    s = Svg(48, 48)
    s.add(circle(24, 24, 18, 12), OUTLINE)
    s.add(circle(24, 24, 14, 12), "#3a4068")
    s.add(circle(24, 26, 11, 12), "#2a2f52")
    files.append(write(s, out_dir, "dot_inactive"))
    # lit stage dot: gold with a glow
    s = Svg(48, 48)
    s.add(circle(24, 24, 23, 12), s.radial(24, 24, 23, [(0.5, "#ffd54a", 0.55), (1, "#ffd54a", 0)]))
    s.add(circle(24, 24, 17, 12), OUTLINE)
    s.add(circle(24, 24, 13.5, 12), s.linear(0, 10, 0, 38, [(0, "#fff1a0"), (0.5, "#ffcf3f"), (1, "#f08c12")]))
    s.add(ellipse(19.5, 18.5, 5, 3, angle=-35), "#ffffff", 0.8)
    files.append(write(s, out_dir, "dot_active"))
    # boss dot: a small horned skull, unlit and lit
    for lit in (False, True):
        s = Svg(48, 48)
        base = "#ff3b4e" if lit else "#6b2a3f"
        dark = "#a3122b" if lit else "#3e1a2a"
        if lit:
            s.add(circle(24, 24, 24, 12), s.radial(24, 24, 24, [(0.45, "#ff3b4e", 0.6), (1, "#ff3b4e", 0)]))
        k = 0.82  # the skull, drawn on a 48 grid, shrunk to leave room for its outline

        def fit(g):
            return translate(scale(g, k, k, (24, 24)), 0, 2)

        horn_l = poly(bezier((13, 18), (6, 14), (5, 6), (8, 2), n=6) + [(18, 12)])
        horns = fit(union(horn_l, mirror_x(horn_l, 24)))
        head = fit(union(circle(24, 24, 14, 12), rrect(16, 28, 16, 14, 4)))
        s.add(grow(union(horns, head), 3.2), OUTLINE)
        s.add(horns, "#f3e6d0" if lit else "#8d8093")
        s.add(head, s.linear(0, 10, 0, 42, [(0, base), (1, dark)]))
        for ex in (18.5, 29.5):
            s.add(fit(circle(ex, 24, 3.8, 8)), OUTLINE)
        s.add(fit(poly([(24, 28), (21.5, 32), (26.5, 32)])), OUTLINE)
        for tx in (20, 24, 28):
            s.add(fit(rrect(tx - 1.2, 35, 2.4, 5, 1)), OUTLINE)
        files.append(write(s, out_dir, "dot_boss_active" if lit else "dot_boss"))
    return files


def particles(out_dir):
    files = []
    # wood chip: greyscale so the engine can tint it to the target's wood
    s = Svg(64, 64)
    chip = poly([(10, 30), (22, 14), (46, 10), (56, 24), (50, 44), (30, 54), (14, 46)])
    s.add(chip, "#c9c9c9")
    s.add(chip.intersection(poly([(0, 0), (64, 0), (0, 40)])), "#ffffff")
    s.add(chip.intersection(poly([(64, 20), (64, 64), (20, 64)])), "#8f8f8f")
    s.add(stroke([(20, 28), (44, 22)], 2.5), "#9a9a9a")
    s.add(stroke([(22, 38), (42, 32)], 2), "#a8a8a8")
    files.append(write(s, out_dir, "particle_wood_chip"))
    # spark: a bright streak with a soft halo
    s = Svg(64, 64)
    s.add(ellipse(32, 32, 30, 10), s.radial(32, 32, 30, [(0, "#ffffff", 0.7), (1, "#ffffff", 0)]))
    s.add(poly([(2, 32), (28, 27), (32, 20), (36, 27), (62, 32), (36, 37), (32, 44), (28, 37)]), "#ffffff")
    files.append(write(s, out_dir, "particle_spark"))
    # coin sparkle: a four-point twinkle
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, 16), s.radial(32, 32, 28, [(0, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    s.add(poly(star_points(32, 32, 30, 5, 4)), "#ffffff")
    s.add(poly(star_points(32, 32, 14, 4, 4, rot=-45)), "#ffffff", 0.7)
    files.append(write(s, out_dir, "particle_sparkle"))
    # soft round puff for dust and glows
    s = Svg(64, 64)
    s.add(circle(32, 32, 31, 16), s.radial(32, 32, 31, [(0, "#ffffff", 1), (0.4, "#ffffff", 0.6), (1, "#ffffff", 0)]))
    files.append(write(s, out_dir, "particle_glow"))
    return files
