#!/usr/bin/python3
"""Writes the characters the translations of the languages our Latin font writes use (every
po/LANGUAGE.po but Japanese, Chinese and Korean, which have faces of their own), so the page's
cut of that font (app/web/Web.cmake) draws every one of them: Russian's Cyrillic, Turkish and
Polish letters beyond Latin-1, whatever a translator writes.

    catalogue_chars.py PO_DIR OUT
"""
import glob
import importlib.util
import os
import sys

OWN_FACES = {"ja", "zh_CN", "ko"}


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: catalogue_chars.py PO_DIR OUT")
    po_dir, out = sys.argv[1], sys.argv[2]
    # The .po reader the CJK faces are cut with.
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "subset-cjk-fonts.py")
    found = importlib.util.spec_from_file_location("subset_cjk_fonts", script)
    reader = importlib.util.module_from_spec(found)
    found.loader.exec_module(reader)
    chars = set()
    for po in sorted(glob.glob(os.path.join(po_dir, "*.po"))):
        if os.path.basename(po)[:-3] in OWN_FACES:
            continue
        for text in reader.po_texts(po):
            chars.update(text)
    chars.discard("\n")
    text = "".join(sorted(chars))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
