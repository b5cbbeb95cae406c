#!/usr/bin/env bash
# torporline-sim check and the double-click report (no arguments) on real
# folders: the report fits a console of 30 rows and 100 columns (99 a line) with the
# verdict as its last line; a look-alike of the settings file is named with
# what to do; files that are no files exit 2 at once (a FIFO would hang a
# plain read: ctest's timeout is the net); errors are JSON with --json.
#   check_cli_test.sh TORPORLINE_SIM DIST_FOLDER
set -uo pipefail
dist=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

fits() {  # fits WHAT ROWS: the last output within ROWS lines and 99 columns
  local rows widest
  rows=$(wc -l <<<"$output")
  widest=$(LC_ALL=C.UTF-8 awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$output")
  [ "$rows" -le "$2" ] || fail "$1: $rows lines, more than $2"
  [ "$widest" -le 99 ] || fail "$1: a line of $widest columns"
}

last_line_is() {  # last_line_is WHAT TEXT: the settings' verdict stands last, above the one of folder and files
  local above
  above=$(awk '!/^ / { above = last; last = $0 } END { print above }' <<<"$output")
  [ "$above" = "$2" ] || fail "$1: the line above the verdict is '$above', not '$2'"
}

# The shipped file: 27 rows leave the prompt, the line above it and the cursor's row.
cp "$dist/Torporline.ini" Torporline.ini
expect 0 "Torporline.ini read: nothing to fix."
fits "the shipped file's report" 27
last_line_is "the shipped file's report" "Torporline.ini read: nothing to fix."
head -n 1 <<<"$output" | grep -qE '^Torporline [0-9]+\.[0-9]+\.[0-9]+: ' || fail "the first line gives no version"

# A file with more findings than fit: as many as fit, a line saying how many
# more, and still the verdict last.
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=thirty\nMINUTES_UNTIL_PASS_OUT=99999999999\n[SETTING]\nENABLE_PASS_OUT=true\n[SETTINGS]\nCHANCE_TO_BLINK=1.5\nARTHUR_OR_JOHN=yes\nTIRED_HEALTH_DRAIN=4\nX=1\nY=2\n' > Torporline.ini
# The one that turns off most of the file comes first: the misspelt header over a key.
expect 1 "line 4: [SETTING] is no section the plug-in knows, so nothing under it is read"
fits "a broken file's report" 27
last_line_is "a broken file's report" "Torporline.ini read: 8 lines need fixing, as told above."
grep -qF "problems more: fix these and start it again for the rest, or see README.txt for the" <<<"$output" ||
  fail "the findings cut short say nothing of the rest"
grep -qF "What these settings come to" <<<"$output" || fail "the broken file's report leaves out its answer"
expect 1 "fix: write a whole number of minutes, such as 36" check
fits "check" 1000

# An editor that saved Torporline.ini.txt: the defaults, and what to do, a
# thing to fix (status 1) in the report and in check alike.
rm Torporline.ini
printf '[SETTINGS]\nENABLE_PASS_OUT=0\n' > Torporline.ini.txt
for run in "" check; do
  expect 1 "Torporline.ini.txt is here, but no Torporline.ini: the game reads only Torporline.ini, so it" $run
  grep -qF 'ren "Torporline.ini.txt" Torporline.ini' <<<"$output" ||
    fail "${run:-the report}: Torporline.ini.txt beside a missing Torporline.ini gets no command to rename it"
done
expect 1 "No Torporline.ini here, only Torporline.ini.txt: the game will take the built-in defaults"
fits "the look-alike's report" 27
# Beside the real one with other values, the edits there are lost: a thing to fix, naming them.
cp "$dist/Torporline.ini" Torporline.ini
for run in check ""; do
  expect 1 "ENABLE_PASS_OUT=0 where Torporline.ini has 1" $run
  grep -qF 'move /y "Torporline.ini.txt" Torporline.ini' <<<"$output" ||
    fail "${run:-the report}: Torporline.ini.txt with other values gets no command to put it in place"
done
fits "the edited look-alike's report" 27
grep -qF "What these settings come to" <<<"$output" || fail "the edited look-alike's report leaves out its answer"
# The same values: a note, not a thing to fix.
cp Torporline.ini Torporline.ini.txt
expect 0 "note: Torporline.ini.txt is here too, which the game never reads; it holds the same values as"
expect 0 'del "Torporline.ini.txt"' check
rm Torporline.ini Torporline.ini.txt

# One mistake, one problem: the shipped file with its first header's ']' gone is one line to fix,
# whose fix mends the keys under it, and no fix moves a line that stands where it belongs.
sed 's/^\[TIMERS\]/[TIMERS/' "$dist/Torporline.ini" > Torporline.ini
expect 1 "fix: write [TIMERS]; that mends lines 7, 9, 11 and 13 too"
fits "the report of a header without its bracket" 27
last_line_is "the report of a header without its bracket" "Torporline.ini read: 1 line needs fixing, as told above."
! grep -qF "move it" <<<"$output" || fail "a fix moves a line that is where it belongs"
# A unit after the number: just the number; a byte-order mark: the values and the finding agree.
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=36 min\n' > Torporline.ini
expect 0 "fix: write just the number: 36" check
printf '\xef\xbb\xbf[TIMERS]\nMINUTES_UNTIL_TIRED=20\n' > Torporline.ini
expect 1 "MINUTES_UNTIL_TIRED       20          line 2, or the default if the byte-order mark is read" check
expect 1 "line 2: MINUTES_UNTIL_TIRED=20 is taken here; where the mark is read as text, the default, 36" check
rm Torporline.ini
# A state file whose folder is not there is not made by the first minute of play.
expect 1 "State file gone/Torporline.dat: not found: the count starts at 0, and the file cannot be made there" \
  check --dat gone/Torporline.dat
# A saved count past the pass-out threshold is more than "very tired".
printf 100 > Torporline.dat
expect 0 "MINUTES_UNTIL_PASS_OUT (96): a pass-out may come in the first minute."
rm Torporline.dat

# Files that are no files, or cannot be read: exit 2 at once, in every form.
mkfifo Torporline.ini
expect 2 "Torporline.ini is a FIFO (named pipe), not a file" check
expect 2 "Torporline.ini is a FIFO (named pipe), not a file"
# Its title, the folder's lines, and after one empty line the verdict: no values, no preview.
[ "$(grep -B 1 -F "Torporline.ini is a FIFO (named pipe), not a file. Put a plain Torporline.ini here" <<<"$output" |
  head -n 1)" = "" ] && [ "$(sed -n 2p <<<"$output")" = "" ] && ! grep -qF "Settings the plug-in takes" <<<"$output" ||
  fail "the report of a FIFO is not its title, the folder's lines, one empty line and the verdict"
expect 2 '"kind": "not-a-file"' check --json
rm Torporline.ini
ln -s Torporline.dat Torporline.dat.link && ln -sf Torporline.dat.link Torporline.dat
expect 2 "Torporline.dat is a loop of symbolic links, not a file" check
expect 2 "Torporline.dat is a loop of symbolic links, not a file. Move it away: the plug-in keeps its count"
rm Torporline.dat Torporline.dat.link
mkdir Torporline.ini
expect 2 "Torporline.ini is a folder, not a file" check
rmdir Torporline.ini
ln -s /proc/self/mem Torporline.ini
expect 2 "Torporline.ini cannot be read: input/output error" check
rm Torporline.ini
head -c 1048577 /dev/zero | tr '\0' ';' > big.ini
expect 2 "big.ini is larger than 1 MiB" check --ini big.ini
expect 2 "/dev/zero is a device, not a file" check --ini /dev/zero

# JSON for tools: a name that is not UTF-8 escaped, errors as JSON too.
printf '[SETTINGS]\nENABLE_PASS_OUT=true\n' > $'odd\xff.ini'
expect 1 '"path": "odd\\xFF.ini"' check --json --ini $'odd\xff.ini'
expect 1 '"suggestion": "ENABLE_PASS_OUT=1"' check --json --ini $'odd\xff.ini'
expect 2 '"kind": "usage"' check --json --nonsense
expect 0 '"schemaVersion": 1' check --json

# Its help names the exit statuses, and fits the console but for the line naming the tool's path.
expect 0 "Exit status: 0 nothing to fix" check --help
output=$(grep -v '^Usage: ' <<<"$output")
fits "check --help" 99

[ $failures -eq 0 ] && echo "all check and double-click cases passed"
exit $((failures != 0))
