"""The knife designs of the collection, all on an 80x320 canvas, tip up, handle down.

Each knife is a set of parts; the union of the parts grown by the outline width gives the one
dark outline, then the parts are painted on top with two or three tones each.
"""
import math

from shapely.geometry import box

from artlib import (OUTLINE, Svg, bezier, circle, ellipse, grow, mirror_x, poly, rrect, star_points, stroke,
                    translate, union, ring)

W, H = 80, 320
CX = 40.0
OUT_W = 5.0  # outline width

STEEL = [(0, "#f6f9fc"), (0.45, "#c9d2de"), (0.55, "#9aa6b8"), (1, "#6f7a8e")]
GOLD = [(0, "#fff3b0"), (0.4, "#ffd54a"), (0.75, "#f5a623"), (1, "#b86e0f")]
GOLD_DARK = "#a0600c"


class Knife:
    def __init__(self, name, display):
        self.name, self.display = name, display
        self.svg = Svg(W, H)
        self.parts = []
        self.paint = []  # deferred (geom, fill, opacity)

    def part(self, geom, fill, opacity=None):
        self.parts.append(geom)
        self.paint.append((geom, fill, opacity))

    def detail(self, geom, fill, opacity=None):
        self.paint.append((geom, fill, opacity))

    def text(self, tolerance=0.2):
        self.svg.tolerance = tolerance
        silhouette = union(*self.parts)
        self.outline = grow(silhouette, OUT_W)
        self.svg.add(self.outline, OUTLINE)
        for geom, fill, op in self.paint:
            self.svg.add(geom, fill, op)
        return self.svg.render()

    def write(self, out_dir):
        with open(f"{out_dir}/{self.name}.svg", "w") as f:
            f.write(self.text())
        silhouette = union(*self.parts)
        tip_y = self.outline.bounds[1]
        return dict(file=f"{self.name}.svg", name=self.name, displayName=self.display,
                    tipOffsetPx=H / 2 - tip_y, silhouette=silhouette)


def steel(k, x0=10, x1=70):
    return k.svg.linear(x0, 0, x1, 0, STEEL)


def gold(k, x0=8, x1=72, y=None):
    if y is not None:
        return k.svg.linear(0, y[0], 0, y[1], GOLD)
    return k.svg.linear(x0, 0, x1, 0, GOLD)


def halves(geom, x):
    left = geom.intersection(box(-100, -100, x, 500))
    right = geom.intersection(box(x, -100, 200, 500))
    return left, right


def wrap_bands(area, y0, y1, step, slope, width, fill, k, opacity=None):
    """Diagonal wraps across a grip."""
    bands = []
    y = y0
    while y < y1 + 20:
        bands.append(stroke([(0, y), (W, y - slope)], width, cap="flat"))
        y += step
    k.detail(union(*bands).intersection(area), fill, opacity)


def rivet(k, x, y, r=5):
    k.detail(circle(x, y, r, 8), "#3b3f4e")
    k.detail(circle(x - 0.8, y - 0.8, r - 1.6, 8), k.svg.radial(x - 2, y - 2, r, [(0, "#ffffff"), (1, "#9aa6b8")]))


# ------------------------------------------------------------------ designs


def kitchen():
    k = Knife("knife_kitchen", "Chef's Knife")
    blade = poly([(24, 194), (24, 46)] + bezier((24, 46), (24, 30), (28, 16), (33, 8), n=8, include_start=False) +
                 bezier((33, 8), (52, 40), (62, 80), (62, 130), n=16, include_start=False) + [(62, 194)])
    k.part(blade, steel(k, 24, 62))
    left, right = halves(blade, 34)
    k.detail(left, "#ffffff", 0.35)
    k.detail(blade.difference(translate(blade, -7, 0)), "#e9f1fa", 0.9)  # honed edge
    k.detail(stroke([(34, 60), (34, 188)], 1.6, cap="flat"), "#7d889b", 0.6)
    bolster = rrect(22, 190, 42, 16, 4)
    k.part(bolster, k.svg.linear(0, 190, 0, 206, [(0, "#d9e0ea"), (1, "#6f7a8e")]))
    handle = rrect(25, 202, 34, 112, 12)
    k.part(handle, k.svg.linear(25, 0, 59, 0, [(0, "#4a4658"), (0.5, "#2b2835"), (1, "#1c1a24")]))
    k.detail(rrect(29, 210, 7, 94, 3.5), "#6b6780", 0.55)
    for y in (228, 256, 284):
        rivet(k, 42, y)
    return k


