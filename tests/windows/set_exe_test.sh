#!/usr/bin/env bash
# torporline-sim.exe set under Wine, on the files a player's folder may
# hold: the notes beside a quoted key kept; a symbolic link kept and the
# file it names saved; a file of two names (a hard link) and a link to
# nothing refused, all left as they were; a new file left by a killed save
# removed, and no lock file left after a save; two saves at once both land
# or one says it did not.
#   set_exe_test.sh TORPORLINE_SIM_EXE
set -uo pipefail
exe=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/../sim/cli/cli_expect.sh" wine "$exe"

fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

same_bytes() {  # same_bytes WHAT FILE EXPECTED_TEXT
  cmp -s "$2" <(printf '%s' "$3") || { fail "$1: $2 holds"; od -c "$2" | head -n 12; }
}

# The quoted number that outgrows the reader's cut beside keys with comments.
printf '[TIMERS]\r\nMINUTES_UNTIL_TIRED="                         36"\r\n[SETTINGS]\r\nCHANCE_TO_BLINK=35 ; lower blinks\r\nENABLE_PASS_OUT=1 ; my note\r\n' >notes.ini
expect 0 "Saved notes.ini: 3 settings changed" set --ini notes.ini CHANCE_TO_BLINK=20 MINUTES_UNTIL_TIRED=1234567 \
  ENABLE_PASS_OUT=0
same_bytes "the notes beside a quoted key" notes.ini \
  $'[TIMERS]\r\nMINUTES_UNTIL_TIRED="1234567"\r\n[SETTINGS]\r\nCHANCE_TO_BLINK=20 ; lower blinks\r\nENABLE_PASS_OUT=0 ; my note\r\n'
[ -z "$(ls -A | grep -v '^notes.ini$')" ] || fail "a save left $(ls -A | grep -v '^notes.ini$') behind"

# Through a symbolic link: the link stays, the file it names is saved.
mkdir real && printf '[SETTINGS]\r\nCHANCE_TO_BLINK=1\r\n' >real/Torporline.ini && ln -s real/Torporline.ini link.ini
expect 0 "Saved link.ini" set --ini link.ini CHANCE_TO_BLINK=2
[ -L link.ini ] || fail "the link became a file"
same_bytes "through a link" real/Torporline.ini $'[SETTINGS]\r\nCHANCE_TO_BLINK=2\r\n'

# A file of two names: refused, both names keep the one file.
printf '[SETTINGS]\r\nCHANCE_TO_BLINK=1\r\n' >shared.ini && ln shared.ini second.ini
expect 2 "has 2 names (hard links" set --ini shared.ini CHANCE_TO_BLINK=2
[ "$(stat -c %h shared.ini)" = 2 ] || fail "the hard link was broken"
same_bytes "a hard-linked file" second.ini $'[SETTINGS]\r\nCHANCE_TO_BLINK=1\r\n'

# A link to nothing: refused, the link left, nothing made where it points.
ln -s nowhere.ini dangling.ini
expect 2 "is a link to a file that is not there" set --ini dangling.ini CHANCE_TO_BLINK=2
[ -L dangling.ini ] && [ ! -e nowhere.ini ] || fail "a link to nothing was replaced or followed"

# What a killed save left goes with the next save; the save's lock goes with it.
printf 'half' >.Torporline.ini.set-new
expect 0 "Made Torporline.ini" set CHANCE_TO_BLINK=22
[ -e .Torporline.ini.set-new ] && fail "a killed save's new file is left"
[ -e .settings-save.lock ] && fail "the lock file is left"

# Two saves at once, each of another key: both land, or one says it did not.
printf '[SETTINGS]\r\nCHANCE_TO_BLINK=1\r\n[TIMERS]\r\nMINUTES_UNTIL_TIRED=1\r\n' >both.ini
for round in 2 3 4 5 6; do
  "${tool[@]}" set --ini both.ini CHANCE_TO_BLINK=$round >first.txt 2>&1 &
  first=$!
  "${tool[@]}" set --ini both.ini MINUTES_UNTIL_TIRED=$round >second.txt 2>&1
  second_status=$?
  wait $first
  first_status=$?
  { [ $first_status = 0 ] && ! grep -q "^CHANCE_TO_BLINK=$round"$'\r'"\$" both.ini; } ||
    { [ $second_status = 0 ] && ! grep -q "^MINUTES_UNTIL_TIRED=$round"$'\r'"\$" both.ini; } &&
    fail "round $round: told saved, but the file holds $(od -c both.ini | head -n 5): $(cat first.txt second.txt)"
done

[ $failures -eq 0 ] && echo "torporline-sim.exe set: every case as expected"
exit $((failures > 0))
