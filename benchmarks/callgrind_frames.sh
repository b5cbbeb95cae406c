#!/usr/bin/env bash
# Instructions per frame, counted by callgrind: for each measured frame, the
# plug-in's onTick beside its hand-written baseline, and the ratio. Only the
# frame itself is counted (--toggle-collect on the one function that plays
# it), so start-up and the benchmark's own loop stay out; the trivial host's
# six functions are then taken off, being the same on both sides and not ours.
# A ratio above the target is marked.
#   callgrind_frames.sh path/to/torporline-frame-bench [frames]
set -euo pipefail

bench=$1
frames=${2:-1000}
target=1.1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# instructionsPerFrame CASE plugin|baseline FUNCTION
instructionsPerFrame() {
  local out="$scratch/callgrind.out"
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect="$3" \
    "$bench" --frames "$1" "$2" "$frames" >/dev/null 2>"$scratch/valgrind.log" || {
    cat "$scratch/valgrind.log" >&2
    exit 1
  }
  callgrind_annotate --inclusive=no --threshold=100 --auto=no "$out" 2>/dev/null | awk -v frames="$frames" -v what="$1 $2" '
    { count = $1; gsub(",", "", count); count += 0 }
    /PROGRAM TOTALS/ { total = count }
    /trivial_host\.cpp:/ && !/=>/ { host += count }
    END {
      if (total == 0) { print "callgrind_frames: nothing counted for " what > "/dev/stderr"; exit 1 }
      printf "%.1f\n", (total - host) / frames
    }'
}

echo "Instructions per frame (callgrind, $frames frames, the trivial host's own left out), target: ratio at most $target:"
printf '%-18s %10s %10s %7s\n' frame plug-in baseline ratio
for name in $("$bench" --cases); do
  plugin=$(instructionsPerFrame "$name" plugin 'onTick()')
  baseline=$(instructionsPerFrame "$name" baseline "baseline$name()")
  ratio=$(awk -v p="$plugin" -v b="$baseline" 'BEGIN { printf "%.2f", p / b }')
  mark=""
  # The quotient itself against the target, not the two places printed: 453
  # against 411 shows as 1.10 and is above it.
  if awk -v p="$plugin" -v b="$baseline" -v t="$target" 'BEGIN { exit !(p > t * b) }'; then
    mark="  above the target of $target"
  fi
  printf '%-18s %10s %10s %7s%s\n' "$name" "$plugin" "$baseline" "$ratio" "$mark"
done
