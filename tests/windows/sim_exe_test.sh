#!/usr/bin/env bash
# torporline-sim.exe under Wine, as a player runs it in the game folder:
# started with no arguments it checks the Torporline.ini and Torporline.dat
# there and previews the settings; a broken file is named by its line; and in
# a console opened for it alone it waits for Enter before the window closes.
#   sim_exe_test.sh TORPORLINE_SIM_EXE DIST_FOLDER [STAND_IN_MODULES]
# Wine gives a program a console of its own only on a terminal: with pipes
# GetConsoleProcessList answers 0 (no console), in a terminal 1, and for a
# program started by cmd in that terminal 3. The wait is therefore tried in a
# terminal of tmux's, started and ended here.
set -uo pipefail
exe=$(realpath "$1")
dist=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/../sim/cli/cli_expect.sh" wine "$exe"
# The program in the folder it checks, as a player unzips it: on Windows the
# game folder's check looks at the program's own folder, and the build's
# holds a Torporline.asi without the game.
cp "$exe" "$scratch/torporline-sim.exe"
exe=$scratch/torporline-sim.exe
tool=(wine "$exe")

source "$(dirname "${BASH_SOURCE[0]}")/one_wine_server.sh"

no_prompt() {  # no_prompt WHAT: the last run must not have waited for Enter
  if grep -qF "Press Enter" <<<"$output"; then
    echo "FAILED: $1 asked for Enter without a console of its own"
    failures=$((failures + 1))
  fi
}

# The shipped settings: clean, and the short preview of the defaults.
cp "$dist/Torporline.ini" Torporline.ini
expect 0 "Torporline.ini read: nothing to fix." 
expect 0 "  first pass-out  after " 
no_prompt "a run with its output to a pipe"
expect 0 "No findings." check --ini Torporline.ini
expect 0 '"findings": []' check --json
for preset in Gentle Hardcore; do
  cp "$dist/presets/$preset.ini" Torporline.ini
  expect 0 "No findings." check
done

# A broken file: the line and what the plug-in makes of it.
printf '[TIMERS]\r\nMINUTES_UNTIL_TIRED=thirty\r\n[SETTING]\r\nENABLE_PASS_OUT=0\r\n' > Torporline.ini
expect 1 "line 2: MINUTES_UNTIL_TIRED=thirty is not a number: the plug-in reads 0" 
expect 1 "line 3: [SETTING] is no section the plug-in knows, so nothing under it is read" 
expect 1 "  tired           after 1 minute of play" 
expect 1 "Torporline.ini read: 2 lines need fixing, as told above." 
# Nothing names Wine on Windows, and a missing file beside a look-alike is told.
grep -qi "wine" <<<"$output" && { echo "FAILED: the report names Wine"; failures=$((failures + 1)); }
mv Torporline.ini Torporline.ini.txt
expect 1 "Torporline.ini.txt is here, but no Torporline.ini: the game reads only Torporline.ini" 
mv Torporline.ini.txt Torporline.ini

# An edited Torporline.ini.txt beside the file the game reads, and alone: its
# values named, and each command its fix gives, typed at Windows' own prompt
# (a batch file run by cmd), leaves nothing more to tell of it and the values
# wanted in Torporline.ini.
fix_by_hand() {  # fix_by_hand WHAT COMMAND TIRED: the command offered, then followed
  local what=$1 command=$2 tired=$3
  grep -qF -- "$command" <<<"$output" || { echo "FAILED: $what: no '$command' in its fix"; failures=$((failures + 1)); }
  printf '@%s\r\n' "$command" > fix.bat
  wine cmd /c fix.bat </dev/null >/dev/null 2>&1
  rm -f fix.bat
  expect 0 "MINUTES_UNTIL_TIRED       $tired" check
  grep -qF "Torporline.ini.txt" <<<"$output" && { echo "FAILED: $what: $command leaves the look-alike told"; failures=$((failures + 1)); }
}
for command in 'del "Torporline.ini.txt"=36' 'move /y "Torporline.ini.txt" Torporline.ini=20'; do
  cp "$dist/Torporline.ini" Torporline.ini
  sed 's/^MINUTES_UNTIL_TIRED=.*/MINUTES_UNTIL_TIRED=20/' Torporline.ini > Torporline.ini.txt
  expect 1 "MINUTES_UNTIL_TIRED=20 where Torporline.ini has 36" check
  fix_by_hand "an edited look-alike" "${command%=*}" "${command##*=}"
