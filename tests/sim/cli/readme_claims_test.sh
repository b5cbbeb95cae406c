#!/usr/bin/env bash
# README.txt, the player's manual in the zip, tried claim by claim with
# torporline-sim as a player would try it: each case first finds its claim's
# words in README.txt (a claim reworded or dropped fails here, so that its
# case changes with it), then plays, checks or previews what the claim says
# and holds the tool's answer to it. The figures README.txt quotes are
# release_settings_test.sh's; the game-folder lines, game_folder_test.sh's.
#   readme_claims_test.sh TORPORLINE_SIM DIST_FOLDER
set -uo pipefail
dist=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"
home=$(pwd)
# README.txt's words with its line breaks and indents taken for single spaces.
readme=$(tr -s ' \r\n' '   ' <"$dist/README.txt")

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

says() {  # says PHRASE: README.txt still makes the claim the lines below try
  [[ "$readme" == *"$(printf '%s' "$1" | tr -s ' \n' '  ')"* ]] || fail "README.txt no longer says '$1': try what it says now"
}

fresh() {  # fresh: an empty folder of its own for the next case, as a game folder before the install
  cd "$home" && rm -rf case && mkdir case && cd case || exit 1
}

setting() {  # setting KEY: the value check --json gives for KEY, a switch as 1 or 0
  "${tool[@]}" check --json | python3 -c '
import json, sys
for row in json.load(sys.stdin)["settings"]:
    if row["key"] == sys.argv[1]:
        print(int(row["value"]))' "$1"
}

# The table of the settings: every key at the default README.txt gives it,
# whether the file is missing or the shipped one.
says "A missing key, section or file means the default shown here"
table=$(grep -E '^  [A-Z_]+=-?[0-9]+( |$)' "$dist/README.txt" | sed -E 's/^  ([A-Z_]+)=(-?[0-9]+).*/\1 \2/')
[ "$(wc -l <<<"$table")" -eq 16 ] || fail "README.txt's table holds $(wc -l <<<"$table") settings, not the 16"
for ini in none shipped; do
  fresh
  [ $ini = shipped ] && cp "$dist/Torporline.ini" .
  while read -r key value; do
    [ "$(setting "$key")" = "$value" ] || fail "$key is $(setting "$key") with the $ini file, README.txt says $value"
  done <<<"$table"
done

# A switch is on at any number but 0; a key counts in its own section only.
says "a switch is off at 0 and on at any other number"
says "a key counts only in its own section"
fresh
printf '[SETTINGS]\nENABLE_HEAVY_BLINK=5\nENABLE_PASS_OUT=-1\nENABLE_ANNOYED_SOUND=0\nMINUTES_UNTIL_TIRED=5\n' >Torporline.ini
for row in "ENABLE_HEAVY_BLINK 1" "ENABLE_PASS_OUT 1" "ENABLE_ANNOYED_SOUND 0" "MINUTES_UNTIL_TIRED 36"; do
  set -- $row
  [ "$(setting "$1")" = "$2" ] || fail "$1 is $(setting "$1") in $(tr '\n' ' ' <Torporline.ini), not $2"
done

