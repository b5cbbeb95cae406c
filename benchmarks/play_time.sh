#!/usr/bin/env bash
# How long `torporline-sim play --minutes 1000000` takes, its output to
# /dev/null, as a whole process on one core, beside the same command built
# from the commit before play's player view was rewritten (the columns under
# their headings, what happened in the game's words): that view writes 37 %
# more bytes than the one before it and must still take no longer. Both
# builds run in turn, pinned to the same core, five times each after a run
# not counted; the median of each and of the ratios pair by pair, so that a
# machine whose speed drifts moves both alike.
#   play_time.sh path/to/torporline-sim [BUILD_DIR]
# The earlier build is made once, from git's copy of that commit, under
# BUILD_DIR (default: build/play-before); without the repository's history
# (a shallow clone) there is nothing to compare with, and it says so.
set -euo pipefail

BEFORE=43462fc  # the last commit with the view of one line a step, however long

root=$(cd "$(dirname "$0")/.." && pwd)
sim=$(realpath "$1")
dir=$(realpath -m "${2:-$root/build/play-before}")

if [ ! -x "$dir/build/torporline-sim" ]; then
  if ! git -C "$root" cat-file -e "$BEFORE^{commit}" 2>/dev/null; then
    echo "play's earlier build: commit $BEFORE is not in this clone (a shallow one?); nothing to compare with"
    exit 0
  fi
  rm -rf "$dir/source" && mkdir -p "$dir/source"
  git -C "$root" archive "$BEFORE" | tar -x -C "$dir/source"
  # Its own build type and flags, as its linux preset had them; warnings are not this build's to fix.
  cmake -S "$dir/source" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORPORLINE_WERROR=OFF \
    >/dev/null
  cmake --build "$dir/build" --target torporline-sim -j "$(nproc)" >/dev/null
fi
before="$dir/build/torporline-sim"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # no Torporline.ini here: the defaults, for both builds

core=$(taskset -cp $$ | sed 's/.*: *//; s/[-,].*//')
seconds() {  # seconds TOOL: the processor time (user and system) of one play, in seconds
  local TIMEFORMAT='%3U %3S' times
  times=$( { time taskset -c "$core" "$1" play --minutes 1000000 >/dev/null 2>&1; } 2>&1 )
  awk '{ printf "%.3f\n", $1 + $2 }' <<<"$times"
}

seconds "$sim" >/dev/null
seconds "$before" >/dev/null
now=() then=() ratios=()
for _ in 1 2 3 4 5; do
  a=$(seconds "$sim")
  b=$(seconds "$before")
  now+=("$a") then+=("$b")
  ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), on core $core"
awk -v now="$(median "${now[@]}")" -v then="$(median "${then[@]}")" -v ratio="$(median "${ratios[@]}")" \
  -v before="$BEFORE" 'BEGIN {
  printf "play, 1,000,000 minutes to /dev/null, one core   %6.3f s   before the view'\''s rewrite (%s) %.3f s\n",
    now, before, then
  printf "the ratio, the median of five pairs              %6.3f     target at most 1%s\n",
    ratio, (ratio > 1 ? "  above the target" : "")
}'