done
rm Torporline.ini
printf '[TIMERS]\r\nMINUTES_UNTIL_TIRED=20\r\n' > Torporline.ini.txt
expect 1 "takes the built-in defaults, not what Torporline.ini.txt sets: MINUTES_UNTIL_TIRED=20" check
fix_by_hand "a look-alike alone" 'ren "Torporline.ini.txt" Torporline.ini' 20
cp "$dist/Torporline.ini" Torporline.ini
mkdir Torporline.dat
expect 2 "Torporline.dat is a folder, not a file" check
rmdir Torporline.dat
# A path through a folder that is not there is a file that is not found, as Windows answers.
expect 0 'Settings file no-such-folder\Torporline.ini: not found, so every key has its built-in default' \
  check --ini 'no-such-folder\Torporline.ini'
expect 1 'State file gone\Torporline.dat: not found' check --dat 'gone\Torporline.dat'

# play: the settings read through GetPrivateProfileIntA, a bare --ini name
# from this folder (Windows' reader would look in the Windows folder), and the
# count saved by the module's own file layer, only when asked: without
# --continue the saves go to a copy in the temporary folder, and the
# player's Torporline.dat stays as it was.
rm Torporline.ini
printf '[SETTINGS]\r\nENABLE_PERSISTENCE=0\r\n' > mine.ini
expect 0 "state file: none, persistence is off in the settings" play --minutes 3 --ini mine.ini
[ -e Torporline.dat ] && { echo "FAILED: a state file appeared with persistence off"; failures=$((failures + 1)); }
expect 0 "not found (minutes awake at the start: 0); --continue makes it" play --minutes 3
[ -e Torporline.dat ] && { echo "FAILED: play made a Torporline.dat it was not asked for"; failures=$((failures + 1)); }
expect 0 "Torporline.dat holds 3." play --minutes 3 --continue
[ "$(cat Torporline.dat 2>/dev/null)" = 3 ] || { echo "FAILED: the state file does not hold 3"; failures=$((failures + 1)); }
expect 0 "Torporline.dat is left as it was; the plug-in would have saved 63 to it." play --minutes 60
[ "$(cat Torporline.dat 2>/dev/null)" = 3 ] || { echo "FAILED: play changed the player's count"; failures=$((failures + 1)); }
[ -n "$(find "${WINEPREFIX:-$HOME/.wine}/drive_c/users" -name 'torporline-sim-*' 2>/dev/null)" ] && { echo "FAILED: a scratch copy stayed behind"; failures=$((failures + 1)); }
expect 0 "minutes awake at the start: 3" play --minutes 1

# Standard output that cannot be written: every command says so and fails.
for args in "" "check" "check --json" "preview --sessions 5 --hours 1" "--help"; do
  # shellcheck disable=SC2086
  wine "$exe" $args > /dev/full 2> full.err
  status=$?
  { [ $status -eq 3 ] && grep -q "cannot write .*standard output" full.err; } ||
    { echo "FAILED: torporline-sim.exe $args > /dev/full gave $status: $(head -c 200 full.err)"; failures=$((failures + 1)); }
done
rm -f full.err

# Ctrl-C, as Wine passes a SIGINT on to a console program: the session ends
# at the next frame with the count it printed last saved, and the program
# ends as Ctrl-C ends one (STATUS_CONTROL_C_EXIT, whose low byte is 58).
wine "$exe" play --minutes 10000000 --continue > stopped.out 2>&1 &
pid=$!
for _ in $(seq 600); do
  [ "$(wc -l < stopped.out)" -gt 20 ] && break
  sleep 0.1
