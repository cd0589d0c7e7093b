"""Full-screen pictures: the play-field backdrop, the title logo, the splash art and the program's
icon."""
import math
import random
import re

from shapely.geometry import box

from artlib import (OUTLINE, Svg, circle, ellipse, grow, poly, polar, ring, rrect, star_points, stroke, translate,
                    union, rotate, scale, wobbly_circle, fmt)

SW, SH = 1080, 1920


def write_text(text, out_dir, name):
    if out_dir is None:
        return text
    with open(f"{out_dir}/{name}.svg", "w") as f:
        f.write(text)
    return f"{name}.svg"


def embed(svg_text, transform, prefix):
    """The body of another of our SVGs inside <g transform>, its gradient ids made unique."""
    defs = re.search(r"<defs>(.*?)</defs>", svg_text, re.S)
    body = re.sub(r"^.*?<svg[^>]*>", "", svg_text, flags=re.S)
    body = re.sub(r"<defs>.*?</defs>", "", body, flags=re.S).replace("</svg>", "")
    d = defs.group(1) if defs else ""
    d = re.sub(r'id="([a-z]\d+)"', lambda m: f'id="{prefix}{m.group(1)}"', d)
    body = re.sub(r"url\(#([a-z]\d+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    return d, f'<g transform="{transform}">{body}</g>'


# What covers the whole screen is drawn for every shape the game fills: as wide as the widest
# (3:4, 1440 x 1920 on the reference scale) and as tall as the tallest (9:21, 1080 x 2520), and
# never stretched. The play field's backdrop stands on the screen's bottom edge, as the field
# stands on the waiting knife, so the reference screen is its lower 1080 x 1920 (a taller screen
# shows more sky); the splash's is centred on the screen, so the reference is its middle.
BW, BH = 1440, 2520
OX = (BW - SW) // 2


def backdrop_layers(s, glow_y=600, simple=False, oy=BH - SH):
    """The night field over the whole cover; `glow_y` is where its soft light stands, in
    pixels of the reference screen, whose top is `oy` down the cover."""
    OY = oy
    def rect(fill):
        s.raw(f'<rect x="0" y="0" width="{BW}" height="{BH}" fill="{fill}"/>')

    rect(s.linear(0, 0, 0, BH, [(0, "#22284a"), (0.55, "#171b33"), (1, "#0d0f1f")]))
    # faint diagonal bands give the dark field some texture without distracting
    if not simple:
        bands = []
        for i in range(-8, 18):
            x = i * 180
            bands.append(poly([(x, 0), (x + 70, 0), (x + 70 - 1180, BH), (x - 1180, BH)]))
        s.add(union(*bands).intersection(box(0, 0, BW, BH)), "#ffffff", 0.016)
    # a soft light where the target turns
    cx, gy = BW // 2, glow_y + OY
    glow = s.radial(cx, gy, 760, [(0, "#4b4f9a", 0.55), (0.5, "#353a7a", 0.22), (1, "#353a7a", 0)])
    s.raw(f'<circle cx="{cx}" cy="{gy}" r="760" fill="{glow}"/>')
    # specks of dust, as many to the area as on the reference screen
    rng = random.Random(3)
    specks = []
    for _ in range(35 if simple else 98):
        x, y = rng.uniform(20, BW - 20), rng.uniform(20, BH - 20)
        specks.append(circle(x, y, rng.uniform(1.5, 4), 2))
    s.add(union(*specks), "#c9d0ff", 0.16)
    # vignette
    rect(s.radial(cx, 900 + OY, 1250, [(0.45, "#05060d", 0), (0.8, "#05060d", 0.35), (1, "#05060d", 0.75)]))


def backdrop(out_dir):
    s = Svg(BW, BH)
    s.tolerance = 0.5
    backdrop_layers(s)
    return write_text(s.render(), out_dir, "backdrop")


def backdrop_spot(out_dir):
    """The soft light on the floor under the waiting knife: the game keeps it at the knife's
    place, near the bottom of whatever screen it plays on."""
    w, h = 600, 180
    s = Svg(w, h)
    spot = s.radial(w / 2, h / 2, w / 2, [(0, "#5a5fb0", 0.3), (1, "#5a5fb0", 0)])
    s.raw(f'<ellipse cx="{w // 2}" cy="{h // 2}" rx="{w // 2}" ry="{h // 2}" fill="{spot}"/>')
    return write_text(s.render(), out_dir, "backdrop_spot")


# ------------------------------------------------------------------ the title


def letter_paths(w):
    """Centre lines of the letters Z u z o d (o left out: it is drawn as a little log)."""
    top_x, bot_x, top_c = 183, 277, 123
    letters = []
    x = 0
    letters.append(("Z", [[(x, top_c), (x + 136, top_c), (x, bot_x), (x + 136, bot_x)]], x, 136))
    x += 136 + w + 18
    u = [(x, top_x), (x, 227)] + [polar(x + 50, 227, 50, 180 - 180 * i / 12) for i in range(13)][1:]
    letters.append(("u", [u, [(x + 100, top_x), (x + 100, bot_x)]], x, 100))
    x += 100 + w + 18
    letters.append(("z", [[(x, top_x), (x + 92, top_x), (x, bot_x), (x + 92, bot_x)]], x, 92))
    x += 92 + w + 18
    letters.append(("o", [], x, 96))
    x += 96 + w + 18
    ring_pts = [polar(x + 48, 230, 47, a) for a in range(0, 360, 12)]
    letters.append(("d", [ring_pts + [ring_pts[0]], [(x + 97, top_c), (x + 97, bot_x)]], x, 97))
    return letters, x + 97


def logo_svg(width=1000, height=420, tolerance=0.35):
    w = 46
    letters, total = letter_paths(w)
    s = Svg(width, height)
    s.tolerance = tolerance
    ox = (width - total) / 2
    oy = -20
    shapes = []
    bounce = [0, -10, 4, -6, 2]
    for i, (ch, lines, x, lw) in enumerate(letters):
        g = union(*[stroke(l, w, join="round", res=5) for l in lines]) if lines else None
        if g is not None:
            g = translate(g, ox, oy + bounce[i])
            g = rotate(g, (-4 if i % 2 else 3), g.centroid)
        shapes.append((ch, g, x + ox, lw))
    text = union(*[g for _, g, _, _ in shapes if g is not None])
    text = rotate(text, -4, (width / 2, height / 2))
    # the o is a little log seen end-on
    o_ch, _, ox_o, _ = shapes[3]
    ocx, ocy = ox_o + 48, 230 + oy + bounce[3]
    ocx, ocy = rotate(circle(ocx, ocy, 1, 4), -4, (width / 2, height / 2)).centroid.coords[0]
    log = circle(ocx, ocy, 62, 24)
    depth = 16
    silhouette = union(text, log)
    outline = grow(silhouette, 14)
    s.add(union(outline, translate(outline, 0, depth)), OUTLINE)
    s.add(translate(text, 0, depth).difference(grow(text, -1)), s.linear(0, 100, 0, 330, [(0, "#e0561b"), (1, "#8a2a0c")]))
    s.add(translate(log, 0, depth).difference(grow(log, -1)), "#4a2713")
    s.add(text, s.linear(0, 90, 0, 320, [(0, "#fff8d0"), (0.45, "#ffd54a"), (1, "#ff9f1c")]))
    s.add(text.difference(translate(text, 0, 10)), "#ffffff", 0.55)
    # log: bark, face, rings
    s.add(log, s.radial(ocx, ocy, 62, [(0.8, "#8d552e"), (1, "#5b321a")]))
    face = circle(ocx, ocy, 48, 24)
    s.add(face, s.radial(ocx - 4, ocy - 4, 52, [(0, "#fbdca6"), (0.7, "#efc283"), (1, "#d49a5a")]))
    for r in (14, 26, 38):
        s.add(ring(ocx - 2, ocy + 2, r - 1.6, r + 1.6, 16), "#b9783e", 0.75)
    s.add(circle(ocx - 2, ocy + 2, 4, 6), "#8a5428")
    # a knife stuck in the log from below-right
    kx, ky = polar(ocx, ocy, 50, 60)
    return s, (kx, ky, ocx, ocy)


def logo(out_dir, knife_svg, tolerance=0.35):
    s, (kx, ky, ocx, ocy) = logo_svg(tolerance=tolerance)
    text = s.render()
    # the knife drawing stands on an 80x320 canvas with its tip at (40, 8); put the tip in the log
    ang = math.degrees(math.atan2(ocx - kx, -(ocy - ky)))  # tip pointing at the centre
    sc = 0.6
    if knife_svg is None:
        return write_text(text, out_dir, "logo"), text
    d, g = embed(knife_svg, f"translate({fmt(kx)} {fmt(ky)}) rotate({fmt(ang)}) scale({sc}) "
                            f"translate(-40 -20)", "k")
    text = text.replace("</defs>", d + "</defs>", 1)
    # knife goes behind the log face but above the outline: insert it right after the outlines
    parts = text.split("\n")
    parts.insert(2, g)
    text = "\n".join(parts)
    sparkle = poly(star_points(ocx - 40, ocy - 52, 22, 4, 4))
    s2 = Svg(1, 1)
    s2.add(sparkle, "#ffffff")
    spark = s2.render().split("\n")[0]
    spark = re.sub(r"^.*?<svg[^>]*>", "", spark)
    text = text.replace("</svg>", spark.replace("</svg>", "") + "</svg>")
    return write_text(text, out_dir, "logo"), text


def splash(out_dir, logo_text, target_text, knife_texts, rays_text):
    """The splash in two pictures: its backdrop with the turning light, drawn for every shape of
    screen and centred on it (its edges are cut on all but the widest and tallest), and over it the title, the target and the knives on a clear
    ground, fitted into the safe area: nothing of them comes near that picture's edges."""
    s = Svg(BW, BH)
    s.tolerance = 0.6
    oy = (BH - SH) // 2
    backdrop_layers(s, glow_y=1080, simple=True, oy=oy)
    base = s.render()
    rays_defs, rays_body = embed(rays_text, f"translate({BW // 2} {1080 + oy}) scale(1.5) translate(-512 -512)", "y")
    back = base.replace("</defs>", rays_defs + "</defs>", 1).replace("</svg>", rays_body + "</svg>")
    back_file = write_text(back, out_dir, "splash_backdrop")

    pieces_defs, pieces_body = [], []

    def put(text, transform, prefix):
        d, g = embed(text, transform, prefix)
        pieces_defs.append(d)
        pieces_body.append(g)

    tcx, tcy, tsc = 540, 1080, 1.05
    # knives stuck in the rim, tips pointing at the centre
    for i, (deg, kt) in enumerate(zip([40, 140, 310], knife_texts[:3])):
        ex, ey = polar(tcx, tcy, 300 * tsc - 40, deg)
        put(kt, f"translate({fmt(ex)} {fmt(ey)}) rotate({fmt(deg - 90)}) scale(1.05) translate(-40 -8)", f"n{i}")
    put(target_text, f"translate({tcx} {tcy}) scale({tsc}) translate(-320 -320)", "t")
    # one knife on its way up, its speed lines under it, all well above the bottom edge
    put(knife_texts[-1], "translate(540 1430) scale(1.15) translate(-40 -8)", "f")
    put(logo_text, "translate(540 430) scale(1.0) translate(-500 -210)", "g")
    extra = []
    for dx, l in [(-30, 120), (0, 170), (30, 120)]:
        extra.append(f'<line x1="{540 + dx}" y1="{1860 - l}" x2="{540 + dx}" y2="1860" stroke="#ffffff" '
                     f'stroke-width="6" stroke-linecap="round" stroke-opacity="0.18"/>')
    front = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SW}" height="{SH}" viewBox="0 0 {SW} {SH}">'
             f'<defs>{"".join(pieces_defs)}</defs>\n' + "\n".join(pieces_body) + "".join(extra) + "</svg>\n")
    front_file = write_text(front, out_dir, "splash")
    return back_file, front_file


