"""Small drawing kit for the game's SVG art.

Shapes are built as shapely geometry (so outlines can be grown, parts unioned and pictures cut
into pieces that fit back together exactly) and written out as plain <path> elements with
presentation attributes only: the game rasterises SVG with nanosvg, which ignores CSS, masks,
clip paths, filters and text.
"""
import math

from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, GeometryCollection
from shapely.ops import polygonize, unary_union

OUTLINE = "#15111f"  # the one outline colour shared by all art

# ---------------------------------------------------------------- geometry helpers


def circle(cx, cy, r, segs=32):
    return Point(cx, cy).buffer(r, resolution=segs)


def ellipse(cx, cy, rx, ry, angle=0.0, segs=32):
    e = affinity.scale(Point(0, 0).buffer(1.0, resolution=segs), rx, ry)
    if angle:
        e = affinity.rotate(e, angle, origin=(0, 0))
    return affinity.translate(e, cx, cy)


def ring(cx, cy, r0, r1, segs=32):
    return circle(cx, cy, r1, segs).difference(circle(cx, cy, r0, segs))


def poly(points):
    p = Polygon(points)
    return p if p.is_valid else p.buffer(0)


def rrect(x, y, w, h, r, segs=8):
    """Rounded rectangle."""
    r = min(r, w / 2 - 0.01, h / 2 - 0.01)
    core = Polygon([(x + r, y + r), (x + w - r, y + r), (x + w - r, y + h - r), (x + r, y + h - r)])
    return core.buffer(r, resolution=segs)


def stroke(points, width, cap="round", join="round", closed=False, res=4):
    """A polyline grown into a filled band (a stroke that can be cut and unioned)."""
    caps = {"round": 1, "flat": 2, "square": 3}
    joins = {"round": 1, "mitre": 2, "bevel": 3}
    if closed:
        points = list(points) + [points[0]]
    return LineString(points).buffer(width / 2, cap_style=caps[cap], join_style=joins[join], resolution=res)


def bezier(p0, p1, p2, p3, n=16, include_start=True):
    """Points of a cubic Bezier curve."""
    out = []
    for i in range(0 if include_start else 1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return out


def quad(p0, p1, p2, n=12, include_start=True):
    out = []
    for i in range(0 if include_start else 1, n + 1):
        t = i / n
        u = 1 - t
        out.append((u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0], u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]))
    return out


