#!/usr/bin/env python3
"""Finishes the page folder after the link (app/web/Web.cmake runs this).

    finish_page.py SOURCE_DIR PAGE_DIR [FACE...]

- the game's icons for the home screen, drawn from assets/art/icon.svg with rsvg-convert (and
  given a palette by pngquant): 192 and 512 pixels, and a maskable 512 whose picture keeps to the middle 80 % over a full-bleed
  background (launchers cut it to their own shape);
- the splash's two pictures (assets/art/splash.svg, splash_backdrop.svg), which the page shows as
  its loader, laid out as the game lays out its splash, until the program draws;
- index.html, the manifest and the service worker, with the build's version (a digest of every
  file the page loads) and each file's size written in: the service worker keeps exactly these
  files for offline play, the loader's progress bar counts against these sizes;
- the faces for Japanese, Chinese and Korean (FACE...: NotoSansCJK-Bold-LANGUAGE.otf) in fonts/,
  fetched only by a player who speaks that language (not kept by the service worker before);
  index.html learns their sizes for its bar;
- beside every file its brotli form (NAME.br), which scripts/serve-web.sh sends to browsers that
  take it, with Content-Encoding: br; page-sizes.json lists both sizes of every file.
"""

import glob
import hashlib
import json
import os
import re
import subprocess
import sys

# What the page loads, in the order the service worker stores it. The bare folder ("./") is the
# page as an installed app opens it.
SHELL = ["index.html", "manifest.webmanifest", "service-worker.js", "zuzod.js", "zuzod.wasm", "zuzod.data",
         "page-worker.js", "icon.svg", "icon-192.png", "icon-512.png",
         "icon-maskable-512.png", "splash.svg", "splash-backdrop.svg"]
