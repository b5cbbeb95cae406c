#!/usr/bin/env bash
# torporline-sim set on real files: a player's file keeps every byte but the
# numbers that change, and the tool's own check reads the new values back;
# without a file the shipped one is made; the file is replaced whole (no
# temporary file left, its permissions and a link to it kept); bad usage and
# files that are no files exit 2 and leave everything as it was; a report
# that cannot be written exits 1.
#   set_cli_test.sh TORPORLINE_SIM DIST_FOLDER
set -uo pipefail
dist=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

same_bytes() {  # same_bytes WHAT FILE EXPECTED_TEXT
  if ! cmp -s "$2" <(printf '%s' "$3"); then
    fail "$1: $2 holds"
    od -c "$2" | head -n 20
  fi
}

fits() {  # every line of the last output within 99 columns
  local widest
  widest=$(LC_ALL=C.UTF-8 awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$output")
  [ "$widest" -le 99 ] || fail "$1: a line of $widest columns"
}

read_value() {  # read_value FILE KEY: the value the check reads
  "${tool[@]}" check --json --ini "$1" --dat none.dat |
    python3 -c "import json, sys; print({s['key']: s['value'] for s in json.load(sys.stdin)['settings']}['$2'])"
}

# A player's file: LF ends, comments of its own, text after a number, another order.
player=$'; my settings\n\n[SETTINGS]\nCHANCE_TO_BLINK=35 ; lower blinks\nENABLE_PASS_OUT=1\n\n[TIMERS]\n; slower\nMINUTES_UNTIL_TIRED=60\n'
printf '%s' "$player" >Torporline.ini
chmod 640 Torporline.ini
expect 0 "Saved Torporline.ini: 2 settings changed" set CHANCE_TO_BLINK=20 ENABLE_PASS_OUT=0
fits "the report"
grep -qF "CHANCE_TO_BLINK: 35 -> 20, line 4" <<<"$output" || fail "the change is not told with its line: $output"
grep -qF "ENABLE_PASS_OUT: on -> off, line 5" <<<"$output" || fail "a switch is not told as on and off: $output"
expected=$'; my settings\n\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\nENABLE_PASS_OUT=0\n\n[TIMERS]\n; slower\nMINUTES_UNTIL_TIRED=60\n'
same_bytes "two values changed" Torporline.ini "$expected"
[ "$(read_value Torporline.ini CHANCE_TO_BLINK)" = 20 ] || fail "the check does not read the new value"
[ "$(stat -c %a Torporline.ini)" = 640 ] || fail "the file's permissions became $(stat -c %a Torporline.ini)"
[ "$(ls -A | grep -c new)" = 0 ] || fail "a temporary file is left: $(ls -A)"

# A key and a section the file lacks, in its own line ends.
expect 0 "added with its section [TIRED_CORE_DRAIN]" set tired_health_drain=-3 CORE_DRAIN_TIMER=+2
fits "the report of added lines"
same_bytes "lines added" Torporline.ini \
  "${expected}CORE_DRAIN_TIMER=2"$'\n\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=-3\n'
expect 0 "Nothing to change: Torporline.ini already gives these values" set CORE_DRAIN_TIMER=2

# Without a file: the shipped one, its values in place.
expect 0 "Made fresh.ini from the shipped file, with 0 settings" set --ini fresh.ini CHANCE_TO_BLINK=35
cmp -s fresh.ini <(sed 's/\r*$/\r/' "$dist/Torporline.ini") || fail "the shipped values do not make the shipped file"

# Through a link: the file it names changes, and the link stays.
mkdir real && printf '[SETTINGS]\r\nCHANCE_TO_BLINK=1\r\n' >real/Torporline.ini && ln -s real/Torporline.ini link.ini
expect 0 "Saved link.ini" set --ini link.ini CHANCE_TO_BLINK=2
[ -L link.ini ] || fail "the link became a file"
same_bytes "through a link" real/Torporline.ini $'[SETTINGS]\r\nCHANCE_TO_BLINK=2\r\n'

# Bad usage and files that are no files: exit 2, nothing changed.
cp Torporline.ini before.ini
expect 2 "there is no setting 'CHANCE_TO_BLNK'; did you mean CHANCE_TO_BLINK?" set CHANCE_TO_BLNK=3
expect 2 "CHANCE_TO_BLINK takes a whole number, such as 35, from -2147483648 to" set CHANCE_TO_BLINK=2147483648
expect 2 "'-2147483649'" set CHANCE_TO_BLINK=-2147483649
expect 2 "not '1.5'" set CHANCE_TO_BLINK=1.5
expect 2 "'0x10'" set CHANCE_TO_BLINK=0x10
expect 2 "not ''" set CHANCE_TO_BLINK=
expect 2 "'CHANCE_TO_BLINK' is not KEY=VALUE" set CHANCE_TO_BLINK
expect 2 "CHANCE_TO_BLINK is given twice" set CHANCE_TO_BLINK=1 chance_to_blink=2
expect 2 "required" set
expect 2 "real is a folder, not a file" set --ini real CHANCE_TO_BLINK=1
expect 2 "/dev/null is a device, not a file" set --ini /dev/null CHANCE_TO_BLINK=1
mkfifo fifo.ini
expect 2 "fifo.ini is a FIFO" set --ini fifo.ini CHANCE_TO_BLINK=1
cp Torporline.ini locked.ini && chmod 444 locked.ini
expect 2 "locked.ini is read-only" set --ini locked.ini CHANCE_TO_BLINK=1
cmp -s locked.ini before.ini || fail "a read-only file was changed"
expect 2 "the folder no/such is not there" set --ini no/such/folder.ini CHANCE_TO_BLINK=1
grep -qF "nothing was written" <<<"$output" || fail "a file never made is said to be as it was: $output"
# A switch takes 1 or 0, told in its own words; a number its unit.
expect 2 "ENABLE_PASS_OUT is a switch: write 1 " set ENABLE_PASS_OUT=off
expect 2 "or 0 " set ENABLE_PASS_OUT=off
expect 2 "not '2'" set ENABLE_PASS_OUT=2
expect 2 "MINUTES_UNTIL_TIRED takes a whole number of minutes" set MINUTES_UNTIL_TIRED=soon
cmp -s Torporline.ini before.ini || fail "a refused command changed the file"
# A file this user may not read (as root, every file may be read: a user of no rights runs it).
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
  cp before.ini secret.ini && chmod 600 secret.ini && chmod 755 .
  output=$(setpriv --reuid=65534 --regid=65534 --clear-groups "${tool[@]}" set --ini secret.ini CHANCE_TO_BLINK=1 2>&1)
  status=$?
  [ $status = 2 ] && grep -qF "secret.ini cannot be read" <<<"$output" ||
    fail "an unreadable file gave $status: $output"
fi

# Saved, but the report cannot be written: exit 3, as every command.
"${tool[@]}" set CHANCE_TO_BLINK=21 >/dev/full 2>err.txt
status=$?
[ $status = 3 ] || fail "a report to a full disk gave $status"
grep -qF "the file is saved" err.txt || fail "the lost report is not told: $(cat err.txt)"
[ "$(read_value Torporline.ini CHANCE_TO_BLINK)" = 21 ] || fail "the file was not saved before the report"

# A quoted number that outgrows the reader's cut, beside keys with comments:
# it loses its padding, the others keep their notes.
printf '[TIMERS]\nMINUTES_UNTIL_TIRED="                         36"\n[SETTINGS]\nCHANCE_TO_BLINK=35 ; lower blinks\nENABLE_PASS_OUT=1 ; my note\n' >notes.ini
expect 0 "Saved notes.ini: 3 settings changed" set --ini notes.ini CHANCE_TO_BLINK=20 MINUTES_UNTIL_TIRED=1234567 \
  ENABLE_PASS_OUT=0
same_bytes "the notes beside a quoted key" notes.ini \
  $'[TIMERS]\nMINUTES_UNTIL_TIRED="1234567"\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\nENABLE_PASS_OUT=0 ; my note\n'

# The check of the saved file: a pair the new value sets fighting is named as the edit's.
printf '[TIMERS]\r\nMINUTES_UNTIL_TIRED=36\r\nMINUTES_UNTIL_VERY_TIRED=48\r\n' >pair.ini
expect 0 "A problem these values make:" set --ini pair.ini MINUTES_UNTIL_TIRED=60
fits "the report of a problem made"
grep -qF "MINUTES_UNTIL_TIRED" <<<"$(sed -n '/A problem these values make/,$p' <<<"$output")" ||
  fail "the problem made does not name the key: $output"
[ "$(tail -n 1 <<<"$output" | cut -c1-30)" = "Saved, but the game will not d" ] ||
  fail "the last line is not the verdict: $(tail -n 2 <<<"$output")"
expect 0 "The check of the saved file finds no problem." set --ini pair.ini MINUTES_UNTIL_TIRED=40
# A header without its ']': the key goes into a [TIMERS] added at the end,
# and the keys the broken header still hides are told.
printf '[TIMERS\nMINUTES_UNTIL_TIRED=20\nMINUTES_UNTIL_VERY_TIRED=50\nCORE_DRAIN_TIMER=2\n' >header.ini
expect 0 "A problem the file already had, still there:" set --ini header.ini MINUTES_UNTIL_TIRED=30
grep -qF "no closing ']'" <<<"$output" || fail "the broken header is not told: $output"
grep -qF "MINUTES_UNTIL_VERY_TIRED is not read" <<<"$output" || fail "the hidden keys are not told: $output"
[ "$(read_value header.ini MINUTES_UNTIL_TIRED)" = 30 ] || fail "the key under a broken header is not set"

# A file of two names: a replace would part them, so it is refused and both stay.
printf '[SETTINGS]\nCHANCE_TO_BLINK=1\n' >shared.ini && ln shared.ini second.ini
expect 2 "shared.ini has 2 names (hard links" set --ini shared.ini CHANCE_TO_BLINK=2
[ "$(stat -c %h shared.ini)" = 2 ] || fail "the hard link was broken"
same_bytes "a hard-linked file" second.ini $'[SETTINGS]\nCHANCE_TO_BLINK=1\n'
# A link to nothing: refused, and no file made in the link's place.
ln -s nowhere.ini dangling.ini
expect 2 "dangling.ini is a symbolic link to nowhere.ini, which is not there" set --ini dangling.ini CHANCE_TO_BLINK=2
[ -L dangling.ini ] && [ ! -e nowhere.ini ] || fail "a link to nothing was replaced or followed"
# A new file left by a killed save goes with the next one, and the game
# folder's check does not take it for a look-alike of Torporline.ini.
printf 'half' >.Torporline.ini.set-new
"${tool[@]}" check --game-folder . >folder.txt 2>&1
grep -qF "set-new" folder.txt && fail "the check names the new file: $(grep -F set-new folder.txt)"
expect 0 "Saved Torporline.ini" set CHANCE_TO_BLINK=22
[ -e .Torporline.ini.set-new ] && fail "a killed save's new file is left"

# Owner and mode kept; where the owner cannot be kept, the save is refused.
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
  printf '[SETTINGS]\nCHANCE_TO_BLINK=1\n' >owned.ini && chown 65534:65534 owned.ini && chmod 604 owned.ini
  expect 0 "Saved owned.ini" set --ini owned.ini CHANCE_TO_BLINK=2
  [ "$(stat -c %u:%g:%a owned.ini)" = 65534:65534:604 ] || fail "owner and mode became $(stat -c %u:%g:%a owned.ini)"
  mkdir shared && chmod 777 shared && printf '[SETTINGS]\nCHANCE_TO_BLINK=1\n' >shared/group.ini
  chown 0:65534 shared/group.ini && chmod 664 shared/group.ini
  output=$(setpriv --reuid=65534 --regid=65534 --clear-groups "${tool[@]}" set --ini shared/group.ini \
    CHANCE_TO_BLINK=2 2>&1)
  status=$?
  [ $status = 2 ] && grep -qF "cannot give the new file the owner of group.ini (user 0" <<<"$output" ||
    fail "a save that would take the file from its owner gave $status: $output"
  [ "$(stat -c %u shared/group.ini)" = 0 ] && [ "$(ls -A shared)" = group.ini ] ||
    fail "the refused save changed the folder: $(ls -lA shared)"
fi

# Two saves at once, each of another key, in twenty rounds: both land, or
# one says it did not.
printf '[SETTINGS]\nCHANCE_TO_BLINK=1\n[TIMERS]\nMINUTES_UNTIL_TIRED=1\n' >both.ini
for round in $(seq 2 21); do
  "${tool[@]}" set --ini both.ini CHANCE_TO_BLINK=$round >first.txt 2>&1 &
  first=$!
  "${tool[@]}" set --ini both.ini MINUTES_UNTIL_TIRED=$round >second.txt 2>&1
  second_status=$?
  wait $first
  first_status=$?
  blink=$(read_value both.ini CHANCE_TO_BLINK)
  tired=$(read_value both.ini MINUTES_UNTIL_TIRED)
  { [ $first_status = 0 ] && [ "$blink" != $round ]; } || { [ $second_status = 0 ] && [ "$tired" != $round ]; } &&
    fail "round $round: told saved, but the file holds $blink and $tired: $(cat first.txt second.txt)"
done

# Killed at any moment: the file is the old one or the new one, and the next
# save takes away whatever the killed one left beside it.
printf '[SETTINGS]\nCHANCE_TO_BLINK=1 ; mine\n' >killed.ini
old=$(cat killed.ini)
for round in $(seq 1 30); do
  "${tool[@]}" set --ini killed.ini CHANCE_TO_BLINK=2 >/dev/null 2>&1 &
  victim=$!
  sleep "0.00$((round % 10))"
  kill -KILL $victim 2>/dev/null
  wait $victim 2>/dev/null
  now=$(cat killed.ini)
  [ "$now" = "$old" ] || [ "$now" = $'[SETTINGS]\nCHANCE_TO_BLINK=2 ; mine' ] ||
    fail "round $round: a killed save left the file as: $now"
  "${tool[@]}" set --ini killed.ini CHANCE_TO_BLINK=1 >/dev/null 2>&1 || fail "round $round: the next save failed"
  [ -e .killed.ini.set-new ] && fail "round $round: the next save left the killed one's new file"
  [ "$(cat killed.ini)" = "$old" ] || fail "round $round: the next save wrote $(cat killed.ini)"
done

[ $failures -eq 0 ] && echo "torporline-sim set: every case as expected"
exit $((failures > 0))
