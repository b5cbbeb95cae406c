#!/usr/bin/env bash
# How long torporline-sim takes for the preview of 10,000 sessions of 8 h with
# the built-in settings, the whole command timed as a player waits for it: in
# one process on one core (--jobs 1, pinned to the first core this process may
# use), beside the lean floor (torporline-lean-floor) on the same core, and on
# every core this process may use (the default). The median of three runs,
# beside its target; on a shared machine the time depends on the load, which
# is shown too.
#   preview_times.sh path/to/torporline-sim path/to/torporline-lean-floor
set -euo pipefail

sim=$(realpath "$1")
floor=$(realpath "$2")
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

row() {  # row WHAT SECONDS TARGET [BESIDE]
  awk -v what="$1" -v s="$2" -v target="$3" -v beside="${4:-}" 'BEGIN {
    mark = s > target ? "  above the target" : ""
    printf "%-44s %6.2f s   target at most %s s%s%s\n", what, s, target, beside, mark
  }'
}

cores=$(nproc)
core=$(taskset -cp $$ | sed 's/.*: *//; s/[-,].*//')
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"
floorTime=$(median taskset -c "$core" "$floor" 10000 8)
row "preview, 10,000 sessions of 8 h, on one core" \
  "$(median taskset -c "$core" "$sim" preview --sessions 10000 --hours 8 --jobs 1)" 0.25 \
  ", lean floor $(printf '%.2f' "$floorTime") s"
row "the same on every core ($cores jobs)" "$(median "$sim" preview --sessions 10000 --hours 8)" 2
