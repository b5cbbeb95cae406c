#!/usr/bin/env bash
# torporline-sim play at its edges: the player's Torporline.dat is read but
# left as it was unless asked; every numeric option refuses what is not a
# whole number in its range; a stop request ends the session with the count
# it printed last saved; a count or lines that cannot be written end with a
# message and status 3. Run by ctest with the tool's path (also under the
# sanitizers).
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

holds() {  # holds FILE TEXT: the file holds exactly TEXT
  [ "$(cat "$1" 2>/dev/null)" = "$2" ] || fail "$1 holds '$(cat "$1" 2>/dev/null)', not '$2'"
}

# The player's count: read, left as it was, and saved only when asked.
expect 0 "state file: Torporline.dat, not found (minutes awake at the start: 0); --continue makes it" play --minutes 3
[ -e Torporline.dat ] && fail "play made a Torporline.dat it was not asked for"
expect 0 "Torporline.dat holds 3." play --minutes 3 --continue
holds Torporline.dat 3
expect 0 "state file: Torporline.dat (minutes awake at the start: 3), left as it is; --continue saves to it" play --minutes 60
expect 0 "Torporline.dat is left as it was; the plug-in would have saved 63 to it." play --minutes 60
holds Torporline.dat 3
expect 0 "minutes awake at the start: 3), saved to as in the game" play --minutes 2 --continue
holds Torporline.dat 5
expect 0 "state file: mine.dat, not found (minutes awake at the start: 0), made and saved to as in the game" play --minutes 4 --dat mine.dat
holds mine.dat 4
holds Torporline.dat 5
# A trace shows the saves as the plug-in makes them, and still leaves the file.
expect 0 'file write Torporline.dat: "6"' play --minutes 1 --frame-ms 1000 --trace
holds Torporline.dat 5
rm -f Torporline.dat mine.dat

# Every numeric option: what is not a whole number in range is bad usage,
# said for the option and the text; the edges of each range play.
while IFS='|' read -r option value said; do
  length=(--minutes 1)
  [ "$option" = --minutes ] && length=()
  expect 2 "$said" play "${length[@]}" "$option" "$value"
done <<'BAD'
--minutes|0|--minutes: 0 is not from 1 to 10000000
--minutes|10000001|--minutes: 10000001 is not from 1 to 10000000
--minutes|-1|--minutes: -1 is not from 1 to 10000000
--minutes|nan|--minutes: 'nan' is not a number
--minutes|inf|--minutes: 'inf' is not a number
--minutes|1e3|--minutes: 1e3 is not a whole number
--minutes|1.5|--minutes: 1.5 is not a whole number
--minutes|0x10|--minutes: '0x10' is not a number
--minutes|99999999999999999999999|--minutes: 99999999999999999999999 is not from 1 to 10000000
--minutes||--minutes: '' is not a number
--seed|-1|--seed: -1 is not from 0 to 4294967295
--seed|4294967296|--seed: 4294967296 is not from 0 to 4294967295
--seed|nan|--seed: 'nan' is not a number
--seed|-inf|--seed: '-inf' is not a number
--seed|18446744073709551616|--seed: 18446744073709551616 is not from 0 to 4294967295
--frame-ms|0|--frame-ms: 0 is not from 1 to 1000
--frame-ms|1001|--frame-ms: 1001 is not from 1 to 1000
--frame-ms|infinity|--frame-ms: 'infinity' is not a number
--frame-ms|9223372036854775808|--frame-ms: 9223372036854775808 is not from 1 to 1000
--player-handle|4294967296|--player-handle: cannot read '4294967296'
--player-handle|-2147483649|--player-handle: cannot read '-2147483649'
--player-handle|nan|--player-handle: cannot read 'nan'
--player-handle|0x1FFFFFFFF|--player-handle: cannot read '0x1FFFFFFFF'
--sleep|0-4|--sleep: cannot read '0-4'
--sleep|2147483648-2147483649|--sleep: cannot read '2147483648-2147483649'
--sleep|nan-5|--sleep: cannot read 'nan-5'
--sleep|5-inf|--sleep: cannot read '5-inf'
--busy|combat:99999999999-99999999999|--busy: cannot read '99999999999-99999999999'
BAD
for edge in "--seed 0" "--seed 4294967295" "--seed +7" "--frame-ms 1" "--frame-ms 1000" \
    "--player-handle 0xFFFFFFFF" "--player-handle -2147483648" "--player-handle +5" "--player-handle -0" \
    "--player-handle 4294967295" "--frame-ms +5" "--sleep 1-2147483647" \
    "--busy combat:2147483647-2147483647" "--busy global-a:1-1" "--busy character-busy-2:1-1"; do
  # shellcheck disable=SC2086
  expect 0 "1 minute step in" play --minutes 1 $edge
done
expect 0 "torporline-sim 1." --version
expect 0 "torporline-sim 1." play --version

