#!/usr/bin/env bash
# Writes po/zuzod.pot, the catalogue template of every text a player sees, from the sources:
#   - the code: the texts marked with Tr, TrN, TrC and TrMark (platform/i18n/Translate.h), each
#     with the comment starting "TRANSLATORS:" written above it;
#   - the settings' texts shown as they stand: the knives' names (assets/settings/knives.json),
#     in the capitals the collection shows them in, the house ads' headlines and lines and the
#     banner's line (ads.json), the bosses' names in the capitals of the game-over heading
#     (knifegame.json);
#   - the desktop entry's name, generic name, comment and keywords, and the metainfo's texts
#     (its summary, description and captions), through gettext's desktop and ITS rules.
# Then brings every po/<language>.po up to date with it (msgmerge keeps what is translated).
# The build compiles the .po files; translators change only po/. Needs gettext and python3.
# Usage: scripts/update-po.sh [--check]   (--check: fail if po/zuzod.pot is out of date)
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in xgettext msgcat msgmerge python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "update-po: $tool is missing (Debian: apt-get install gettext python3)" >&2
    exit 1
  fi
done

check=0
[ "${1:-}" = "--check" ] && check=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

version=$(sed -n 's/^project(zuzod VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
common=(--from-code=UTF-8 --add-location=file --package-name=zuzod --package-version="$version"
        --copyright-holder="Zuzod developers" --msgid-bugs-address="dev@zuzod.org")

# The code: every folder the game and its platform build from (tests and tools show nothing).
git ls-files -- 'app/*.cpp' 'app/*.h' 'core/*' 'field/*' 'ui/*' 'economy/*' 'audio/*' 'services/*' \
  'scenes/*' 'platform/*.cpp' 'platform/*.h' | grep -E '\.(cpp|h)$' | LC_ALL=C sort >"$work/files"
xgettext "${common[@]}" --language=C++ --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrC:1c,2 \
  --keyword=TrMark --add-comments=TRANSLATORS: --files-from="$work/files" -o "$work/code.pot"

# The settings' texts.
python3 - "$work/data.pot" <<'PY'
import json, sys
def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'
entries = {}  # message -> (source file, comment)
def add(message, where, comment):
    if message and message not in entries:
        entries[message] = (where, comment)
knives = json.load(open('assets/settings/knives.json', encoding='utf-8'))
for k in knives['characters']:
    add(k['characterName'].upper(), 'assets/settings/knives.json', "a knife's name, in the capitals the collection shows it in")
ads = json.load(open('assets/settings/ads.json', encoding='utf-8'))
add(ads.get('bannerText', ''), 'assets/settings/ads.json', "the banner's line (a short line in a small bar)")
for ad in ads.get('houseAds', []):
    add(ad['headline'], 'assets/settings/ads.json', "a house ad's headline")
    add(ad['line'], 'assets/settings/ads.json', "a house ad's line under its headline")
game = json.load(open('assets/settings/knifegame.json', encoding='utf-8'))
def bosses(node):
    if isinstance(node, dict):
        if 'BossName' in node:
            yield node['BossName']
        for v in node.values():
            yield from bosses(v)
    elif isinstance(node, list):
        for v in node:
            yield from bosses(v)
for name in bosses(game):
    add(name.upper(), 'assets/settings/knifegame.json', "a boss's name, in capitals: the heading of the game-over screen when the boss won")
with open(sys.argv[1], 'w', encoding='utf-8') as out:
    out.write('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n')
    for message, (where, comment) in entries.items():
        out.write('#. %s\n#: %s\nmsgid %s\nmsgstr ""\n\n' % (comment, where, quoted(message)))
PY

# The desktop entry and the metainfo (the metainfo's template under its own name, so xgettext
# finds its ITS rules).
xgettext "${common[@]}" --language=Desktop packaging/org.zuzod.Zuzod.desktop -o "$work/desktop.pot"
cp packaging/org.zuzod.Zuzod.metainfo.xml.in "$work/org.zuzod.Zuzod.metainfo.xml"
(cd "$work" && xgettext "${common[@]}" org.zuzod.Zuzod.metainfo.xml -o metainfo.pot)
sed -i 's|^#: org.zuzod.Zuzod.metainfo.xml|#: packaging/org.zuzod.Zuzod.metainfo.xml.in|' "$work/metainfo.pot"

msgcat --use-first --add-location=file "$work/code.pot" "$work/data.pot" "$work/desktop.pot" "$work/metainfo.pot" \
  -o "$work/all.pot"
# The header of a template: xgettext's own, with the charset named.
sed -i 's/charset=CHARSET/charset=UTF-8/' "$work/all.pot"

# The creation date alone changing is no change.
strip_date() { grep -v '^"POT-Creation-Date:' "$1" || true; }
if [ -f po/zuzod.pot ] && diff -q <(strip_date po/zuzod.pot) <(strip_date "$work/all.pot") >/dev/null; then
  [ $check -eq 1 ] && exit 0
  echo "update-po: po/zuzod.pot is up to date"
else
  if [ $check -eq 1 ]; then
    echo "update-po: po/zuzod.pot is out of date with the code; run scripts/update-po.sh" >&2
    exit 1
  fi
  cp "$work/all.pot" po/zuzod.pot
  echo "update-po: wrote po/zuzod.pot ($(grep -c '^msgid ' po/zuzod.pot) messages with the header)"
fi

for po in po/*.po; do
  [ -e "$po" ] || continue
  msgmerge --quiet --update --backup=none --add-location=file "$po" po/zuzod.pot
done