def dagger():
    k = Knife("knife_dagger", "Dagger")
    half = bezier((CX, 8), (36, 40), (25, 100), (27, 194), n=18)
    blade = poly(half + [(2 * CX - x, y) for x, y in reversed(half)])
    k.part(blade, steel(k, 24, 56))
    left, right = halves(blade, CX)
    k.detail(left, "#ffffff", 0.3)
    k.detail(right, "#46506a", 0.25)
    fuller = poly([(CX - 3, 186), (CX - 3, 70), (CX, 56), (CX + 3, 70), (CX + 3, 186)])
    k.detail(fuller, "#5a6479", 0.85)
    k.detail(stroke([(CX - 1.6, 180), (CX - 1.6, 72)], 1.4, cap="flat"), "#e8eef6", 0.7)
    guard = union(rrect(8, 190, 64, 14, 7), circle(10, 197, 8, 8), circle(70, 197, 8, 8))
    k.part(guard, gold(k, y=(188, 206)))
    k.detail(rrect(14, 192, 52, 3.5, 1.8), "#fff8d6", 0.7)
    grip = rrect(31, 204, 18, 86, 5)
    k.part(grip, k.svg.linear(31, 0, 49, 0, [(0, "#e0523f"), (0.5, "#b5302c"), (1, "#7c1d22")]))
    wrap_bands(grip, 210, 290, 11, 7, 3.5, "#5a1418", k, 0.8)
    pommel = circle(CX, 300, 13, 12)
    k.part(pommel, k.svg.radial(36, 295, 16, GOLD))
    k.detail(circle(CX, 300, 6, 8), k.svg.radial(38, 298, 7, [(0, "#ff9aa6"), (0.5, "#e5193c"), (1, "#7d0b22")]))
    k.detail(circle(37.5, 297.5, 2, 6), "#ffffff", 0.9)
    return k


def cleaver():
    k = Knife("knife_cleaver", "Cleaver")
    blade = poly([(11, 206), (11, 32)] + bezier((11, 32), (11, 20), (16, 14), (26, 14), n=6, include_start=False) +
                 [(56, 14)] + bezier((56, 14), (64, 14), (69, 19), (69, 28), n=6, include_start=False) +
                 [(69, 206)])
    hole = circle(24, 36, 7.5, 10)
    blade = blade.difference(hole)
    k.part(blade, k.svg.linear(11, 0, 69, 0, [(0, "#dfe5ee"), (0.6, "#a9b3c3"), (1, "#7b8698")]))
    k.detail(blade.difference(translate(blade, -9, 0)), "#f3f7fb", 0.95)  # bevelled edge
    k.detail(stroke([(58, 28), (58, 200)], 1.5, cap="flat"), "#6d778a", 0.7)
    k.detail(grow(hole, 2.5).difference(hole).intersection(box(0, 36, 80, 60)), "#ffffff", 0.5)
    k.detail(rrect(15, 180, 40, 14, 3), "#6f7a8e", 0.35)  # worn patch near the heel
    ferrule = rrect(28, 202, 24, 14, 3)
    k.part(ferrule, k.svg.linear(0, 202, 0, 216, [(0, "#e4e9f0"), (1, "#6f7a8e")]))
    handle = union(rrect(29, 212, 22, 96, 9), circle(CX, 304, 12, 10))
    k.part(handle, k.svg.linear(29, 0, 51, 0, [(0, "#c8834a"), (0.5, "#9a5a2b"), (1, "#6b3a1a")]))
    k.detail(stroke([(34, 220), (35, 262), (33, 300)], 2, res=2), "#e0a56e", 0.6)
    k.detail(stroke([(45, 226), (46, 280)], 1.6, res=2), "#5a2f14", 0.6)
    k.detail(ring(CX, 304, 3.5, 6.5, 8), "#3b2212")
    return k


def scimitar():
    k = Knife("knife_scimitar", "Scimitar")
    left = bezier((29, 194), (25, 130), (28, 58), (56, 8), n=20)
    right = bezier((56, 8), (76, 44), (72, 120), (51, 194), n=20, include_start=False)
    blade = poly(left + right)
    k.part(blade, k.svg.linear(26, 0, 74, 0, STEEL))
    k.detail(blade.difference(translate(blade, -8, 2)), "#ffffff", 0.75)
    spine = stroke(bezier((33, 186), (30, 130), (34, 70), (52, 24), n=12), 3)
    k.detail(spine.intersection(blade), "#6f7a8e", 0.55)
    guard_pts = bezier((6, 186), (24, 206), (56, 206), (74, 186), n=12)
    guard = stroke(guard_pts, 12)
    k.part(guard, gold(k, y=(184, 206)))
    k.detail(circle(CX, 199, 7, 8), k.svg.radial(38, 197, 8, [(0, "#b7fff1"), (0.5, "#19c2a8"), (1, "#06655e")]))
    grip = rrect(32, 204, 16, 84, 6)
    k.part(grip, k.svg.linear(32, 0, 48, 0, [(0, "#3fd9c2"), (0.5, "#14a08f"), (1, "#0b5f5a")]))
    for y in (224, 248, 272):
        k.detail(rrect(31, y, 18, 5, 2), gold(k, y=(y, y + 5)))
    pommel = poly(bezier((30, 288), (26, 304), (40, 316), (56, 306), n=10) + [(50, 288)])
    k.part(pommel, gold(k, y=(286, 314)))
    k.detail(circle(47, 304, 3, 6), "#fff3b0", 0.9)
    return k