done
kill -s INT "$pid"
wait "$pid"
status=$?
last=$(grep -E '^ *[0-9]+  ' stopped.out | tail -n 1 | awk '{print $6}')
[ "$status" -eq 58 ] || { echo "FAILED: after Ctrl-C, status $status, not 58"; failures=$((failures + 1)); }
[ -n "$last" ] && [ "$(cat Torporline.dat 2>/dev/null)" = "$last" ] ||
  { echo "FAILED: after Ctrl-C Torporline.dat holds '$(cat Torporline.dat)', not the last count printed, '$last'"; failures=$((failures + 1)); }
grep -q "^Stopped by Ctrl-C after minute step " stopped.out || { echo "FAILED: no word of the stop"; failures=$((failures + 1)); }
expect 0 "with 1 process" preview --sessions 20 --hours 2 --compare mine.ini --jobs 4

# set: the file replaced (MoveFileEx) from a new one beside it, its LF ends and the text after a
# number kept; a read-only file left alone.
printf '; mine\n[SETTINGS]\nCHANCE_TO_BLINK=35 ; lower blinks\n' > own.ini
expect 0 "Saved own.ini: 2 settings changed" set --ini own.ini CHANCE_TO_BLINK=20 TIRED_HEALTH_DRAIN=4
cmp -s own.ini <(printf '; mine\n[SETTINGS]\nCHANCE_TO_BLINK=20 ; lower blinks\n\n[TIRED_CORE_DRAIN]\nTIRED_HEALTH_DRAIN=4\n') ||
  { echo "FAILED: set wrote: $(od -c own.ini | head -n 8)"; failures=$((failures + 1)); }
compgen -G 'own.ini.*' >/dev/null && { echo "FAILED: set left $(echo own.ini.*) behind"; failures=$((failures + 1)); }
chmod 444 own.ini
expect 2 "own.ini is read-only" set --ini own.ini CHANCE_TO_BLINK=21

# The wait, in a terminal. The report comes first, then the prompt, and the
# program is still running until Enter is pressed.
printf '[TIMERS]\r\nMINUTES_UNTIL_TIRED=thirty\r\n' > Torporline.ini
in_terminal() {  # in_terminal NAME COMMAND...: starts the command in a new tmux window
  local name=$1; shift
  tmux -S "$socket" new-session -d -s "$name" -x 100 -y 30 \
    "cd '$scratch' && $*; echo \$? > '$scratch/$name.status'; sleep 600"
}
screen_of() { tmux -S "$socket" capture-pane -p -t "$1" -S -100; }
wait_for() {  # wait_for NAME TEXT: up to 60 s for the text on that terminal's screen
  local tries
  for ((tries = 0; tries < 120; tries++)); do
    screen_of "$1" | grep -qF -- "$2" && return 0
    sleep 0.5
  done
  return 1
}
wait_for_status() {  # wait_for_status NAME: up to 60 s for the command to end
  local tries
  for ((tries = 0; tries < 120; tries++)); do
    [ -s "$scratch/$1.status" ] && return 0
    sleep 0.5
  done
  return 1
}

in_terminal alone "wine '$exe'"
if ! wait_for alone "Press Enter to close this window."; then
  echo "FAILED: in a console of its own, no prompt for Enter:"; screen_of alone | grep -v '^$' | tail -n 5
  failures=$((failures + 1))
