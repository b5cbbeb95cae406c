#!/usr/bin/env bash
# Makes the preview's example outputs and pictures in this folder anew, and
# the copy of the first in README.md, as README.md shows them: the defaults
# (no Torporline.ini), then the defaults against gentle.ini.
#   docs/regenerate.sh [TORPORLINE_SIM]   (default: build/linux/torporline-sim)
set -euo pipefail
docs=$(cd "$(dirname "$0")" && pwd)
tool=$(realpath "${1:-$docs/../build/linux/torporline-sim}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$docs/gentle.ini" "$scratch/"
cd "$scratch"
"$tool" preview --sessions 10000 --hours 8 --svg preview.svg > preview-output.txt
"$tool" preview --sessions 10000 --hours 8 --compare gentle.ini --svg preview-compare.svg > preview-compare-output.txt
cp preview-output.txt preview.svg preview-compare-output.txt preview-compare.svg "$docs/"
python3 - "$docs/../README.md" preview-output.txt <<'PY'
import sys
readme, output = sys.argv[1], open(sys.argv[2]).read()
text = open(readme).read()
start = text.index("```\n", text.index("A real output, the defaults")) + 4
end = text.index("```\n", start)
open(readme, "w").write(text[:start] + output + text[end:])
PY