def tanto():
    k = Knife("knife_tanto", "Tanto")
    blade = poly([(27, 196), (27, 30), (33, 8), (53, 52), (53, 196)])
    k.part(blade, k.svg.linear(27, 0, 53, 0, [(0, "#e8edf3"), (0.6, "#a3adbd"), (1, "#5f6a7e")]))
    # tempered edge line (hamon) along the cutting edge
    wave = []
    for i in range(15):
        y = 190 - i * 9.5
        wave.append((45 + (2.5 if i % 2 else -1.5), y))
    hamon = poly([(53, 196)] + [(46, 196)] + wave + [(44, 50), (33, 12), (53, 52)])
    k.detail(hamon.intersection(blade), "#f7fbff", 0.9)
    k.detail(stroke([(27, 44), (53, 56)], 2, cap="flat").intersection(blade), "#4b5366", 0.7)  # yokote
    k.detail(stroke([(31, 60), (31, 190)], 1.5, cap="flat"), "#ffffff", 0.5)
    habaki = rrect(25, 190, 30, 12, 2)
    k.part(habaki, gold(k, y=(190, 202)))
    tsuba = ellipse(CX, 206, 27, 8, segs=12)
    k.part(tsuba, "#26232f")
    k.detail(ellipse(CX, 205, 27, 8, segs=12).difference(ellipse(CX, 207.5, 25, 7, segs=12)), "#c79a3a")
    grip = rrect(29, 213, 22, 90, 4)
    k.part(grip, "#1f1c29")
    diamonds = []
    for i in range(6):
        y = 222 + i * 14
        diamonds.append(poly([(CX, y - 6.5), (CX + 8, y), (CX, y + 6.5), (CX - 8, y)]))
    k.detail(union(*diamonds), "#f1e6cf")
    wrap_bands(grip, 214, 304, 14, 10, 3.5, "#3d3a4d", k)
    kashira = rrect(28, 300, 24, 13, 5)
    k.part(kashira, gold(k, y=(300, 313)))
    return k


def serrated():
    k = Knife("knife_serrated", "Hunter")
    spine = [(26, 194)]
    y = 180
    while y > 78:
        spine += [(26, y), (31, y - 5)]
        y -= 10
    spine += [(26, 70), (26, 56), (31, 38)]
    edge = bezier((38, 8), (56, 40), (60, 90), (58, 194), n=18)
    blade = poly(spine + [(38, 8)] + edge[1:])
    k.part(blade, steel(k, 24, 60))
    k.detail(blade.difference(translate(blade, -7, 0)), "#ffffff", 0.8)
    k.detail(poly([(31, 38), (38, 8), (42, 22), (34, 56)]).intersection(blade), "#ffffff", 0.4)  # clip bevel
    k.detail(stroke([(37, 64), (37, 190)], 1.6, cap="flat"), "#7d889b", 0.6)
    guard = rrect(18, 190, 46, 11, 5)
    k.part(guard, "#33313e")
    k.detail(rrect(20, 191.5, 42, 3, 1.5), "#8b879c", 0.7)
    handle = poly([(27, 200), (55, 200)] + bezier((55, 200), (60, 214), (52, 222), (55, 234), n=6) +
                  bezier((55, 234), (60, 246), (52, 254), (55, 266), n=6, include_start=False) +
                  bezier((55, 266), (60, 278), (56, 300), (50, 312), n=6, include_start=False) +
                  [(30, 312)] + bezier((30, 312), (24, 290), (24, 240), (27, 200), n=8, include_start=False))
    k.part(handle, k.svg.linear(25, 0, 58, 0, [(0, "#ffb15a"), (0.5, "#f57f17"), (1, "#b5520a")]))
    insert = rrect(33, 214, 12, 84, 6)
    k.detail(insert, "#2b2a35")
    k.detail(rrect(35, 218, 4, 74, 2), "#5b586b")
    k.detail(ring(CX, 304, 2.5, 5, 8), "#2b2a35")
    return k


