"""Targets: the wooden log and the boss discs, each with the pieces it breaks into.

Every target is a list of filled layers on a 640x640 canvas centred at (320, 320). The pieces
are the same layers cut by a few jagged lines, written on the same canvas, so stacking the
pieces at the same centre rebuilds the target exactly.
"""
import math
import random

from artlib import (OUTLINE, Svg, bezier, circle, cut_pieces, ellipse, grow, poly, polar, ring, rotate, star_points,
                    stroke, translate, union, wobbly_circle, mirror_x)

SIZE = 640
C = 320.0
RIM = 300.0  # where knives stick, px from the centre
# Each piece reaches this far past its cut so that, stacked, anti-aliased cut edges do not let
# the backdrop show through as hairline seams.
SEAM_OVERLAP = 1.0
BOSS_SAW_RIM = 262.0
BOSS_BOULDER_RIM = 292.0
BOSS_DONUT_RIM = 290.0


def jagged_line(start, deg, length, rng, steps=6, jitter=14.0):
    """A crack line from start going out at deg, with sideways zigzags."""
    a = math.radians(deg)
    dx, dy = math.cos(a), math.sin(a)
    nx, ny = -dy, dx
    pts = [start]
    for i in range(1, steps + 1):
        t = length * i / steps
        j = 0.0 if i == steps else rng.uniform(-jitter, jitter) * (1 if i % 2 else -1)
        pts.append((start[0] + dx * t + nx * j, start[1] + dy * t + ny * j))
    return pts


def radial_cuts(centre, angles, rng, jitter=14.0):
    return [jagged_line(centre, a, 420, rng, steps=7, jitter=jitter) for a in angles]


def write_breakable(svg, outline_shape, cuts, out_dir, name):
    """Writes <name>.svg and <name>_pieceN.svg; returns the piece file names."""
    pieces = cut_pieces(outline_shape, cuts)
    # order pieces clockwise from the top so the numbering reads naturally
    def ang(p):
        c = p.centroid
        return (math.degrees(math.atan2(c.y - C, c.x - C)) + 90) % 360
    pieces.sort(key=ang)
    files = [f"{name}.svg"]
    with open(f"{out_dir}/{name}.svg", "w") as f:
        f.write(svg.render())
    for i, p in enumerate(pieces, start=1):
        fn = f"{name}_piece{i}.svg"
        with open(f"{out_dir}/{fn}", "w") as f:
            f.write(svg.render(clip=grow(p, SEAM_OVERLAP, join="mitre")))
        files.append(fn)
    return files


# ------------------------------------------------------------------ wooden log


