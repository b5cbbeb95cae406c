#!/usr/bin/env bash
# Where the preview's minute step goes, counted by callgrind as
# callgrind_steps.sh counts it (the difference between 100 and 200 sessions of
# 8 h over the difference in minute steps), split by the source file of each
# instruction: the plug-in's own code (src/), the simulated game's answers
# (sim/game/ but for the call itself), the loader's call path (world.h, the
# loader functions, the preview build's call, where not compiled into the
# session's own loop), and the host: everything else, the sessions, the
# frames and the figures added up.
#   callgrind_split.sh path/to/torporline-sim
set -euo pipefail

sim=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

split() {  # split SESSIONS: the minute steps, then the four parts' instructions
  valgrind --tool=callgrind --callgrind-out-file="$scratch/out.$1" "$sim" preview --sessions "$1" --hours 8 \
    --jobs 1 >/dev/null 2>"$scratch/valgrind.log"
  "$sim" preview --sessions "$1" --hours 8 --jobs 1 --json | sed -n 's/^ *"minuteSteps": *\([0-9][0-9]*\),*$/\1/p' |
    head -n 1
  callgrind_annotate --inclusive=no --threshold=100 --auto=no "$scratch/out.$1" 2>/dev/null | awk '
    /PROGRAM TOTALS/ || !/^ *[0-9,]+ / { next }
    {
      count = $1; gsub(",", "", count); place = $0; sub(/^ *[0-9,]+ (\([ 0-9.%]*\) )?/, "", place)
      file = place; sub(/:.*/, "", file)
      function_ = place; sub(/^[^:]*:/, "", function_)
      # The world code compiled into the session loop is the host work (a wait, a record cleared).
      session = function_ ~ /playSession|playPreviewSession|SessionAdder|SessionRecorder|_Function_handler/
      if (file ~ /\/src\//) part = "plugin"
      else if (session) part = "host"
      else if (file ~ /\/sim\/game\/world\.h$|\/sim\/host\/host\.cpp$|\/sim\/host\/preview_calls\.h$/ && !session)
        part = "call"
      else if (file ~ /\/sim\/game\//) part = "answers"
      else part = "host"
      sum[part] += count
    }
    END { printf "%d %d %d %d\n", sum["plugin"], sum["answers"], sum["call"], sum["host"] }'
}

read -r -d '' a < <(split 100) || true
read -r -d '' b < <(split 200) || true
awk -v a="$a" -v b="$b" 'BEGIN {
  split(a, x, /[ \n]/); split(b, y, /[ \n]/)
  steps = y[1] - x[1]
  names[2] = "the plug-in (src/)"; names[3] = "the game'"'"'s answers"; names[4] = "the call path"; names[5] = "the host"
  total = 0
  for (i = 2; i <= 5; ++i) { per[i] = (y[i] - x[i]) / steps; total += per[i] }
  for (i = 2; i <= 5; ++i) printf "%-24s %6.0f\n", names[i], per[i]
  printf "%-24s %6.0f   instructions a minute step\n", "in all", total
}'