def kunai():
    k = Knife("knife_kunai", "Kunai")
    blade = poly([(CX, 8), (63, 118), (47, 184), (33, 184), (17, 118)])
    k.part(blade, k.svg.linear(17, 0, 63, 0, [(0, "#9aa6bd"), (0.5, "#5d6880"), (1, "#343b4f")]))
    left, right = halves(blade, CX)
    k.detail(left.intersection(poly([(CX, 8), (CX, 184), (0, 118)])), "#c9d3e6", 0.55)
    k.detail(right.difference(grow(right, -4)), "#1f2433", 0.4)
    k.detail(stroke([(CX, 16), (CX, 176)], 2, cap="flat"), "#e9eef8", 0.8)
    k.detail(left.difference(grow(left, -3)).intersection(box(0, 0, CX - 1, 118)), "#ffffff", 0.6)
    grip = rrect(33, 182, 14, 96, 4)
    k.part(grip, k.svg.linear(33, 0, 47, 0, [(0, "#4f63b5"), (0.5, "#2d3e7a"), (1, "#1b2550")]))
    wrap_bands(grip, 186, 280, 9, 6, 3.5, "#7e92e0", k, 0.7)
    loop = ring(CX, 296, 9, 17, 12)
    k.part(loop, k.svg.linear(0, 279, 0, 313, [(0, "#aeb8cc"), (1, "#4d566b")]))
    k.detail(ring(CX, 296, 13, 15.5, 12).intersection(box(0, 279, 38, 300)), "#ffffff", 0.6)
    return k


def golden():
    k = Knife("knife_golden", "Royal Gold")
    half = bezier((CX, 6), (34, 30), (25, 80), (28, 120), n=12) + \
        bezier((28, 120), (30, 150), (24, 170), (29, 190), n=8, include_start=False)
    blade = poly(half + [(2 * CX - x, y) for x, y in reversed(half)])
    k.part(blade, gold(k, 24, 56))
    left, right = halves(blade, CX)
    k.detail(left, "#fff8d6", 0.45)
    k.detail(right, "#b86e0f", 0.3)
    k.detail(stroke([(CX, 30), (CX, 160)], 2.2, cap="round"), "#a0600c", 0.8)
    for y in (60, 100, 140):
        k.detail(poly(star_points(CX, y, 7, 2.5, 4, rot=-90)), "#fffbe6", 0.9)
    guard = union(stroke(bezier((8, 178), (12, 200), (68, 200), (72, 178), n=12), 10), circle(8, 176, 7, 8),
                  circle(72, 176, 7, 8))
    k.part(guard, gold(k, y=(170, 204)))
    k.detail(circle(8, 176, 3, 6), "#b86e0f")
    k.detail(circle(72, 176, 3, 6), "#b86e0f")
    gem = poly([(CX, 184), (CX + 10, 194), (CX, 206), (CX - 10, 194)])
    k.part(gem, k.svg.linear(30, 184, 50, 206, [(0, "#b8e6ff"), (0.4, "#2f8cff"), (1, "#13338f")]))
    k.detail(poly([(CX, 186), (CX - 7, 194), (CX, 196)]), "#ffffff", 0.7)
    grip = rrect(32, 204, 16, 80, 6)
    k.part(grip, k.svg.linear(32, 0, 48, 0, [(0, "#a774ff"), (0.5, "#6b34d6"), (1, "#3b1a86")]))
    wrap_bands(grip, 206, 286, 10, 6, 3.2, "#ffd54a", k, 0.9)
    pommel = union(circle(CX, 296, 13, 12), poly([(CX - 6, 306), (CX, 316), (CX + 6, 306)]))
    k.part(pommel, k.svg.radial(36, 290, 18, GOLD))
    k.detail(circle(CX, 296, 5.5, 8), "#e5193c")
    k.detail(circle(38.5, 294.5, 1.8, 6), "#ffffff", 0.9)
    return k