# The splash's pictures, which the page shows itself while the program arrives.
SPLASH = {"splash.svg": "splash.svg", "splash-backdrop.svg": "splash_backdrop.svg"}
# The files the loader fetches itself and counts on its bar.
COUNTED = ["zuzod.js", "zuzod.wasm", "zuzod.data"]
# What a phone may download on its first visit, in brotli (the page test holds the build to it).
WIRE_BUDGET = 1_500_000
# The background of the splash and the loader, also the maskable icon's bleed.
BACKGROUND = "#151a33"


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def icons(source, page):
    svg = os.path.join(source, "assets", "art", "icon.svg")
    with open(svg, encoding="utf-8") as f:
        text = f.read()
    match = re.match(r"\s*<svg\b[^>]*>", text)
    if not match or not text.rstrip().endswith("</svg>"):
        sys.exit(f"finish_page: {svg}: not one <svg> element")
    inner = text[match.end():text.rstrip().rfind("</svg>")]
    # The icon's own card sits inside 8..248 of its 256 box; maskable icons must keep what matters
    # inside the middle circle of 80 %, so the card shrinks onto a background that fills the box.
    maskable = ('<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
                f'<rect width="256" height="256" fill="{BACKGROUND}"/>'
                '<g transform="translate(128 128) scale(0.8) translate(-128 -128)">' + inner + "</g></svg>")
    maskable_svg = os.path.join(page, "icon-maskable.svg.tmp")
    write_if_changed(maskable_svg, maskable)
    for name, src, size in [("icon-192.png", svg, 192), ("icon-512.png", svg, 512),
                            ("icon-maskable-512.png", maskable_svg, 512)]:
        out = os.path.join(page, name)
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(src):
            continue
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, src], check=True)
        # A palette of the icon's own colours: a third of the bytes, the same look at this size.
        subprocess.run(["pngquant", "--force", "--skip-if-larger", "--quality", "80-98", "--speed", "1",
                        "--output", out, out], check=False)
    os.remove(maskable_svg)


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: finish_page.py SOURCE_DIR PAGE_DIR [FACE...]")
    source, page, face_files = sys.argv[1], sys.argv[2], sys.argv[3:]
    web = os.path.join(source, "app", "web")
    icons(source, page)
    with open(os.path.join(source, "assets", "art", "icon.svg"), "rb") as f:
        write_if_changed(os.path.join(page, "icon.svg"), f.read())
    for name, art in SPLASH.items():
        with open(os.path.join(source, "assets", "art", art), "rb") as f:
            write_if_changed(os.path.join(page, name), f.read())
    for name in ["manifest.webmanifest", "page-worker.js"]:
        with open(os.path.join(web, name), "rb") as f:
            write_if_changed(os.path.join(page, name), f.read())

    # The languages' faces, each by its language: {"ja": "fonts/NotoSansCJK-Bold-ja.otf"}.
    faces = {}
    os.makedirs(os.path.join(page, "fonts"), exist_ok=True)
    for file in face_files:
        match = re.fullmatch(r"NotoSansCJK-Bold-([A-Za-z_]+)\.otf", os.path.basename(file))
        if not match:
            sys.exit(f"finish_page: {file}: not a face named NotoSansCJK-Bold-LANGUAGE.otf")
        faces[match.group(1)] = "fonts/" + os.path.basename(file)
        with open(file, "rb") as f:
            write_if_changed(os.path.join(page, faces[match.group(1)]), f.read())

    # The version covers everything but the two files it is written into.
    digest = hashlib.sha256()
    sizes = {}
    for name in SHELL + sorted(faces.values()):
        if name in ("index.html", "service-worker.js"):
            continue
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        sizes[name] = len(data)
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
    for name in ("index.html", "service-worker.js"):
        with open(os.path.join(web, name), "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]

    with open(os.path.join(web, "index.html"), encoding="utf-8") as f:
        index = f.read()
    counted = {name: sizes[name] for name in COUNTED}
    index = index.replace("{/*ZUZOD_SIZES*/}", json.dumps(counted, separators=(",", ":")))
    index = index.replace("/*ZUZOD_VERSION*/''", json.dumps(version))
    shipped = ["en"] + sorted(os.path.basename(po)[:-3] for po in glob.glob(os.path.join(source, "po", "*.po")))
    index = index.replace("/*ZUZOD_LANGUAGES*/[]", json.dumps(shipped))
    index = index.replace("{/*ZUZOD_FACES*/}", json.dumps({language: {"file": file, "bytes": sizes[file]}
                                                           for language, file in faces.items()}, separators=(",", ":")))
    write_if_changed(os.path.join(page, "index.html"), index)

    with open(os.path.join(web, "service-worker.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("/*ZUZOD_VERSION*/''", json.dumps(version))
    worker = worker.replace("[/*ZUZOD_FILES*/]", json.dumps(["./"] + SHELL))
    write_if_changed(os.path.join(page, "service-worker.js"), worker)

    # Brotli at its best (the page is compressed once, served many times).
    def compressed(name):
        path = os.path.join(page, name)
        br = path + ".br"
        if not os.path.exists(br) or os.path.getmtime(br) < os.path.getmtime(path):
            subprocess.run(["brotli", "-f", "-q", "11", "-o", br, path], check=True)
            os.utime(br)  # brotli gives it the file's own time; the server takes it when it is newer
        return {"bytes": os.path.getsize(path), "brotli": os.path.getsize(br)}
    # "files" is what every first visit loads; a face comes on top for its language's players.
    listing = {name: compressed(name) for name in SHELL}
    face_listing = {file: compressed(file) for file in sorted(faces.values())}
    wire = sum(entry["brotli"] for entry in listing.values())
    write_if_changed(os.path.join(page, "page-sizes.json"),
                     json.dumps({"version": version, "files": listing, "brotli": wire, "faces": face_listing},
                                indent=1) + "\n")
    extra = ", ".join(f"{file} {entry['brotli']}" for file, entry in face_listing.items())
    print(f"finish_page: version {version}, {len(listing)} files, {wire} bytes in brotli"
          + (f" on a first visit (budget {WIRE_BUDGET}); on demand: {extra}" if extra else f" (budget {WIRE_BUDGET})"))
    if wire > WIRE_BUDGET:
        print(f"finish_page: warning: a first visit's {wire} bytes in brotli are over the budget of {WIRE_BUDGET}"
              " (tests/web/page_test.mjs fails on it)")


if __name__ == "__main__":
    main()