# ------------------------------------------------------------------ the program's icon

def icon(out_dir, knife_svg, size=256):
    """The desktop icon: the logo's log seen end-on, a knife stuck in it from below, on a rounded
    square of the play field's night blue. Square, readable from 16 px up."""
    s = Svg(size, size)
    s.tolerance = 0.25
    k = size / 256
    tile = rrect(8 * k, 8 * k, 240 * k, 240 * k, 52 * k)
    s.add(tile, s.linear(0, 0, 0, size, [(0, "#2c3366"), (1, "#12152b")]))
    s.add(tile, s.radial(118 * k, 100 * k, 150 * k, [(0, "#5a5fb0", 0.8), (1, "#5a5fb0", 0)]))
    cx, cy, r = 118 * k, 100 * k, 72 * k
    # the knife goes in first, so the log's face covers its tip; its handle reaches down right
    d, g = embed(knife_svg, f"translate({fmt(cx + 24 * k)} {fmt(cy + 48 * k)}) rotate(-30) scale({fmt(0.33 * k)}) "
                            f"translate(-40 -8)", "k")
    log = circle(cx, cy, r, 48)
    s.add(grow(log, 7 * k), OUTLINE)
    s.add(translate(log, 0, 9 * k), "#4a2713")
    s.add(log, s.radial(cx, cy, r, [(0.8, "#8d552e"), (1, "#5b321a")]))
    face = circle(cx, cy, r * 0.78, 48)
    s.add(face, s.radial(cx - 6 * k, cy - 6 * k, r * 0.85, [(0, "#fbdca6"), (0.7, "#efc283"), (1, "#d49a5a")]))
    for rr in (0.22, 0.42, 0.62):
        s.add(ring(cx - 3 * k, cy + 3 * k, r * rr - 2.4 * k, r * rr + 2.4 * k, 32), "#b9783e", 0.75)
    s.add(circle(cx - 3 * k, cy + 3 * k, 6 * k, 10), "#8a5428")
    s.add(poly(star_points(cx - 46 * k, cy - 48 * k, 16 * k, 3 * k, 4)), "#ffffff", 0.9)
    text = s.render()
    text = text.replace("</defs>", d + "</defs>", 1)
    # over the tile, its glow and the log's outline; under the log
    parts = text.split("\n")
    parts.insert(3, g)
    text = "\n".join(parts)
    return write_text(text, out_dir, "icon")