def crystal():
    k = Knife("knife_crystal", "Crystal Shard")
    pts = [(CX, 6), (58, 54), (54, 96), (62, 140), (50, 192), (30, 192), (18, 138), (25, 92), (21, 50)]
    blade = poly(pts)
    k.part(blade, "#6fdcff")
    spine = [(CX, 6), (42, 60), (37, 100), (43, 150), (CX, 192)]
    # facets: each triangle between the spine and the outline, in alternating tints
    tints_l = ["#c8f7ff", "#9cecff", "#b9b2ff", "#d8fbff"]
    tints_r = ["#3fb6ea", "#2a86d6", "#5c63e0", "#2f9be0"]
    left_out = [(CX, 6), (21, 50), (25, 92), (18, 138), (30, 192)]
    right_out = [(CX, 6), (58, 54), (54, 96), (62, 140), (50, 192)]
    for i in range(4):
        k.detail(poly([spine[i], left_out[i + 1], spine[i + 1]]).union(
            poly([spine[i], left_out[i], left_out[i + 1]])).intersection(blade), tints_l[i])
        k.detail(poly([spine[i], right_out[i + 1], spine[i + 1]]).union(
            poly([spine[i], right_out[i], right_out[i + 1]])).intersection(blade), tints_r[i])
    k.detail(stroke(spine, 1.6), "#ffffff", 0.8)
    for x, y, r in [(29, 70, 5), (33, 128, 3.5)]:
        k.detail(poly(star_points(x, y, r * 1.8, r * 0.45, 4)), "#ffffff", 0.95)
    guard = union(rrect(14, 188, 52, 12, 6), poly([(10, 194), (16, 186), (16, 202)]),
                  poly([(70, 194), (64, 186), (64, 202)]))
    k.part(guard, k.svg.linear(0, 186, 0, 202, [(0, "#f3f6fb"), (1, "#7f8aa3")]))
    grip = rrect(32, 198, 16, 88, 6)
    k.part(grip, k.svg.linear(32, 0, 48, 0, [(0, "#4c4a9e"), (0.5, "#2e2b6e"), (1, "#1b1946")]))
    wrap_bands(grip, 202, 288, 12, 7, 4, "#8ff0ff", k, 0.55)
    pommel = poly([(CX, 282), (51, 296), (CX, 316), (29, 296)])
    k.part(pommel, k.svg.linear(29, 282, 51, 316, [(0, "#d8fbff"), (0.5, "#5ccff5"), (1, "#2a5fd0")]))
    k.detail(poly([(CX, 285), (CX, 313), (31, 296)]), "#ffffff", 0.45)
    return k


def ember():
    k = Knife("knife_ember", "Ember Fang")
    left = [(28, 194), (26, 150), (22, 132), (27, 118), (24, 84), (20, 66), (27, 50), (34, 22), (CX, 6)]
    right = [(CX, 6), (50, 30), (58, 62), (54, 80), (60, 110), (55, 130), (57, 160), (52, 194)]
    blade = poly(left + right[1:])
    k.part(blade, k.svg.linear(20, 0, 60, 0, [(0, "#5a4870"), (0.5, "#2e2340"), (1, "#1a1324")]))
    left_h, _ = halves(blade, CX)
    k.detail(left_h.difference(grow(blade, -5)), "#9b86b8", 0.55)
    # glowing veins
    veins = union(stroke([(CX, 30), (37, 60), (43, 90), (38, 120), (42, 150), (CX, 186)], 5.5),
                  stroke([(37, 60), (29, 72)], 3.5), stroke([(43, 90), (51, 102)], 3.5),
                  stroke([(42, 150), (50, 164)], 3.5), stroke([(38, 120), (30, 134)], 3)).intersection(blade)
    k.detail(veins, "#ff5a1a")
    k.detail(grow(veins, -1.5), "#ffc23d")
    k.detail(grow(veins, -2.6), "#fff3b0", 0.9)
    guard = union(poly([(10, 186), (28, 192), (52, 192), (70, 186), (64, 202), (16, 202)]))
    k.part(guard, k.svg.linear(0, 186, 0, 202, [(0, "#5b5466"), (1, "#25212d")]))
    k.detail(poly([(14, 189), (28, 193), (52, 193), (66, 189), (64, 192), (16, 192)]), "#ff7a1a", 0.8)
    grip = rrect(31, 200, 18, 88, 5)
    k.part(grip, k.svg.linear(31, 0, 49, 0, [(0, "#4b3a33"), (0.5, "#2e231f"), (1, "#1a1412")]))
    wrap_bands(grip, 204, 290, 12, 8, 3.5, "#ff7a1a", k, 0.85)
    pommel = poly([(CX, 316), (28, 300), (31, 286), (49, 286), (52, 300)])
    k.part(pommel, k.svg.linear(0, 286, 0, 316, [(0, "#5b5466"), (1, "#25212d")]))
    k.detail(circle(CX, 298, 4.5, 8), "#ffb02e")
    k.detail(circle(CX, 298, 2, 6), "#fff3b0")
    return k


