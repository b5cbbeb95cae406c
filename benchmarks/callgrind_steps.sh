#!/usr/bin/env bash
# Instructions per minute step, counted by callgrind, for torporline-sim's
# preview and play with the built-in settings: each command runs twice, the
# second time with twice the sessions (or minutes), and the difference in
# instructions over the difference in minute steps is the cost of a step, so
# that start-up, the settings read and the report stay out. play's lines go
# to /dev/null: printing them is part of its step. Each figure is shown
# beside its target, and one above it is marked; the preview's also beside
# the lean floor (torporline-lean-floor, the shipped onTick on a host with
# nothing but the answers), counted the same way over the same sessions.
#   callgrind_steps.sh path/to/torporline-sim path/to/torporline-lean-floor
set -euo pipefail

sim=$(realpath "$1")
floor=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# No Torporline.ini and no Torporline.dat: the defaults, a count from 0.
cd "$scratch"

instructions() {  # instructions COMMAND...: what callgrind counts for the whole run
  rm -f Torporline.dat
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>"$scratch/valgrind.log" >/dev/null || {
    cat "$scratch/valgrind.log" >&2
    exit 1
  }
  sed -n 's/^==[0-9]*== Collected : \([0-9]*\)$/\1/p' "$scratch/valgrind.log"
}

previewSteps() {  # previewSteps SESSIONS: the minute steps the preview played
  "$sim" preview --sessions "$1" --hours 8 --jobs 1 --json |
    sed -n 's/^ *"minuteSteps": *\([0-9][0-9]*\),*$/\1/p' | head -n 1
}

floorSteps() {  # floorSteps SESSIONS: the minute steps the lean floor played
  "$floor" "$1" 8 | sed -n 's/^\([0-9][0-9]*\) minute steps.*/\1/p'
}

perStep() {  # perStep INSTRUCTIONS_A STEPS_A INSTRUCTIONS_B STEPS_B
  awk -v a="$1" -v sa="$2" -v b="$3" -v sb="$4" 'BEGIN { printf "%.0f", (b - a) / (sb - sa) }'
}

row() {  # row WHAT PER_STEP TARGET [BESIDE]
  awk -v what="$1" -v per="$2" -v target="$3" -v beside="${4:-}" 'BEGIN {
    mark = per > target ? "  above the target" : ""
    printf "%-44s %8d   target at most %d%s%s\n", what, per, target, beside, mark
  }'
}

floor_a=$(instructions "$floor" 100 8)
floor_b=$(instructions "$floor" 200 8)
floorPerStep=$(perStep "$floor_a" "$(floorSteps 100)" "$floor_b" "$(floorSteps 200)")
preview_a=$(instructions "$sim" preview --sessions 100 --hours 8 --jobs 1)
preview_b=$(instructions "$sim" preview --sessions 200 --hours 8 --jobs 1)
row "preview (100 and 200 sessions of 8 h, 1 job)" \
  "$(perStep "$preview_a" "$(previewSteps 100)" "$preview_b" "$(previewSteps 200)")" 500 ", lean floor $floorPerStep"

play_a=$(instructions "$sim" play --minutes 2000)
play_b=$(instructions "$sim" play --minutes 4000)
row "play (2,000 and 4,000 minutes, printed)" "$(perStep "$play_a" 2000 "$play_b" 4000)" 4000
