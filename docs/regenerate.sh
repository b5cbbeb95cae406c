#!/usr/bin/env bash
# Makes the preview's example outputs and pictures in this folder anew, and
# every copy of the tool's figures in the READMEs: the preview of the
# defaults (no Torporline.ini) and of the defaults against the Gentle preset,
# the first in README.md; and the short preview the double-click shows, of
# the default Torporline.ini and of each preset, in README.txt (and the
# default's whole double-click report in README.md). release_settings_test.sh
# holds README.txt to it.
#   docs/regenerate.sh [TORPORLINE_SIM]   (default: build/linux/torporline-sim, with its build's
#   fake_modules beside it)
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$docs")
tool=$(realpath "${1:-$root/build/linux/torporline-sim}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$root/dist/presets/Gentle.ini" "$scratch/"
cd "$scratch"
"$tool" preview --sessions 10000 --hours 8 --svg preview.svg > preview-output.txt
"$tool" preview --sessions 10000 --hours 8 --compare Gentle.ini --svg preview-compare.svg > preview-compare-output.txt
cp preview-output.txt preview.svg preview-compare-output.txt preview-compare.svg "$docs/"

# The double-click's short preview of each release file, played where it is the Torporline.ini,
# in a game folder as README.md shows it: the stand-in modules of the tests (the linux build's
# fake_modules target) as the game, its script loader, an ASI loader and the plug-in.
modules=$(dirname "$tool")/fake_modules
for module in RDR2.exe ScriptHookRDR2.dll dinput8.dll Torporline.asi; do
  [ -f "$modules/$module" ] || { echo "regenerate: no $modules/$module: build the linux preset's fake_modules" >&2; exit 1; }
done
mkdir -p folder && cp "$modules/RDR2.exe" "$modules/ScriptHookRDR2.dll" "$modules/dinput8.dll" "$modules/Torporline.asi" folder/
for file in Torporline.ini presets/Gentle.ini presets/Hardcore.ini; do
  cp "$root/dist/$file" folder/Torporline.ini
  (cd folder && "$tool" </dev/null || true) > "report-$(basename "$file")"
  sed -n '/^What these settings come to/,/^  first pass-out /p' "report-$(basename "$file")" > "brief-$(basename "$file")"
done

python3 - "$root" <<'PY'
import re, sys
root = sys.argv[1]
# The block of the first ``` after the marker's words, which a paragraph may
# break over lines anywhere between two of them.
def replace_block(text, start_marker, block):
    found = re.search(r"\s+".join(map(re.escape, start_marker.split())), text)
    if not found:
        sys.exit(f"README.md no longer says {start_marker!r}, which marks the block to make anew")
    start = text.index("```\n", found.end()) + 4
    end = text.index("```\n", start)
    return text[:start] + block + text[end:]

readme = open(f"{root}/README.md").read()
readme = replace_block(readme, "A real output, the defaults", open("preview-output.txt").read())
readme = replace_block(readme, "on one screen made to fit a", open("report-Torporline.ini").read())
open(f"{root}/README.md", "w").write(readme)

# README.txt: its three blocks of figures, in the order of the files above.
lines = open(f"{root}/dist/README.txt").read().split("\n")
figures = re.compile(r"^  (tired|very tired|first pass-out) ")
blocks = [[line for line in open(f"brief-{name}").read().split("\n") if figures.match(line)]
          for name in ("Torporline.ini", "Gentle.ini", "Hardcore.ini")]
out, i, block = [], 0, 0
while i < len(lines):
    if figures.match(lines[i]) and block < len(blocks):
        while i < len(lines) and figures.match(lines[i]):
            i += 1
        out.extend(blocks[block])
        block += 1
        continue
    out.append(lines[i])
    i += 1
if block != len(blocks):
    sys.exit(f"README.txt holds {block} blocks of figures, not {len(blocks)}")
open(f"{root}/dist/README.txt", "w").write("\n".join(out))
PY