def talon():
    k = Knife("knife_talon", "Talon")
    # a claw: the blade sweeps out to the right and hooks back to its point
    outer = bezier((30, 196), (20, 120), (34, 40), (62, 10), n=20)
    inner = bezier((62, 10), (52, 44), (44, 110), (52, 196), n=20, include_start=False)
    blade = poly(outer + inner)
    k.part(blade, k.svg.linear(20, 0, 64, 0, [(0, "#3a3f52"), (0.5, "#23273a"), (1, "#14161f")]))
    k.detail(blade.difference(translate(blade, 5, 2)), "#c7ccdd", 0.85)  # the honed inner curve
    k.detail(stroke(bezier((34, 186), (28, 130), (38, 60), (58, 18), n=12), 1.6), "#8a90a8", 0.6)
    guard = rrect(20, 190, 40, 12, 6)
    k.part(guard, k.svg.linear(0, 190, 0, 202, [(0, "#e34d4d"), (1, "#7a1620")]))
    grip = rrect(31, 200, 18, 76, 6)
    k.part(grip, k.svg.linear(31, 0, 49, 0, [(0, "#3b3845"), (0.5, "#24222c"), (1, "#15141a")]))
    wrap_bands(grip, 204, 276, 10, 7, 3.5, "#e34d4d", k, 0.85)
    ring_ = ring(CX, 294, 10, 19, 14)
    k.part(ring_, k.svg.linear(0, 275, 0, 313, [(0, "#e34d4d"), (1, "#7a1620")]))
    k.detail(ring(CX, 294, 14, 17, 14).intersection(box(0, 275, 38, 296)), "#ffb0b0", 0.6)
    return k


def machete():
    k = Knife("knife_machete", "Machete")
    blade = poly([(22, 200), (20, 60)] + bezier((20, 60), (20, 30), (40, 10), (66, 8), n=10, include_start=False) +
                 bezier((66, 8), (70, 40), (66, 120), (60, 200), n=12, include_start=False))
    k.part(blade, k.svg.linear(20, 0, 68, 0, [(0, "#cfd6de"), (0.55, "#9aa3ad"), (1, "#5e6670")]))
    k.detail(blade.difference(translate(blade, -8, 0)), "#f4f7fa", 0.9)
    k.detail(stroke([(27, 70), (28, 194)], 2, cap="flat"), "#6d7580", 0.6)
    k.detail(rrect(24, 120, 18, 40, 8), "#8a6a40", 0.25)  # a little rust from the jungle
    handle = union(rrect(26, 198, 30, 106, 10), poly([(26, 290), (20, 314), (56, 314), (56, 290)]))
    k.part(handle, k.svg.linear(20, 0, 58, 0, [(0, "#6fae4a"), (0.5, "#3f7d2a"), (1, "#22501a")]))
    for y in (222, 252, 282):
        rivet(k, 41, y, 4.5)
    k.detail(stroke([(30, 206), (30, 296)], 2, cap="flat"), "#a6d68a", 0.5)
    return k


def leaf():
    k = Knife("knife_leaf", "Leafblade")
    half = bezier((CX, 6), (12, 50), (10, 130), (33, 196), n=20)
    blade = poly(half + [(2 * CX - x, y) for x, y in reversed(half)])
    k.part(blade, k.svg.linear(12, 0, 68, 0, [(0, "#b9f27a"), (0.5, "#5bbf3a"), (1, "#2a7a25")]))
    left, right = halves(blade, CX)
    k.detail(left, "#ffffff", 0.18)
    veins = [stroke([(CX, 20), (CX, 192)], 2.6)]
    for y in range(50, 180, 24):
        veins.append(stroke([(CX, y + 14), (CX - 16, y)], 1.8))
        veins.append(stroke([(CX, y + 14), (CX + 16, y)], 1.8))
    k.detail(union(*veins).intersection(grow(blade, -3)), "#2a6b1f", 0.75)
    stem = rrect(35, 194, 10, 16, 3)
    k.part(stem, "#7a4e25")
    grip = union(rrect(31, 206, 18, 86, 8), circle(CX, 300, 12, 12))
    k.part(grip, k.svg.linear(28, 0, 52, 0, [(0, "#b07a45"), (0.5, "#7a4e25"), (1, "#4d2f14")]))
    k.detail(stroke(bezier((36, 212), (44, 240), (34, 262), (42, 292), n=10), 2, res=2), "#d8a46c", 0.6)
    k.detail(poly(star_points(CX, 300, 6, 2.5, 5)), "#b9f27a", 0.9)
    return k


def bone():
    k = Knife("knife_bone", "Fossil")
    # a chipped stone blade on a bone
    left = [(26, 192), (22, 160), (27, 140), (21, 112), (27, 84), (24, 56), (33, 30), (CX, 8)]
    right = [(CX, 8), (49, 34), (56, 62), (52, 88), (58, 118), (52, 146), (57, 170), (54, 192)]
    blade = poly(left + right[1:])
    k.part(blade, k.svg.linear(20, 0, 60, 0, [(0, "#9ea3a8"), (0.5, "#6f757c"), (1, "#484d54")]))
    chips = []
    for (x, y) in [(30, 60), (46, 80), (32, 118), (47, 140), (36, 168), (44, 40)]:
        chips.append(poly([(x, y - 9), (x + 7, y), (x, y + 9), (x - 7, y)]))
    k.detail(union(*chips).intersection(blade), "#c9ced3", 0.55)
    k.detail(blade.difference(translate(blade, 4, 0)), "#dfe3e7", 0.7)
    tie = rrect(22, 188, 36, 16, 5)
    k.part(tie, "#8a5a2b")
    wrap_bands(tie, 186, 206, 6, 3, 2.2, "#5a3818", k, 0.9)
    shaft = rrect(33, 200, 14, 90, 6)
    knob = union(circle(31, 300, 9, 12), circle(49, 300, 9, 12), circle(CX, 292, 8, 10))
    k.part(union(shaft, knob), k.svg.linear(22, 0, 58, 0, [(0, "#fffbea"), (0.6, "#e9dfc0"), (1, "#b8aa84")]))
    k.detail(stroke([(37, 208), (37, 286)], 1.8, cap="flat"), "#ffffff", 0.7)
    k.detail(circle(44, 250, 2.5, 6), "#b8aa84", 0.8)
    return k


