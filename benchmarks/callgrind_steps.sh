#!/usr/bin/env bash
# Instructions per minute step, counted by callgrind, for torporline-sim's
# preview and play with the built-in settings: each command runs twice, the
# second time with twice the sessions (or minutes), and the difference in
# instructions over the difference in minute steps is the cost of a step, so
# that start-up, the settings read and the report stay out. play's lines go
# to /dev/null: printing them is part of its step. Each figure is shown
# beside its target, and one above it is marked.
#   callgrind_steps.sh path/to/torporline-sim
set -euo pipefail

sim=$(realpath "$1")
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

row() {  # row WHAT INSTRUCTIONS_A STEPS_A INSTRUCTIONS_B STEPS_B TARGET
  awk -v what="$1" -v a="$2" -v sa="$3" -v b="$4" -v sb="$5" -v target="$6" 'BEGIN {
    per = (b - a) / (sb - sa)
    mark = per > target ? "  above the target" : ""
    printf "%-44s %8.0f   target at most %d%s\n", what, per, target, mark
  }'
}

preview_a=$(instructions "$sim" preview --sessions 100 --hours 8 --jobs 1)
preview_b=$(instructions "$sim" preview --sessions 200 --hours 8 --jobs 1)
row "preview (100 and 200 sessions of 8 h, 1 job)" "$preview_a" "$(previewSteps 100)" "$preview_b" "$(previewSteps 200)" 3000

play_a=$(instructions "$sim" play --minutes 2000)
play_b=$(instructions "$sim" play --minutes 4000)
row "play (2,000 and 4,000 minutes, printed)" "$play_a" 2000 "$play_b" 4000 4000