# The player's view within 99 columns, in the game's terms; the details on one line a step.
expect 0 "Arthur grumbles" play --minutes 120
widest=$(LC_ALL=C.UTF-8 awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$output")
[ "$widest" -le 99 ] || fail "play --minutes 120: a line of $widest columns"
grep -qF "fiber held" <<<"$output" && fail "play --minutes 120 names the fiber"
expect 0 "says MINIGAME_PLAYER_VOCAL_FX_DISAPPROVE (ARTHUR); fiber held" play --minutes 120 --details
# Every file name as check and preview show it: no escape sequence reaches the terminal.
expect 0 'state file: \x1B]0;title\x07.dat, not found' play --minutes 1 --dat $'\e]0;title\a.dat'
grep -q $'\e' <<<"$output" && fail "play sent an escape sequence of a file name to the terminal"
expect 0 'file read \x1B]0;title\x07.dat: ' play --minutes 1 --frame-ms 1000 --trace --dat $'\e]0;title\a.dat'
grep -q $'\e' <<<"$output" && fail "play --trace sent an escape sequence of a file name to the terminal"
rm -f $'\e]0;title\a.dat'

# A stop request: the session ends at the next frame, the last step's line
# printed and its count saved, and the program ends as the signal would.
for signal in INT TERM HUP; do
  rm -f Torporline.dat
  "${tool[@]}" play --minutes 10000000 --continue > stopped.out 2> stopped.err &
  pid=$!
  # Until it has played a while: the file is written only at the end.
  for _ in $(seq 200); do
    [ "$(wc -l < stopped.out)" -gt 2 ] && break
    sleep 0.05
  done
  kill -s "$signal" "$pid"
  wait "$pid" 2>/dev/null  # without the shell's note of how the job ended
  status=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$status" -eq "$expected" ] || fail "SIG$signal: status $status, not $expected"
  last=$(grep -E '^ *[0-9]+  ' stopped.out | tail -n 1 | awk '{print $6}')
  holds Torporline.dat "$last"
  grep -q "^Torporline.dat holds $last.$" stopped.out || fail "SIG$signal: no 'Torporline.dat holds $last.' in the summary"
  grep -q "^Stopped by SIG$signal after minute step " stopped.out || fail "SIG$signal: the summary does not say it stopped"
done

# The process ends by the signal itself, not only with its number (python3 sees which).
for signal in INT TERM; do
  rm -f Torporline.dat
  python3 - "$signal" "${tool[@]}" <<'PY' || fail "SIG$signal: not ended by the signal itself"
import signal, subprocess, sys, time
child = subprocess.Popen(sys.argv[2:] + ["play", "--minutes", "10000000", "--continue"], stdout=subprocess.PIPE)
child.stdout.readline(); child.stdout.readline(); child.stdout.readline()
child.send_signal(getattr(signal, "SIG" + sys.argv[1]))
child.stdout.read()
sys.exit(0 if child.wait() == -getattr(signal, "SIG" + sys.argv[1]) else 1)
PY
  [ -s Torporline.dat ] || fail "SIG$signal: the count was not saved"
done

# A reader that goes away: the session stops, the count is kept, and the
# program ends by SIGPIPE, with no word of its own.
rm -f Torporline.dat
python3 - "${tool[@]}" <<'PY' 2> pipe.err || fail "a closed pipe: not ended by SIGPIPE"
import signal, subprocess, sys
child = subprocess.Popen(sys.argv[1:] + ["play", "--minutes", "10000000", "--continue"], stdout=subprocess.PIPE)
child.stdout.readline()
child.stdout.close()
sys.exit(0 if child.wait() == -signal.SIGPIPE else 1)
PY
[ -s Torporline.dat ] || fail "a closed pipe: the count was not saved"
[ -s pipe.err ] && fail "a closed pipe: a message: $(cat pipe.err)"
rm -f pipe.err

# Standard output that takes nothing: a message, status 3, and the count still saved.
rm -f Torporline.dat
if [ -w /dev/full ]; then
  "${tool[@]}" play --minutes 50000 --continue > /dev/full 2> full.err
  status=$?
  [ "$status" -eq 3 ] || fail "> /dev/full: status $status, not 3"
  grep -q "cannot write the lines to standard output: No space left on device" full.err || fail "> /dev/full: $(cat full.err)"
  [ -s Torporline.dat ] || fail "> /dev/full: the count was not saved"
  # At once: the first full buffer of lines fails, with one message and no other.
  [ "$(wc -l < full.err)" -eq 1 ] || fail "> /dev/full: more than one message: $(cat full.err)"
  [ "$(sed -n 's/.*stopped after minute step \([0-9]*\).*/\1/p' full.err)" -lt 1000 ] 2>/dev/null ||
    fail "> /dev/full: not stopped at once: $(cat full.err)"
  "${tool[@]}" play --minutes 10000000 --continue > /dev/full 2> full.err
  [ $? -eq 3 ] && [ "$(wc -l < full.err)" -eq 1 ] || fail "> /dev/full, a long session: $(cat full.err)"
fi

# A final save that cannot be made: the count it could not write, status 3, the file as it was.
echo 20 > Torporline.dat
mkdir -p Torporline.dat.new/in-the-way
expect 3 "the count 30 could not be saved to Torporline.dat" play --minutes 10 --continue
holds Torporline.dat 20
rm -rf Torporline.dat.new Torporline.dat

# A state file that is no file stops play before it starts.
mkfifo Torporline.dat
expect 2 "Torporline.dat is a FIFO" play --minutes 1
rm -f Torporline.dat
mkdir Torporline.ini
expect 2 "Torporline.ini is a folder" play --minutes 1
rmdir Torporline.ini

[ $failures -eq 0 ] && echo "all play cases passed"
exit $((failures != 0))
