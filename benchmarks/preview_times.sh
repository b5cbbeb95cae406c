#!/usr/bin/env bash
# How long torporline-sim takes for the preview of 10,000 sessions of 8 h with
# the built-in settings, the whole command timed as a player waits for it:
# in one process (--jobs 1) and on every core this process may use (the
# default). The median of three runs, beside the target of 2 s; on a shared
# machine the time depends on the load, which is shown too.
#   preview_times.sh path/to/torporline-sim
set -euo pipefail

sim=$(realpath "$1")
target=2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # no Torporline.ini here: the defaults

median() {  # median COMMAND...: the middle one of three wall times, in seconds
  local runs=() TIMEFORMAT=%R
  for _ in 1 2 3; do
    runs+=("$( { time "$@" >/dev/null 2>&1; } 2>&1 )")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

row() {  # row WHAT SECONDS
  awk -v what="$1" -v s="$2" -v target="$target" 'BEGIN {
    mark = s >= target ? "  above the target" : ""
    printf "%-44s %6.2f s   target under %d s%s\n", what, s, target, mark
  }'
}

cores=$(nproc)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"
row "preview, 10,000 sessions of 8 h, --jobs 1" "$(median "$sim" preview --sessions 10000 --hours 8 --jobs 1)"
row "the same on every core ($cores jobs)" "$(median "$sim" preview --sessions 10000 --hours 8)"
