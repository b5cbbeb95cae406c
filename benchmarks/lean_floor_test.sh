#!/usr/bin/env bash
# The lean floor stands beside the preview's figures only while it plays the
# preview's sessions: the same minute steps, heavy blinks and pass-outs, for
# sessions short and long, with the built-in settings.
#   lean_floor_test.sh path/to/torporline-lean-floor path/to/torporline-sim
set -euo pipefail

floor=$(realpath "$1")
sim=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # no Torporline.ini here: the defaults

status=0
for run in "40 8" "12 30" "300 1"; do
  read -r sessions hours <<<"$run"
  played=$("$floor" "$sessions" "$hours")
  previewed=$("$sim" preview --sessions "$sessions" --hours "$hours" --jobs 1 --json | /usr/bin/python3 -c '
import json, sys
run = json.load(sys.stdin)["runs"][0]
minutes = run["byMinuteOfPlay"]
blinks = sum(minute["heavyBlinks"] for minute in minutes)
passOuts = sum(minute["passOuts"] for minute in minutes)
print("%d minute steps, %d heavy blinks, %d pass-outs" % (run["minuteSteps"], blinks, passOuts))')
  if [ "$played" != "$previewed" ]; then
    echo "$sessions sessions of $hours h: the lean floor played $played, the preview $previewed" >&2
    status=1
  fi
done
exit $status