def trident():
    k = Knife("knife_trident", "Trident")
    prongs = union(poly([(CX, 6), (46, 26), (45, 150), (35, 150), (34, 26)]),
                   poly([(14, 40), (22, 56), (24, 140), (16, 150), (12, 140)]),
                   poly([(66, 40), (58, 56), (56, 140), (64, 150), (68, 140)]))
    bar = poly(bezier((10, 140), (16, 176), (64, 176), (70, 140), n=12) + [(66, 140), (CX, 160), (14, 140)])
    head = union(prongs, bar, rrect(34, 150, 12, 40, 3))
    k.part(head, k.svg.linear(10, 0, 70, 0, [(0, "#9ff0ff"), (0.5, "#2fb5d6"), (1, "#106987")]))
    k.detail(head.difference(translate(head, 3, 0)), "#e8feff", 0.8)
    k.detail(circle(CX, 164, 6, 10), k.svg.radial(38, 162, 7, [(0, "#fff3b0"), (0.6, "#ffb02e"), (1, "#a0600c")]))
    collar = rrect(28, 188, 24, 12, 4)
    k.part(collar, gold(k, y=(188, 200)))
    shaft = rrect(34, 198, 12, 104, 5)
    k.part(shaft, k.svg.linear(34, 0, 46, 0, [(0, "#2f6fd6"), (0.5, "#1d3f8f"), (1, "#10225a")]))
    wrap_bands(shaft, 204, 300, 12, 5, 3, "#9ff0ff", k, 0.7)
    cap = rrect(30, 300, 20, 14, 6)
    k.part(cap, gold(k, y=(300, 314)))
    return k


def candy():
    k = Knife("knife_candy", "Candy Cane")
    half = bezier((CX, 8), (30, 30), (24, 90), (26, 196), n=16)
    blade = poly(half + [(2 * CX - x, y) for x, y in reversed(half)])
    k.part(blade, "#fff7f7")
    stripes = []
    for y in range(0, 220, 26):
        stripes.append(stroke([(0, y + 14), (W, y - 10)], 9, cap="flat"))
    k.detail(union(*stripes).intersection(blade), "#ee2a4a")
    left, right = halves(blade, CX)
    k.detail(left, "#ffffff", 0.35)
    k.detail(right, "#8a1026", 0.18)
    bow = union(ellipse(24, 198, 14, 9, angle=-20, segs=14), ellipse(56, 198, 14, 9, angle=20, segs=14),
                circle(CX, 199, 8, 10))
    k.part(bow, k.svg.linear(0, 188, 0, 210, [(0, "#7ee07a"), (1, "#2a8a35")]))
    k.detail(circle(CX, 199, 4, 8), "#c6f5b8")
    grip = rrect(32, 206, 16, 100, 8)
    k.part(grip, "#fff7f7")
    k.detail(union(*[stroke([(0, y + 8), (W, y - 6)], 6, cap="flat") for y in range(200, 320, 16)]).intersection(grip),
             "#ee2a4a")
    k.detail(grip.intersection(box(0, 0, 37, 320)), "#ffffff", 0.4)
    return k