def log_svg(tolerance=0.2, simple=False):
    """The log's layers and its outline shape; a coarser tolerance gives a lighter copy."""
    rng = random.Random(7)
    s = Svg(SIZE, SIZE)
    s.tolerance = tolerance
    pith = (C - 6, C + 8)
    outline = circle(C, C, RIM + 6, 32)
    s.add(outline, OUTLINE)

    bark = circle(C, C, RIM - 5, 32)
    s.add(bark, s.radial(C, C, RIM - 5, [(0.8, "#8d552e"), (0.93, "#6a3b1f"), (1, "#4a2713")]))
    # bark grooves and ridges all round
    n = 34
    grooves, ridges = [], []
    for i in range(n):
        a = 360 * i / n + rng.uniform(-3, 3)
        r0 = rng.uniform(258, 268)
        r1 = rng.uniform(283, 292)
        w0 = rng.uniform(3.5, 5.5)
        a1 = a + rng.uniform(-2, 2)
        grooves.append(poly([polar(C, C, r0, a - w0 / r0 * 20), polar(C, C, r1, a1 - 0.3),
                             polar(C, C, r1 + 2, a1), polar(C, C, r1, a1 + 0.3), polar(C, C, r0, a + w0 / r0 * 20)]))
        b = a + 360 / n / 2
        ridges.append(stroke([polar(C, C, r0 + 4, b), polar(C, C, r1 - 4, b + rng.uniform(-1.5, 1.5))], 3, res=2))
    if not simple:
        s.add(union(*grooves), "#3a1d0d", 0.75)
        s.add(union(*ridges), "#a96d3e", 0.55)
    # light catching the upper left of the bark
    bark_light = ring(C, C, 268, RIM - 9, 32).intersection(
        poly([(C, C)] + [polar(C, C, 400, a) for a in range(195, 256, 5)]))
    s.add(grow(bark_light, -1), "#c58b55", 0.35)

    cambium = poly(wobbly_circle(C, C, 258, [(2.5, 0.3), (1.8, 2.0), (1.2, 4.1)], n=96))
    s.add(cambium, "#3c1f0f")
    sap = poly(wobbly_circle(C, C, 253, [(2.5, 0.3), (1.8, 2.0), (1.2, 4.1)], n=96))
    s.add(sap, "#c98a4b")
    face = poly(wobbly_circle(C, C, 246, [(2.5, 0.3), (1.8, 2.0), (1.2, 4.1)], n=96))
    s.add(face, s.radial(pith[0], pith[1], 250, [(0, "#fbdca6"), (0.55, "#efc283"), (0.9, "#dfa865"),
                                                   (1, "#cf9452")]))
    # growth rings round the pith, slightly uneven
    radii = [34, 66, 96, 126, 154, 181, 206, 228]
    for k, r in enumerate(radii):
        amps = [(rng.uniform(1.5, 3.5), rng.uniform(0, 6)), (rng.uniform(1, 2.5), rng.uniform(0, 6)),
                (rng.uniform(0.5, 1.5), rng.uniform(0, 6))]
        pts = wobbly_circle(pith[0], pith[1], r, amps, n=(64 if r < 120 else 96) // (2 if simple else 1))
        w = 4.2 if k % 2 == 0 else 2.8
        s.add(stroke(pts, w, closed=True, join="mitre"), "#b9783e", 0.7 if k % 2 == 0 else 0.5)
    s.add(circle(pith[0], pith[1], 12, 12), "#c68849")
    s.add(circle(pith[0], pith[1], 5.5, 8), "#8a5428")

    # cracks from the bark towards the middle, each with a lit lip
    def crack(deg, r_in, width):
        pts_l, pts_r, mid = [], [], []
        steps = 5
        for i in range(steps + 1):
            t = i / steps
            r = 252 - (252 - r_in) * t
            aa = deg + (rng.uniform(-2.2, 2.2) if 0 < i < steps else 0)
            half = width * (1 - t) / 2 + 0.4
            pts_l.append(polar(C, C, r, aa - math.degrees(half / r)))
            pts_r.append(polar(C, C, r, aa + math.degrees(half / r)))
            mid.append(polar(C, C, r, aa))
        shape = poly(pts_l + pts_r[::-1])
        s.add(shape, "#6e3d1c")
        lip = poly(pts_l + mid[::-1])
        s.add(translate(lip, 0, -2).difference(shape), "#fff0cf", 0.55)

    crack(-58, 168, 13)
    crack(118, 150, 15)
    if not simple:
        crack(205, 196, 10)
        crack(24, 210, 8)

    # a small knot
    knot = ellipse(C + 88, C + 104, 15, 10, angle=35)
    s.add(grow(knot, 5), "#c98b4c", 0.8)
    s.add(knot, "#9c5f2c")
    s.add(ellipse(C + 86, C + 102, 6, 3.5, angle=35), "#6b3a18")

    # soft sheen on the upper left of the face
    sheen = circle(C - 10, C - 10, 228, 32).difference(circle(C + 16, C + 20, 232, 32))
    s.add(sheen, "#fff7df", 0.28)

    cuts = radial_cuts((C + 10, C - 6), [-96, -8, 78, 172], rng, jitter=16)
    return s, outline, cuts


def log_target(out_dir):
    s, outline, cuts = log_svg()
    return write_breakable(s, outline, cuts, out_dir, "target_log")


# ------------------------------------------------------------------ boss: saw disc


def boss_saw(out_dir):
    """A spinning steel saw disc with one furious red eye."""
    rng = random.Random(11)
    s = Svg(SIZE, SIZE)
    R = BOSS_SAW_RIM  # knives stick in the disc, between the teeth
    teeth = []
    n = 16
    for i in range(n):
        a = 360 * i / n + 360 / n / 2  # teeth sit between the 16 rim positions
        base_l = polar(C, C, R - 6, a - 9)
        base_r = polar(C, C, R - 6, a + 9)
        tip = polar(C, C, 306, a + 5.5)
        hook = polar(C, C, 292, a + 8.5)
        teeth.append(poly([base_l, tip, hook, base_r]))
    teeth_u = union(*teeth)
    body = circle(C, C, R, 32)
    outline = grow(union(body, teeth_u), 7)
    s.add(outline, OUTLINE)
    # teeth: a two-tone steel with a bright edge
    s.add(teeth_u, s.linear(0, 0, SIZE, SIZE, [(0, "#e7eef7"), (0.5, "#aab6c8"), (1, "#7b879c")]))
    for i, t in enumerate(teeth):
        a = 360 * i / n + 360 / n / 2
        # the trailing face of each tooth is in shade
        shade = poly([(C, C), polar(C, C, 330, a + 1), polar(C, C, 330, a + 12)])
        s.add(t.intersection(shade), "#566176", 0.7)
    # disc body
    s.add(body, s.radial(C - 60, C - 70, 330, [(0, "#c2ccda"), (0.6, "#8d98ab"), (1, "#5d6679")]))
    # machined rings
    for r, w, col, op in [(246, 5, "#4d5568", 0.8), (232, 2.5, "#e6edf6", 0.5), (190, 4, "#4d5568", 0.55),
                          (182, 2, "#e6edf6", 0.35)]:
        s.add(ring(C, C, r - w / 2, r + w / 2, 32), col, op)
    # brushed highlight bands
    for a0, a1, op in [(200, 250, 0.35), (20, 55, 0.18)]:
        sector = poly([(C, C)] + [polar(C, C, 400, a) for a in range(a0, a1 + 1, 5)])
        s.add(ring(C, C, 196, 244, 32).intersection(sector), "#ffffff", op)
    # bolts on the face
    for i in range(8):
        a = 360 * i / 8 + 22.5
        x, y = polar(C, C, 214, a)
        s.add(circle(x, y, 13, 8), "#3f4658")
        s.add(circle(x, y, 10, 8), s.radial(x - 3, y - 3, 12, [(0, "#f1f5fa"), (1, "#8a95a8")]))
        s.add(stroke([(x - 5, y + 5), (x + 5, y - 5)], 2.6, cap="flat"), "#4a5266")
    # warning stripes on the hub ring
    hub_ring = ring(C, C, 118, 160, 32)
    s.add(hub_ring, "#f2b630")
    for i in range(12):
        a = 30 * i
        band = poly([polar(C, C, 110, a), polar(C, C, 110, a + 12), polar(C, C, 170, a + 20), polar(C, C, 170, a + 8)])
        s.add(hub_ring.intersection(band), "#1f1b2b")
    s.add(ring(C, C, 116, 122, 32), OUTLINE)
    s.add(ring(C, C, 158, 164, 32), OUTLINE)
    # the eye: dark socket, angry glowing iris, and a brow plate
    s.add(circle(C, C, 116, 40), "#262234")
    s.add(circle(C, C, 86, 40), s.radial(C, C, 86, [(0, "#fff3b0"), (0.35, "#ff9a3c"), (0.75, "#f0333f"),
                                                   (1, "#9b1430")]))
    s.add(ellipse(C, C + 4, 18, 40), OUTLINE)
    s.add(ellipse(C - 30, C - 36, 18, 11, angle=-30), "#ffffff", 0.8)
    brow = poly([(C - 128, C - 92), (C + 128, C - 92), (C + 128, C - 30), (C + 10, C + 6), (C - 10, C + 6),
                 (C - 128, C - 30)])
    brow = brow.intersection(circle(C, C, 128, 40))
    s.add(grow(brow, 5), OUTLINE)
    s.add(brow, s.linear(0, C - 90, 0, C, [(0, "#9aa6b9"), (1, "#5b6478")]))
    s.add(brow.difference(translate(brow, 0, 8)), "#dfe6f0", 0.55)
    rivets = [(C - 84, C - 62), (C + 84, C - 62)]
    for x, y in rivets:
        s.add(circle(x, y, 9, 8), "#2d3142")
        s.add(circle(x - 1.5, y - 1.5, 6, 8), "#c5cfdc")

    cuts = radial_cuts((C - 8, C + 12), [-62, 58, 178], rng, jitter=18)
    return write_breakable(s, outline, cuts, out_dir, "boss_saw")


# ------------------------------------------------------------------ boss: grumpy boulder


def boss_boulder(out_dir):
    """A grumpy round boulder with heavy brows, moss and glowing amber eyes."""
    rng = random.Random(23)
    s = Svg(SIZE, SIZE)
    R = BOSS_BOULDER_RIM
    edge = poly(wobbly_circle(C, C, R, [(4, 0.5), (3, 2.2), (2.5, 1.1), (1.5, 3.0)], n=120))
    outline = grow(edge, 9)
    s.add(outline, OUTLINE)
    s.add(edge, s.radial(C - 70, C - 90, 400, [(0, "#b9b3cf"), (0.5, "#8d86a8"), (1, "#5b5478")]))
    # lit top, shaded bottom: two tones on top of the gradient
    top = edge.intersection(circle(C - 26, C - 34, 270, 32))
    s.add(edge.difference(circle(C - 10, C - 22, 282, 32)), "#3f3958", 0.55)
    s.add(top.difference(circle(C + 8, C + 4, 262, 32)), "#e4def2", 0.35)
    # stone speckles and pits
    for i in range(26):
        r = rng.uniform(40, 262)
        a = rng.uniform(0, 360)
        x, y = polar(C, C, r, a)
        if abs(x - C) < 150 and C - 120 < y < C + 150:
            continue  # keep the face clear
        rr = rng.uniform(4, 11)
        s.add(ellipse(x, y, rr, rr * 0.7, angle=rng.uniform(0, 180), segs=8), "#4e4769", 0.6)
        s.add(ellipse(x - 1.5, y - 2, rr * 0.6, rr * 0.35, angle=rng.uniform(0, 180), segs=6), "#d7d1e8", 0.35)
    # moss clumps on the crown
    moss = union(*[circle(*polar(C, C, rng.uniform(250, 272), a), rng.uniform(22, 34), 12)
                   for a in range(-152, -26, 7)])
    moss = moss.intersection(edge)
    s.add(moss, "#4c9a44")
    s.add(moss.intersection(translate(moss, 0, 9)).difference(translate(moss, 0, 16)), "#275f2e", 0.6)
    s.add(moss.difference(translate(moss, 0, -6)), "#2d6a33", 0.8)
    s.add(moss.difference(translate(moss, 4, 7)), "#8fd67a", 0.7)
    for a in range(-146, -30, 11):
        x, y = polar(C, C, rng.uniform(240, 262), a + rng.uniform(-4, 4))
        s.add(circle(x, y, rng.uniform(3, 5), 6), "#b6ec98", 0.8)
    # cracks in the stone
    for pts in [[polar(C, C, 290, 128), polar(C, C, 250, 133), polar(C, C, 228, 124), polar(C, C, 196, 131)],
                [polar(C, C, 288, 32), polar(C, C, 252, 26), polar(C, C, 236, 36)],
                [polar(C, C, 290, 182), polar(C, C, 262, 188), polar(C, C, 240, 180), polar(C, C, 226, 190)]]:
        s.add(stroke(pts, 7), "#3b3452")
        s.add(translate(stroke(pts, 2.5), 3, 4), "#d5cfe6", 0.45)
    # brows: two heavy slabs sloping down to the nose
    brow_l = poly([(C - 170, C - 112), (C - 108, C - 140), (C - 12, C - 72), (C - 24, C - 46), (C - 160, C - 76)])
    brow_r = mirror_x(brow_l, C)
    for b in (brow_l, brow_r):
        b = grow(b, 10)
        s.add(grow(b, 7), OUTLINE)
        s.add(b, s.linear(0, C - 150, 0, C - 40, [(0, "#a59fbf"), (1, "#645d84")]))
        s.add(b.difference(translate(b, 0, 9)), "#ece7f7", 0.5)
    # eye sockets with glowing eyes under the brows
    for sx in (-1, 1):
        ex = C + sx * 84
        sock = ellipse(ex, C - 20, 52, 36)
        s.add(sock.difference(grow(brow_l if sx < 0 else brow_r, 14)), "#2a2540")
        eye = ellipse(ex + sx * 4, C - 14, 30, 22)
        eye = eye.difference(grow(brow_l if sx < 0 else brow_r, 16))
        s.add(eye, s.radial(ex, C - 12, 34, [(0, "#fff7c2"), (0.45, "#ffc93c"), (1, "#e77b12")]))
        s.add(circle(ex - sx * 6, C - 10, 9, 8), "#2a1b12")
        s.add(circle(ex - sx * 6 - 3, C - 13, 3, 6), "#ffffff", 0.9)
    # nose
    nose = poly(bezier((C - 6, C - 40), (C - 40, C + 20), (C - 48, C + 46), (C - 20, C + 52)) +
                bezier((C + 20, C + 52), (C + 48, C + 46), (C + 40, C + 20), (C + 6, C - 40)))
    s.add(grow(nose, 7), OUTLINE)
    s.add(nose, s.linear(C - 40, 0, C + 40, 0, [(0, "#b6b0cf"), (1, "#6b6490")]))
    s.add(ellipse(C - 18, C + 4, 8, 20, angle=15), "#efeaf8", 0.45)
    # grim mouth with a couple of square teeth
    mouth = poly(bezier((C - 112, C + 128), (C - 60, C + 90), (C + 60, C + 90), (C + 112, C + 128)) +
                 bezier((C + 100, C + 146), (C + 50, C + 120), (C - 50, C + 120), (C - 100, C + 146)))
    s.add(grow(mouth, 6), OUTLINE)
    s.add(mouth, "#2a2540")
    for tx in (-34, 22):
        tooth = poly([(C + tx, C + 104), (C + tx + 20, C + 104), (C + tx + 18, C + 128), (C + tx + 2, C + 128)])
        s.add(tooth.intersection(mouth), "#e8e2d2")
    s.add(stroke([(C - 130, C + 124), (C - 112, C + 128)], 8), OUTLINE)
    s.add(stroke([(C + 130, C + 124), (C + 112, C + 128)], 8), OUTLINE)

    cuts = radial_cuts((C + 4, C + 70), [-84, 28, 150], rng, jitter=16)
    return write_breakable(s, outline, cuts, out_dir, "boss_boulder")


# ------------------------------------------------------------------ boss: jelly donut


def boss_donut(out_dir):
    """A frosted candy donut with a sly grin, one winking eye and sprinkles."""
    rng = random.Random(5)
    s = Svg(SIZE, SIZE)
    R = BOSS_DONUT_RIM
    dough = poly(wobbly_circle(C, C, R, [(3, 0.2), (2, 1.7), (1.5, 2.9)], n=120))
    outline = grow(dough, 9)
    s.add(outline, OUTLINE)
    s.add(dough, s.radial(C - 40, C - 50, 360, [(0, "#f6c37a"), (0.7, "#e3964a"), (1, "#b8642a")]))
    s.add(dough.difference(circle(C - 8, C - 12, 280, 32)), "#8e4a1f", 0.5)
    # icing with drips
    pts = []
    n = 180
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 236 + 7 * math.sin(3 * a + 0.4) + 4 * math.sin(5 * a + 1.1)
        # drips: bumps outward at a few angles
        for da, depth in [(0.4, 30), (1.3, 22), (2.2, 34), (3.0, 18), (3.9, 28), (4.8, 24), (5.7, 32)]:
            d = math.atan2(math.sin(a - da), math.cos(a - da))
            r += depth * math.exp(-(d / 0.11) ** 2)
        pts.append((C + r * math.cos(a), C + r * math.sin(a)))
    icing = poly(pts)
    s.add(grow(icing, 4), "#8a2d5a", 0.65)
    s.add(icing, s.radial(C - 60, C - 70, 330, [(0, "#ffc2df"), (0.55, "#ff7fb8"), (1, "#e0457f")]))
    s.add(icing.difference(translate(icing, 10, 12)), "#ffe6f2", 0.6)
    s.add(icing.difference(translate(icing, -8, -10)), "#b52d66", 0.45)
    # sprinkles kept away from the face
    cols = ["#ffe45c", "#5ee0e6", "#ffffff", "#7d6bff", "#8cf08a"]
    placed = []
    while len(placed) < 34:
        r = rng.uniform(150, 236)
        a = rng.uniform(0, 360)
        x, y = polar(C, C, r, a)
        if any((x - px) ** 2 + (y - py) ** 2 < 30 ** 2 for px, py in placed):
            continue
        placed.append((x, y))
        ang = math.radians(rng.uniform(0, 180))
        l = 9
        sp = stroke([(x - l * math.cos(ang), y - l * math.sin(ang)), (x + l * math.cos(ang), y + l * math.sin(ang))], 7)
        s.add(translate(sp, 1.5, 2), "#8a2d5a", 0.5)
        s.add(sp, cols[len(placed) % len(cols)])
    # centre hole turned into a face: jelly-filled mouth
    hole = circle(C, C + 58, 70, 32)
    s.add(grow(hole, 8), "#b52d66", 0.6)
    s.add(grow(hole, 2), OUTLINE)
    s.add(hole, s.radial(C, C + 80, 80, [(0, "#ff5a6e"), (0.7, "#c81d4a"), (1, "#7a0c2e")]))
    tongue = ellipse(C + 12, C + 100, 36, 22).intersection(hole)
    s.add(tongue, "#ff9aa8")
    # teeth along the top lip of the grin
    lip = ellipse(C, C + 20, 78, 34).intersection(hole)
    s.add(lip, "#ffffff")
    for x in (C - 24, C, C + 24):
        s.add(stroke([(x, C + 22), (x, C + 50)], 3, cap="flat").intersection(lip), "#d9c7d6")
    # eyes: one open, one winking
    ex, ey = C - 82, C - 66
    s.add(ellipse(ex, ey, 40, 46), OUTLINE)
    s.add(ellipse(ex, ey, 33, 39), "#ffffff")
    s.add(ellipse(ex + 8, ey + 6, 19, 23), "#2b1a3d")
    s.add(circle(ex + 1, ey - 4, 7, 8), "#ffffff")
    wink = stroke(bezier((C + 44, C - 60), (C + 64, C - 90), (C + 104, C - 90), (C + 124, C - 60), n=12), 13)
    s.add(wink, OUTLINE)
    for x0, y0, x1, y1 in [(C + 52, C - 82, C + 40, C - 98), (C + 84, C - 92, C + 84, C - 110),
                           (C + 116, C - 82, C + 128, C - 98)]:
        s.add(stroke([(x0, y0), (x1, y1)], 7), OUTLINE)
    # blush
    s.add(ellipse(C - 130, C + 8, 26, 14), "#ff4f8a", 0.55)
    s.add(ellipse(C + 130, C + 8, 26, 14), "#ff4f8a", 0.55)

    cuts = radial_cuts((C - 6, C - 4), [-110, 8, 124], rng, jitter=18)
    return write_breakable(s, outline, cuts, out_dir, "boss_donut")


# ------------------------------------------------------------------ citrus slice


def orange_target(out_dir):
    """A juicy orange slice seen end-on: a second ordinary target that breaks along its segments."""
    rng = random.Random(31)
    s = Svg(SIZE, SIZE)
    outline = circle(C, C, RIM + 6, 32)
    s.add(outline, OUTLINE)
    s.add(circle(C, C, RIM - 5, 32), s.radial(C, C, RIM, [(0.85, "#ff9a1c"), (0.95, "#f07a0c"), (1, "#c85a08")]))
    # pores in the peel
    pores = []
    for i in range(60):
        a = 360 * i / 60 + rng.uniform(-2, 2)
        x, y = polar(C, C, rng.uniform(272, 288), a)
        pores.append(circle(x, y, rng.uniform(1.6, 2.6), 2))
    s.add(union(*pores), "#c85a08", 0.6)
    s.add(circle(C, C, 262, 32), "#fff1d6")  # pith
    s.add(ring(C, C, 248, 262, 32), "#ffe0a8")
    count = 10
    gap = 5.0
    seg_cols = s.radial(C, C, 250, [(0, "#ffd36b"), (0.5, "#ffb52e"), (1, "#ff8f1c")])
    for i in range(count):
        a0 = 360 * i / count + 0.5
        a1 = 360 * (i + 1) / count - 0.5
        seg = poly([polar(C, C, 26, (a0 + a1) / 2)] + [polar(C, C, 244, a0 + (a1 - a0) * k / 10) for k in range(11)])
        seg = grow(seg, -gap / 2, join="round")
        seg = grow(seg, 6).intersection(grow(seg, 0))  # round the corners a little
        s.add(seg, seg_cols)
        # juice sacs: a few light teardrops
        for _ in range(5):
            r = rng.uniform(80, 220)
            am = rng.uniform(a0 + 6, a1 - 6)
            x, y = polar(C, C, r, am)
            sac = ellipse(x, y, 5, 13, angle=am + 90, segs=6)
            s.add(sac.intersection(seg), "#fff0b0", 0.6)
    s.add(circle(C, C, 24, 16), "#fff1d6")
    for a, r in [(24, 150), (168, 120), (290, 170)]:
        x, y = polar(C, C, r, a)
        seed = ellipse(x, y, 8, 14, angle=a + 90, segs=8)
        s.add(grow(seed, 2.5), "#c77d1c")
        s.add(seed, "#fff8e6")
    sheen = circle(C - 10, C - 10, 236, 32).difference(circle(C + 18, C + 22, 240, 32))
    s.add(sheen, "#ffffff", 0.3)
    # cuts run along the membranes between segments, from the core out
    cuts = []
    for k in (1, 4, 7):
        a = 360 * k / count
        cuts.append([polar(C, C, 0, 0), polar(C, C, 120, a), polar(C, C, 246, a), polar(C, C, 420, a + 4)])
    return write_breakable(s, outline, cuts, out_dir, "target_orange")