else
  screen_of alone | grep -qF "line 2: MINUTES_UNTIL_TIRED=thirty" ||
    { echo "FAILED: the window does not show the finding"; failures=$((failures + 1)); }
  # A window of 30 rows and 100 columns holds it all: from the first line to
  # the prompt, with the verdict just above it, each line of the text on a
  # row of its own (a line of all 100 columns would add an empty row).
  report=$(screen_of alone | sed -n '/^Torporline [0-9]/,/Press Enter/p')
  [ "$(wc -l <<<"$report")" -le 29 ] ||
    { echo "FAILED: the report and its prompt take $(wc -l <<<"$report") rows"; failures=$((failures + 1)); }
  [ "$(awk '{ if (length($0) > m) m = length($0) } END { print m + 0 }' <<<"$report")" -le 99 ] ||
    { echo "FAILED: a line of the report is wider than 99 columns"; failures=$((failures + 1)); }
  text=$(wine "$exe" </dev/null | tr -d '\r'; printf '\nPress Enter to close this window.')
  [ "$report" = "$text" ] ||
    { echo "FAILED: the window's rows are not the report's lines:"; diff <(echo "$text") <(echo "$report") | head -n 10
      failures=$((failures + 1)); }
  grep -B 3 "Press Enter" <<<"$report" | grep -qF "Torporline.ini read: 1 line needs fixing, as told above." ||
    { echo "FAILED: the verdict does not stand above the prompt"; failures=$((failures + 1)); }
  # Long enough for a program that would not wait to have ended.
  sleep 2
  [ -e "$scratch/alone.status" ] && { echo "FAILED: it ended without waiting for Enter"; failures=$((failures + 1)); }
  tmux -S "$socket" send-keys -t alone Enter
  if ! wait_for_status alone; then
    echo "FAILED: Enter did not end it"; failures=$((failures + 1))
  elif [ "$(cat "$scratch/alone.status")" != 1 ]; then
    echo "FAILED: after Enter it exited with $(cat "$scratch/alone.status"), not the check's 1"; failures=$((failures + 1))
  fi
fi

# The zip unzipped into a game folder (of stand-in modules), and all of it in
# scripts\ instead, each double-clicked in a console of 100 columns and 30
# rows: the screen holds the report row for row as the program writes it to
# a pipe (a line of 100 columns would add an empty row, a report of more rows
# would scroll its first away), then the prompt.
if [ -n "${3:-}" ]; then
  modules=$(realpath "$3")
  for place in . scripts; do
    # (Windows drops a name's trailing dot: no "game-.")
    game="$scratch/game-${place/./shipped}/Red Dead Redemption 2"
    mkdir -p "$game/$place"
    cp "$modules/RDR2.exe" "$modules/ScriptHookRDR2.dll" "$modules/dinput8.dll" "$game/"
    cp "$modules/Torporline.asi" "$dist/Torporline.ini" "$game/$place/"
    cp "$exe" "$game/$place/torporline-sim.exe"
    wanted=$(cd "$game/$place" && wine ./torporline-sim.exe </dev/null 2>&1 | tr -d '\r')
    name=screen-${place/./shipped}
    tmux -S "$socket" new-session -d -s "$name" -x 100 -y 30 \
      "cd '$game/$place' && wine ./torporline-sim.exe; sleep 600"
    if ! wait_for "$name" "Press Enter to close this window."; then
      echo "FAILED: the report in $place: no prompt for Enter"; failures=$((failures + 1))
      continue
    fi
    shown=$(tmux -S "$socket" capture-pane -p -t "$name" | sed '/^Press Enter/,$d' | sed '$d')
    if [ "$shown" != "$wanted" ]; then
      echo "FAILED: the report in $place does not stand in a 100x30 window as written:"
      diff <(echo "$wanted") <(echo "$shown") | head -n 10
      failures=$((failures + 1))
    fi
    tmux -S "$socket" kill-session -t "$name"
  done
  grep -qF "[x]  RDR2.exe is not in this folder (scripts) but in the folder above" <<<"$wanted" ||
    { echo "FAILED: the report in scripts does not name the game folder above"; failures=$((failures + 1)); }
fi

# Started from a command prompt the console is the prompt's too: no wait.
in_terminal prompt "wine cmd /c '$(winepath -w "$exe")'"
if ! wait_for_status prompt; then
  echo "FAILED: started from cmd, it did not end by itself:"; screen_of prompt | grep -v '^$' | tail -n 5
  failures=$((failures + 1))
elif screen_of prompt | grep -qF "Press Enter"; then
  echo "FAILED: started from cmd, it asked for Enter"; failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "all torporline-sim.exe cases passed"
exit $((failures != 0))