def wobbly_circle(cx, cy, r, amps, n=72, phase=0.0):
    """Closed curve around (cx, cy) whose radius wanders by a sum of sines: growth rings, stones."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r
        for k, (amp, ph) in enumerate(amps, start=2):
            rr += amp * math.sin(k * a + ph + phase)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star_points(cx, cy, r_out, r_in, count, rot=-90.0):
    pts = []
    for i in range(2 * count):
        a = math.radians(rot + 180.0 * i / count)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def polar(cx, cy, r, deg):
    a = math.radians(deg)
    return (cx + r * math.cos(a), cy + r * math.sin(a))


def union(*geoms):
    return unary_union([g for g in geoms if g is not None and not g.is_empty])


def grow(geom, d, join="round"):
    joins = {"round": 1, "mitre": 2, "bevel": 3}
    return geom.buffer(d, join_style=joins[join], resolution=8)


def mirror_x(geom, cx):
    return affinity.scale(geom, -1, 1, origin=(cx, 0))


def translate(geom, dx, dy):
    return affinity.translate(geom, dx, dy)


def rotate(geom, deg, origin):
    return affinity.rotate(geom, deg, origin=origin)


def scale(geom, sx, sy, origin):
    return affinity.scale(geom, sx, sy, origin=origin)


def polygons_of(geom):
    if geom is None or geom.is_empty:
        return []
    if isinstance(geom, Polygon):
        return [geom]
    if isinstance(geom, (MultiPolygon, GeometryCollection)):
        out = []
        for g in geom.geoms:
            out.extend(polygons_of(g))
        return out
    return []


def cut_pieces(outline_geom, cut_lines):
    """Splits a shape along polylines into the faces they form (each a polygon)."""
    boundary = outline_geom.boundary
    lines = [boundary] + [LineString(l) for l in cut_lines]
    faces = [f for f in polygonize(unary_union(lines)) if outline_geom.contains(f.representative_point())]
    return faces


# ---------------------------------------------------------------- SVG writing


# Lower layers of a piece are kept this far under the opaque layers that hide them, so that
# the picture still matches when it is drawn at down to about a third of its size.
CULL_MARGIN = 3.0

PRECISION = [1]  # decimals written for coordinates; big pictures may use fewer


def fmt(v, decimals=None):
    s = f"{v:.{PRECISION[0] if decimals is None else decimals}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s == "-0":
        s = "0"
    return s


def ring_d(coords):
    nd = PRECISION[0]
    pts = [(round(x, nd), round(y, nd)) for x, y in coords]
    if len(pts) > 1 and pts[0] == pts[-1]:
        pts = pts[:-1]
    # drop repeated points after rounding
    clean = [pts[0]]
    for p in pts[1:]:
        if p != clean[-1]:
            clean.append(p)
    if len(clean) < 3:
        return ""
    out = [f"M{fmt(clean[0][0])} {fmt(clean[0][1])}"]
    px, py = clean[0]
    parts = []
    for x, y in clean[1:]:
        dx, dy = round(x - px, nd), round(y - py, nd)
        parts.append(f"{fmt(dx)} {fmt(dy)}".replace(" -", "-"))
        px, py = x, y
    out.append("l" + " ".join(parts).replace(" -", "-"))
    return "".join(out) + "z"


def path_d(geom):
    ds = []
    for p in polygons_of(geom):
        ds.append(ring_d(p.exterior.coords))
        for hole in p.interiors:
            ds.append(ring_d(hole.coords))
    return "".join(d for d in ds if d)


def attrs_str(attrs):
    out = []
    for k, v in attrs.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = fmt(v, 2 if "opacity" in k else None)
        out.append(f'{k}="{v}"')
    return " ".join(out)


class Svg:
    """One SVG file: a list of drawing layers plus gradient definitions.

    A layer is either shapely geometry with a fill (can be cut into pieces) or a raw SVG element
    string (drawn as is; only for pictures that are never cut).
    """

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.layers = []
        self._ids = 0
        self.tolerance = 0.2
        self.translucent = set()  # gradient urls with see-through stops
        self.cull = True
        self.cull_margin = CULL_MARGIN

    def _id(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, x1, y1, x2, y2, stops, units="userSpaceOnUse"):
        gid = self._id("l")
        s = "".join(self._stop(st) for st in stops)
        if any(len(st) > 2 and st[2] < 1 for st in stops):
            self.translucent.add(f"url(#{gid})")
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="{units}" x1="{fmt(x1)}" y1="{fmt(y1)}" '
                         f'x2="{fmt(x2)}" y2="{fmt(y2)}">{s}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops, fx=None, fy=None, units="userSpaceOnUse"):
        gid = self._id("r")
        s = "".join(self._stop(st) for st in stops)
        if any(len(st) > 2 and st[2] < 1 for st in stops):
            self.translucent.add(f"url(#{gid})")
        f = ""
        if fx is not None:
            f = f' fx="{fmt(fx)}" fy="{fmt(fy)}"'
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{fmt(cx)}" cy="{fmt(cy)}" '
                         f'r="{fmt(r)}"{f}>{s}</radialGradient>')
        return f"url(#{gid})"

    @staticmethod
    def _stop(st):
        off, col = st[0], st[1]
        op = f' stop-opacity="{fmt(st[2], 2)}"' if len(st) > 2 else ""
        return f'<stop offset="{off}" stop-color="{col}"{op}/>'

    def add(self, geom, fill, opacity=None, **attrs):
        if geom is None or geom.is_empty:
            return
        # Simplify once here, before any cutting, so neighbouring pieces share identical edges.
        geom = geom.simplify(self.tolerance, preserve_topology=True)
        self.layers.append(("geom", geom, dict(fill=fill, fill_opacity=opacity, **attrs)))

    def raw(self, element):
        self.layers.append(("raw", element, None))

    def _opaque(self, attrs):
        op = attrs.get("fill_opacity")
        return (op is None or op >= 1) and attrs.get("fill") not in self.translucent

    def _culled(self):
        """Layers with what opaque layers above hide taken away (kept CULL_MARGIN under their edges).

        Besides saving bytes this keeps a cut edge free of the layers underneath, which would
        otherwise bleed through the anti-aliased edge of a piece."""
        out = []
        cover = None
        for kind, obj, attrs in reversed(self.layers):
            if kind == "geom" and self.cull:
                geom = obj if cover is None else obj.difference(cover).simplify(self.tolerance / 4)
                if self._opaque(attrs):
                    shrunk = obj.buffer(-self.cull_margin, join_style=2)
                    if not shrunk.is_empty:
                        cover = shrunk if cover is None else cover.union(shrunk)
                out.append((kind, geom, attrs))
            else:
                out.append((kind, obj, attrs))
        return list(reversed(out))

    def render(self, clip=None):
        body = []
        # Only pieces need culling; the whole picture keeps its simpler overlapping layers.
        for kind, obj, attrs in (self.layers if clip is None else self._culled()):
            if kind == "raw":
                if clip is not None:
                    raise ValueError("raw elements cannot be cut into pieces")
                body.append(obj)
                continue
            geom = obj if clip is None else obj.intersection(clip)
            d = path_d(geom)
            if not d:
                continue
            a = dict(attrs)
            body.append(f'<path d="{d}" {attrs_str(a)} fill-rule="evenodd"/>')
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">{defs}' + "\n".join(body) + "</svg>\n")


def line_el(x1, y1, x2, y2, stroke_col, width, opacity=None, cap="round"):
    return f'<line {attrs_str(dict(x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), stroke=stroke_col, stroke_width=float(width), stroke_opacity=opacity, stroke_linecap=cap))}/>'


def circle_el(cx, cy, r, fill, opacity=None, **attrs):
    return f'<circle {attrs_str(dict(cx=float(cx), cy=float(cy), r=float(r), fill=fill, fill_opacity=opacity, **attrs))}/>'