def serpent():
    k = Knife("knife_serpent", "Serpent")
    # a blade that waves like a snake on its way to the point
    import math as _m
    left, right = [], []
    n = 26
    for i in range(n + 1):
        t = i / n
        y = 196 - t * 188
        w = 12 * (1 - t) ** 0.8 + 0.5
        x = CX + 7 * _m.sin(t * _m.pi * 4)
        left.append((x - w, y))
        right.append((x + w, y))
    blade = poly(left + list(reversed(right)))
    k.part(blade, k.svg.linear(18, 0, 62, 0, [(0, "#e6fff0"), (0.5, "#9fd8b5"), (1, "#4b8f6a")]))
    k.detail(blade.difference(translate(blade, -5, 0)), "#ffffff", 0.7)
    k.detail(stroke([(x, y) for (x, y) in [((a[0] + b[0]) / 2, a[1]) for a, b in zip(left, right)]][2:-2], 1.6),
             "#2f6b4b", 0.6)
    head = poly([(10, 196), (CX, 186), (70, 196), (CX, 208)])
    k.part(head, k.svg.linear(0, 186, 0, 208, [(0, "#4fd18b"), (1, "#1b6b43")]))
    k.detail(circle(22, 196, 3, 6), "#ffe44a")
    k.detail(circle(58, 196, 3, 6), "#ffe44a")
    grip = rrect(32, 204, 16, 92, 7)
    k.part(grip, k.svg.linear(32, 0, 48, 0, [(0, "#3fbf7a"), (0.5, "#1f7a4b"), (1, "#0f4a2c")]))
    scales = []
    for i in range(7):
        y = 212 + i * 12
        scales.append(ring(CX, y, 4, 6, 10).intersection(box(0, y, 80, y + 7)))
    k.detail(union(*scales).intersection(grip), "#9ff0c0", 0.8)
    tail = poly(bezier((32, 294), (28, 306), (44, 318), (50, 304), n=8) + [(48, 294)])
    k.part(tail, k.svg.linear(0, 294, 0, 316, [(0, "#3fbf7a"), (1, "#0f4a2c")]))
    return k


def bolt():
    k = Knife("knife_bolt", "Thunderbolt")
    blade = poly([(CX + 2, 6), (58, 62), (44, 70), (60, 122), (45, 128), (54, 196), (28, 196), (33, 136), (20, 130),
                  (30, 78), (18, 72)])
    k.part(blade, k.svg.linear(18, 0, 60, 0, [(0, "#fffbd0"), (0.45, "#ffe23a"), (1, "#f29a0a")]))
    k.detail(blade.difference(grow(blade, -4)).intersection(box(0, 0, CX, 320)), "#ffffff", 0.8)
    k.detail(grow(blade, -7), "#fffbe6", 0.55)
    guard = union(rrect(14, 190, 52, 12, 6), poly(star_points(14, 196, 9, 4, 4)), poly(star_points(66, 196, 9, 4, 4)))
    k.part(guard, k.svg.linear(0, 188, 0, 204, [(0, "#6a7cff"), (1, "#2a2f8f")]))
    grip = rrect(32, 200, 16, 92, 6)
    k.part(grip, k.svg.linear(32, 0, 48, 0, [(0, "#4a5bd6"), (0.5, "#2a2f8f"), (1, "#171a52")]))
    zig = stroke([(CX, 206), (44, 222), (36, 238), (44, 254), (36, 270), (CX, 286)], 3)
    k.detail(zig.intersection(grip), "#ffe23a")
    pommel = poly(star_points(CX, 302, 13, 6, 5))
    k.part(pommel, k.svg.linear(0, 288, 0, 316, [(0, "#fffbd0"), (1, "#f29a0a")]))
    return k


DESIGNS = [kitchen, dagger, cleaver, scimitar, tanto, serrated, kunai, golden, crystal, ember, talon, machete, leaf,
           bone, trident, candy, serpent, bolt]


def light_text(name, tolerance=0.6):
    """A coarser copy of one design, for embedding in bigger pictures."""
    return next(d for d in DESIGNS if d.__name__ == name)().text(tolerance)


def all_knives(out_dir):
    infos = [d().write(out_dir) for d in DESIGNS]
    # The collection shows this for knives not yet bought: the dagger's shape, in shadow.
    base = next(i for i in infos if i["name"] == "knife_dagger")["silhouette"]
    s = Svg(W, H)
    s.add(grow(base, OUT_W), "#5a6390")
    s.add(grow(base, 1), "#2a3052")
    s.add(grow(base, -5).intersection(box(0, 0, CX, H)), "#363d66")
    with open(f"{out_dir}/knife_locked.svg", "w") as f:
        f.write(s.render())
    # The knife counter's glyph: a plain white knife the engine tints.
    c = Svg(48, 144)
    blade = poly(bezier((24, 6), (34, 24), (36, 60), (35, 84), n=10) + [(13, 84)] +
                 bezier((13, 84), (12, 60), (14, 24), (24, 6), n=10, include_start=False))
    c.add(blade, "#ffffff")
    c.add(blade.intersection(box(24, 0, 48, 90)), "#d9dde6")
    c.add(rrect(7, 86, 34, 9, 4.5), "#ffffff")
    c.add(rrect(17, 97, 14, 40, 6), "#ffffff")
    c.add(rrect(17, 97, 14, 40, 6).intersection(box(24, 0, 48, 144)), "#d9dde6")
    with open(f"{out_dir}/icon_knife_counter.svg", "w") as f:
        f.write(c.render())
    for i in infos:
        del i["silhouette"]
    return infos
