#!/usr/bin/python3
"""Cuts Debian's Noto Sans CJK (fonts-noto-cjk) down to the characters the game's Japanese,
Simplified Chinese and Korean catalogues use, one face per language in that language's own
shapes, so the package and the page carry a few hundred glyphs instead of tens of thousands.
Run by the build (po/Catalogues.cmake) with Debian's fonttools (python3-fonttools).

  subset-cjk-fonts.py --po-dir po --names platform/i18n/Language.cpp --font NotoSansCJK-Bold.ttc \\
                      --out-dir build/fonts

Each language's face holds every character of its catalogue's translations and the languages'
own names (the language list shows all of them, in any language); characters the game's Latin
font has are drawn by it, but are kept too, so a face is whole for its language.

With --names-face FILE, also one small face of only the languages' own names' characters the
Latin font lacks (in the Japanese face's shapes, as the desktop draws the list in English): the
page packs it with the program, so the language list is whole before any language's face is
fetched."""
import argparse
import ast
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTCollection

# The game's language, and the face of the collection drawn in that language's shapes.
FACES = {"ja": "Noto Sans CJK JP", "zh_CN": "Noto Sans CJK SC", "ko": "Noto Sans CJK KR"}


def po_texts(path):
    """The msgstr texts of a .po file (each a C string literal, possibly over several lines)."""
    texts, current, inside = [], [], False
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("msgstr"):
                if current:
                    texts.append("".join(current))
                current, inside = [], True
                line = line[line.index('"'):] if '"' in line else ""
            elif line.startswith("msgid") or line.startswith("msgctxt") or line.startswith("#") or not line:
                if current:
                    texts.append("".join(current))
                current, inside = [], False
                continue
            if inside and line.startswith('"'):
                current.append(ast.literal_eval(line))
    if current:
        texts.append("".join(current))
    return texts


def own_names(source):
    """The languages' names for themselves, as the code lists them: {"ja", "日本語"}."""
    with open(source, encoding="utf-8") as f:
        return [m.group(2) for m in re.finditer(r'\{"([A-Za-z_]+)", "([^"]+)"\}', f.read())]


def face_index(collection, family):
    for i, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == family:
            return i
    raise SystemExit("subset-cjk-fonts: no face %r in the collection" % family)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--po-dir", required=True)
    parser.add_argument("--names", required=True)
    parser.add_argument("--font", required=True)
    parser.add_argument("--out-dir", required=True)
    parser.add_argument("--names-face")
    args = parser.parse_args()
    if not os.path.isfile(args.font):
        raise SystemExit("subset-cjk-fonts: %s is missing (Debian: apt-get install fonts-noto-cjk)" % args.font)
    os.makedirs(args.out_dir, exist_ok=True)
    names = "".join(own_names(args.names))
    collection = TTCollection(args.font)
    for language, family in FACES.items():
        chars = set(names)
        po = os.path.join(args.po_dir, language + ".po")
        if os.path.isfile(po):
            for text in po_texts(po):
                chars.update(text)
        chars.discard("\n")
        text_file = os.path.join(args.out_dir, language + ".chars")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(sorted(chars)))
        out = os.path.join(args.out_dir, "NotoSansCJK-Bold-%s.otf" % language)
        subset.main([args.font, "--font-number=%d" % face_index(collection, family), "--text-file=" + text_file,
                     "--output-file=" + out, "--layout-features=*", "--no-hinting", "--desubroutinize",
                     "--name-IDs=*", "--name-legacy", "--name-languages=*"])
    if args.names_face:
        text_file = os.path.join(args.out_dir, "names.chars")
        with open(text_file, "w", encoding="utf-8") as f:
            f.write("".join(sorted(c for c in set(names) if ord(c) > 0x2FFF)))
        subset.main([args.font, "--font-number=%d" % face_index(collection, FACES["ja"]), "--text-file=" + text_file,
                     "--output-file=" + args.names_face, "--no-hinting", "--desubroutinize",
                     "--name-IDs=*", "--name-legacy", "--name-languages=*"])
    return 0


if __name__ == "__main__":
    sys.exit(main())
