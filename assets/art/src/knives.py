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


DESIGNS = [kitchen, dagger, cleaver, scimitar, tanto, serrated, kunai, golden, crystal, ember]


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
