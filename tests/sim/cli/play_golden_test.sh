#!/usr/bin/env bash
# torporline-sim play's printed form, byte for byte: whole sessions against
# their outputs kept in play_golden/, one with the defaults through every kind
# of step (each activity, sleep, drains, blinks, pass-outs), one with odd
# settings (negative and extreme drains, John's voice, persistence off).
# Run by ctest with the tool's path.
set -uo pipefail
golden=$(cd "$(dirname "${BASH_SOURCE[0]}")/play_golden" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

compare() {  # compare NAME ARGS...: play's output against play_golden/NAME.txt
  local name=$1; shift
  "${tool[@]}" play "$@" > "$name.out" 2>&1
  if ! cmp -s "$name.out" "$golden/$name.txt"; then
    echo "FAILED: play $* differs from play_golden/$name.txt:"
    diff "$golden/$name.txt" "$name.out" | head -n 10
    failures=$((failures + 1))
  fi
}

echo 90 > Torporline.dat
compare defaults_busy_and_asleep --details --minutes 400 --seed 5 --frame-ms 16 --sleep 200-203 --sleep 390-400 \
  --busy global-a:50-52 --busy global-b:60-61 --busy mission-fail:70-75 --busy character-busy-1:100-101 \
  --busy character-busy-2:110-111 --busy bathing:120-130 --busy combat:140-150 --busy melee:145-160
cp "$golden/odd_settings.ini" odd.ini
compare odd_settings --details --ini odd.ini --minutes 120 --seed 11 --frame-ms 1000 --player-handle 0xFFFFFFFF \
  --busy combat:30-35

[ $failures -eq 0 ] && echo "every printed session as kept"
exit $((failures != 0))
