#!/usr/bin/env bash
# torporline-sim's command line: bad usage exits 2 and names the option and
# the text it could not read; a session exits 0. Run by ctest with the tool's path.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

expect 2 "--sleep: cannot read '1-2-3'" play --sleep 1-2-3
expect 2 "'5-10x'" play --sleep 5-10x
expect 2 "'0-4'" play --sleep 0-4
expect 2 "'9-3'" play --sleep 9-3
expect 2 "'nap'" play --busy nap:1-2
expect 2 "'combat'" play --busy combat
expect 2 "'0xZZ'" play --player-handle 0xZZ
expect 2 "'4294967296'" play --player-handle 4294967296
expect 2 "--minutes" play --minutes abc
expect 2 "--minutes" play --minutes 0
expect 2 "--frame-ms" play --frame-ms 5000
expect 2 "--nonsense" play --nonsense
expect 2 "unknown subcommand 'frobnicate'" frobnicate

# An argument is shown escaped in every usage error, CLI11's and the commands'
# own, as names read from a folder are: its escape sequences and line ends
# neither move the cursor nor print a line of their own ("[ok] fine" here).
bad=$'\e[31mnowhere\n[ok] fine'
while IFS='|' read -r status shown args; do
  eval "set -- $args"
  expect "$status" "$shown" "$@"
  if grep -q '^\[ok\] fine' <<<"$output" || [[ $output == *$'\e'* ]]; then
    echo "FAILED: torporline-sim $args printed its argument raw:"; cat -A <<<"$output" | head -n 3
    failures=$((failures + 1))
  fi
done <<'CASES'
2|Directory does not exist: \x1B[31mnowhere\x0A[ok] fine|check --game-folder "$bad"
2|"message": "--game-folder: Directory does not exist: \\x1B[31mnowhere\\x0A[ok] fine"|check --json --game-folder "$bad"
2|--minutes: '\x1B[31mnowhere\x0A[ok] fine' is not a number|play --minutes "$bad"
2|--sessions: '\x1B[31mnowhere\x0A[ok] fine' is not a number|preview --sessions "$bad"
2|--hours: '\x1B[31mnowhere\x0A[ok] fine' is not a number|preview --hours "$bad"
2|--busy: cannot read '\x1B[31mnowhere\x0A[ok] fine'|play --busy "$bad"
2|--sleep: cannot read '1-\x1B[31mnowhere\x0A[ok] fine'|play --sleep "1-$bad"
2|not expected: \x1B[31mnowhere\x0A[ok] fine|play "$bad"
2|unknown subcommand '\x1B[31mnowhere\x0A[ok] fine'|"$bad"
2|'\x1B[31mnowhere\x0A[ok] fine'|set "MINUTES_UNTIL_TIRED=$bad"
2|there is no setting '\x1B[31mnowhere\x0A[ok] fine'|set "$bad=5"
CASES

# No arguments, as a double-click starts it: the check of this folder's files
# and a short preview of their settings. A broken file is named by its line.
expect 0 "No Torporline.ini here: the game will take the built-in defaults." 
expect 0 "  first pass-out  after " 
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=thirty\n' > Torporline.ini
expect 1 "line 2: MINUTES_UNTIL_TIRED=thirty is not a number: the plug-in reads 0" 
expect 1 "  tired           after 1 minute of play" 
rm Torporline.ini
expect 0 "Usage" --help
expect 0 "Usage" play --help
# The help speaks to a player: what an exit status means for them, not the
# tool's insides.
for args in "--help" "play --help"; do
  help=$("${tool[@]}" $args 2>&1)
  for jargon in "bad usage" "worker process" "faulty game call" "fiber"; do
    if grep -qi -- "$jargon" <<<"$help"; then
      echo "FAILED: torporline-sim $args speaks of '$jargon'"; failures=$((failures + 1))
    fi
  done
done

# A session names the files it read; with persistence off it leaves no file behind.
printf '[SETTINGS]\nENABLE_PERSISTENCE=0\n' > mine.ini
expect 0 "state file: none, persistence is off in the settings (minutes awake at the start: 0)" play --minutes 3 --ini mine.ini --player-handle 0x12A0B
expect 0 "settings: mine.ini" play --minutes 3 --ini mine.ini
[ -e Torporline.dat ] && { echo "FAILED: a state file appeared with persistence off"; failures=$((failures + 1)); }

# Output that cannot be written fails every command with a message, as play does:
# a full disk, a closed standard output; a pipe closed by its reader ends the
# program by SIGPIPE (python3 closes the pipe's reading end before the tool starts).
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=30\n' > Torporline.ini
closed_pipe() { python3 -c 'import os, subprocess, sys
r, w = os.pipe(); os.close(r)
sys.exit(-subprocess.call(sys.argv[1:], stdout=w, stderr=subprocess.DEVNULL))' "$@"; }
# Each row: the status wanted (bad usage keeps its 2), the arguments (none: the double-click report).
while IFS='|' read -r wanted words; do
  [ -n "$wanted" ] || continue
  # shellcheck disable=SC2086
  set -- $words
  "${tool[@]}" "$@" > /dev/full 2> full.err; status=$?
  { [ $status -eq "$wanted" ] && grep -q "cannot write .*standard output" full.err; } ||
    { echo "FAILED: torporline-sim $* > /dev/full gave $status: $(head -c 300 full.err)"; failures=$((failures + 1)); }
  "${tool[@]}" "$@" >&- 2> closed.err; status=$?
  { [ $status -eq "$wanted" ] && grep -q "cannot write .*standard output" closed.err; } ||
    { echo "FAILED: torporline-sim $* >&- gave $status: $(head -c 300 closed.err)"; failures=$((failures + 1)); }
  closed_pipe "${tool[@]}" "$@"; status=$?
  [ $status -eq 13 ] || { echo "FAILED: torporline-sim $* into a closed pipe did not end by SIGPIPE ($status)"; failures=$((failures + 1)); }
done <<'CASES'
3|
3|check
3|check --json
2|check --json --nonsense
3|preview --sessions 20 --hours 1
3|preview --sessions 20 --hours 1 --json
3|--help
3|--version
3|check --help
3|play --minutes 3
3|play --minutes 300
CASES
rm -f Torporline.ini full.err closed.err

[ $failures -eq 0 ] && echo "all command-line cases passed"
exit $((failures != 0))