# The levels, the pass-out and what it sets, a session as --details shows it:
# step, game time, clock, minutes awake before, ->, after, the cores, what happened.
fresh
"${tool[@]}" play --details --minutes 400 >session.txt
first() { awk -v what="$1" '$5 == "->" && index($0, what) { print $4; exit }' session.txt; }
says "From 36 minutes awake you slowly lose health, stamina and Dead Eye"
[ "$(first ' drain ')" = 36 ] || fail "the first drain comes at $(first ' drain ') minutes awake, not 36"
says "from 48 you lose more, and your eyes may fall shut for a moment (a heavy blink)"
[ "$(first 'heavy blink')" -ge 48 ] || fail "a heavy blink at $(first 'heavy blink') minutes awake, below 48"
says "Past 96 minutes you may collapse, sleep on the ground and wake an in-game hour later"
[ "$(first 'PASS-OUT')" -gt 96 ] || fail "a pass-out at $(first 'PASS-OUT') minutes awake, not past 96"
grep 'PASS-OUT' session.txt | sed -E 's/.*clock ([0-9:]+) -> ([0-9:]+).*/\1 \2/' | while read -r from to; do
  hours=$(( (10#${to%%:*} - 10#${from%%:*} + 24) % 24 ))
  [ "${from#*:}" = "${to#*:}" ] && [ $hours = 1 ] || echo "FAILED: a pass-out sets the clock from $from to $to"
done | grep . && failures=$((failures + 1))
says "A pass-out sets the count to 10 below the very-tired level: to 38 with the defaults. Its own minute step then
counts, so play goes on from 39."
passOut=$(grep -m1 'PASS-OUT' session.txt)
[[ $passOut == *"count set to 38"* ]] && [ "$(awk '{ print $6 }' <<<"$passOut")" = 39 ] ||
  fail "the first pass-out is not 'count set to 38' leaving 39: $passOut"
says "heavy blinks can come again ten minutes later"
gaps=$(awk '/PASS-OUT/ { at = $1; next } at && /heavy blink/ { print $1 - at; at = 0 }' session.txt | sort -n | uniq)
[ "$(head -n 1 <<<"$gaps")" = 10 ] || fail "the first blinks after pass-outs come $(tr '\n' ' ' <<<"$gaps")steps after"

says "Sleeping in a bedroll, a bed or a tent sets the count back to zero"
"${tool[@]}" play --details --minutes 60 --sleep 50-50 >slept.txt
[ "$(awk '$1 == 50 { print $6 }' slept.txt)" = 0 ] || fail "minute step 50 in a bedroll: $(awk '$1 == 50' slept.txt)"

says "Pass-outs and heavy blinks never start while you are busy: in combat, bathing, on a mission-failure screen and
the like. The drain goes on regardless"
for kind in combat bathing mission-fail; do
  "${tool[@]}" play --details --minutes 400 --busy "$kind:40-400" >busy.txt
  awk '$5 == "->" && $1 >= 40 && /heavy blink|PASS-OUT/' busy.txt | grep -q . &&
    fail "busy ($kind): a blink or a pass-out started"
  [ "$(awk '$5 == "->" && $1 >= 40 && / drain /' busy.txt | wc -l)" -gt 300 ] || fail "busy ($kind): the drain stopped"
done

# The chances: the exact figures of the preview's table at the levels' first minutes and six minutes on.
says "CHANCE_TO_BLINK is the chance of a heavy blink, in percent, in the minute you become very tired"
says "it rises by about one point with every further minute awake"
says "about 36 percent in the first minute past MINUTES_UNTIL_PASS_OUT, about one point more with every further
minute"
"${tool[@]}" preview --sessions 200 >preview.txt
exact() { awk -v count="$1" -v column="$2" '$1 == count { sub("%", "", $column); print $column; exit }' preview.txt; }
within() { awk -v x="$1" -v low="$2" -v high="$3" 'BEGIN { exit !(x != "" && x >= low && x <= high) }'; }
within "$(exact 48 3)" 34 36 || fail "the blink's chance at 48 minutes awake is $(exact 48 3)%, not about 35"
within "$(awk -v a="$(exact 54 3)" -v b="$(exact 48 3)" 'BEGIN { print a - b }')" 4.5 7.5 ||
  fail "the blink's chance grows from $(exact 48 3)% to $(exact 54 3)% in six minutes"
within "$(exact 97 6)" 35 37 || fail "the pass-out's chance at 97 minutes awake is $(exact 97 6)%, not about 36"
within "$(awk -v a="$(exact 103 6)" -v b="$(exact 97 6)" 'BEGIN { print a - b }')" 4.5 7.5 ||
  fail "the pass-out's chance grows from $(exact 97 6)% to $(exact 103 6)% in six minutes"

says "0 does not switch blinks off, it only makes them rare at first; to have no heavy blinks, set
ENABLE_HEAVY_BLINK=0"
printf '[SETTINGS]\nCHANCE_TO_BLINK=0\n' >Torporline.ini
expect 0 "  heavy blinks    " preview --sessions 50 --hours 4
grep -qE '^  heavy blinks    (none|0\.0 )' <<<"$output" && fail "CHANCE_TO_BLINK=0 gives no heavy blinks"
printf '[SETTINGS]\nENABLE_HEAVY_BLINK=0\n' >Torporline.ini
expect 0 "  heavy blinks    none: ENABLE_HEAVY_BLINK is 0" preview --sessions 50 --hours 4

says "The drain has no switch of its own: to have none, set all six drain amounts to 0."
printf '[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=0\nTIRED_STAMINA_DRAIN=0\nTIRED_DEADEYE_DRAIN=0\n[VERY_TIRED_CORE_DRAIN]
VERY_TIRED_HEALTH_DRAIN=0\nVERY_TIRED_STAMINA_DRAIN=0\nVERY_TIRED_DEADEYE_DRAIN=0\n' >Torporline.ini
expect 0 "cores at the end: 100/100/100" play --details --minutes 300

# The count: made within a minute, left alone by every command but play --continue.
says "After about a minute of play in story mode, a file named Torporline.dat appears in the game folder"
fresh
"${tool[@]}" play --continue --minutes 1 >/dev/null
[ "$(cat Torporline.dat 2>/dev/null)" = 1 ] || fail "after a minute of play --continue, no Torporline.dat of 1"
says "it never changes your Torporline.dat unless you ask it to (play --continue)"
fresh
cp "$dist/Torporline.ini" . && echo 50 >Torporline.dat
for args in "" "check" "preview --sessions 20" "play --minutes 30" "set CHANCE_TO_BLINK=20"; do
  "${tool[@]}" $args </dev/null >/dev/null 2>&1
  [ "$(cat Torporline.dat)" = 50 ] || fail "torporline-sim $args changed Torporline.dat to $(cat Torporline.dat)"
done
says "the count in Torporline.dat, which it leaves as it was; --continue goes on with it and saves to it like the game"
expect 0 "(minutes awake at the start: 50)" play --minutes 5
expect 0 "Torporline.dat holds 55." play --minutes 5 --continue
says "To set it back to zero, sleep in the game and play on for a minute"
"${tool[@]}" play --continue --minutes 2 --sleep 1-1 >/dev/null
[ "$(cat Torporline.dat)" -le 1 ] || fail "a sleep and a minute on leave Torporline.dat at $(cat Torporline.dat)"

# The double-click: the short preview and its last lines, a Torporline.ini.txt named.
says "the median of 200 simulated sessions of 8 hours of play"
fresh
cp "$dist/Torporline.ini" .
expect 0 "the median of 200 simulated sessions of 8 hours" </dev/null
says "Its last lines, just above \"Press Enter\", say whether Torporline.ini was found and how many of its lines need
fixing, then whether Torporline will load from there"
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=thirty\nFOO=1\n' >Torporline.ini
expect 1 "" </dev/null
tail -n 3 <<<"$output" | grep -qF "Torporline.ini read: 2 lines need fixing" ||
  fail "the double-click's last lines do not count the 2 lines to fix: $(tail -n 3 <<<"$output")"
rm Torporline.ini
expect 0 "" </dev/null
tail -n 3 <<<"$output" | grep -qF "No Torporline.ini here" || fail "the last lines do not say no Torporline.ini is here"
# The last line is whether Torporline loads from here: no RDR2.exe here, so not the game folder.
tail -n 1 <<<"$output" | grep -qF "Not the game folder" || fail "the last line is no verdict: $(tail -n 1 <<<"$output")"
says "If your editor saved the file as Torporline.ini.txt, which the game does not read, it names that file, the values
in it that the game does not take, and the command that puts it in place."
cp "$dist/Torporline.ini" Torporline.ini.txt
"${tool[@]}" </dev/null >report.txt 2>&1
grep -q 'Torporline.ini.txt' report.txt && grep -qF 'ren "Torporline.ini.txt" Torporline.ini' report.txt ||
  fail "a Torporline.ini.txt alone is not named with the command that renames it"
cp "$dist/Torporline.ini" Torporline.ini
sed -i 's/^MINUTES_UNTIL_TIRED=.*/MINUTES_UNTIL_TIRED=20/' Torporline.ini.txt
"${tool[@]}" </dev/null >report.txt 2>&1
grep -qF 'MINUTES_UNTIL_TIRED=20 where Torporline.ini has 36' report.txt &&
  grep -qF 'move /y "Torporline.ini.txt" Torporline.ini' report.txt ||
  fail "a Torporline.ini.txt with other values is not named with them and the command that puts it in place"

# The commands README.txt lists, as typed at a prompt in a game folder with
# the presets copied there: each runs (0, or 1 for problems found), none is
# bad usage; the help names every command and its options.
fresh
cp -r "$dist/Torporline.ini" "$dist/presets" .
grep -E '^  torporline-sim ' "$dist/README.txt" | sed -E 's/^  torporline-sim //; s/  .*//; s/\\/\//g' >commands.txt
[ "$(wc -l <commands.txt)" -ge 6 ] || fail "README.txt lists $(wc -l <commands.txt) commands"
while read -r line; do
  "${tool[@]}" $line </dev/null >out.txt 2>&1
  status=$?
  [ $status -le 1 ] || fail "torporline-sim $line, as README.txt lists it, gave $status: $(head -n 2 out.txt)"
done <commands.txt
[ "$(grep -c -- '--help' commands.txt)" = 1 ] || fail "README.txt lists --help $(grep -c -- '--help' commands.txt) times"
says "torporline-sim preview 1,000 sessions summed up"
expect 0 "1,000 sessions of 8 h" preview
says "torporline-sim --help the commands and every command's options"
expect 0 "Each command's options" --help
for name in play check preview set --minutes --game-folder --compare --ini; do
  grep -qF -- " $name" <<<"$output" || fail "--help does not name $name"
done
says "This is Torporline $("${tool[@]}" --version | sed 's/^torporline-sim //')."

[ $failures -eq 0 ] && echo "every claim of README.txt tried holds"
exit $((failures != 0))
