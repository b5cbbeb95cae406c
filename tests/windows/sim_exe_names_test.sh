#!/usr/bin/env bash
# torporline-sim.exe under Wine in game folders under user folders named in
# accented Latin, Cyrillic, Greek and Chinese, with files of such names, on
# code page 1252 (a Western-European Windows), which holds few of them: every
# command finds the folder and its files, reads and writes them there, and
# prints their names as the player wrote them, in a pipe and on a console.
#   sim_exe_names_test.sh TORPORLINE_SIM_EXE DIST_FOLDER STAND_IN_MODULES
# Runs in a UTF-8 locale: there Wine gives Windows' names to Linux as they
# are, and its code page for Windows is still 1252.
set -uo pipefail
exe=$(realpath "$1")
dist=$(realpath "$2")
modules=$(realpath "$3")
source "$(dirname "${BASH_SOURCE[0]}")/../sim/cli/cli_expect.sh" wine "$exe"
source "$(dirname "${BASH_SOURCE[0]}")/one_wine_server.sh"

fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

[ "$(locale charmap)" = UTF-8 ] || fail "the test needs a UTF-8 locale, not $(locale charmap)"

# The program as a player starts it: from its own folder, in the game folder.
run_in() {  # run_in FOLDER ARGS...: the program's copy there, started there; output in $output, status in $status
  local folder=$1; shift
  output=$(cd "$folder" && wine ./torporline-sim.exe "$@" </dev/null 2>&1 | tr -d '\r')
  status=$?
}
holds() {  # holds WHAT TEXT: the last output holds the text
  grep -qF -- "$2" <<<"$output" || { fail "$1: no '$2' in:"; head -n 12 <<<"$output"; }
}
holds_joined() {  # holds_joined WHAT TEXT: the last output holds the text, a line broken under its column joined again
  tr '\n' ' ' <<<"$output" | tr -s ' ' | grep -qF -- "$2" || { fail "$1: no '$2' in:"; head -n 12 <<<"$output"; }
}
lacks() {  # lacks WHAT TEXT: the last output does not hold the text
  ! grep -qF -- "$2" <<<"$output" || { fail "$1: '$2' in:"; grep -F -- "$2" <<<"$output" | head -n 3; }
}
status_is() {  # status_is WHAT STATUS
  [ "$status" = "$2" ] || fail "$1: exit status $status, not $2"
}
screen_of() { tmux -S "$socket" capture-pane -p -t "$1" -S -300; }
on_console() {  # on_console NAME FOLDER ARGS...: the program run in a 100x30 console until it ends or asks for Enter
  local name=$1 folder=$2; shift 2
  local quoted="" tries
  [ $# -eq 0 ] || quoted=$(printf ' %q' "$@")
  tmux -S "$socket" new-session -d -s "$name" -x 100 -y 30 \
    "cd $(printf %q "$folder") && wine ./torporline-sim.exe$quoted; echo; echo ENDED; sleep 600"
  for ((tries = 0; tries < 120; tries++)); do
    screen_of "$name" | grep -qE '^ENDED$|Press Enter to close this window' && return 0
    sleep 0.5
  done
  fail "$* on a console did not end"
}

users=("Zoë" "Дмитрий" "Ζωή" "小林 美咲")
for user in "${users[@]}"; do
  game="$scratch/Users/$user/Games/Red Dead Redemption 2"
  mkdir -p "$game"
  cp "$modules/RDR2.exe" "$modules/ScriptHookRDR2.dll" "$modules/dinput8.dll" "$modules/Torporline.asi" "$game/"
  sed 's/^MINUTES_UNTIL_TIRED=.*/MINUTES_UNTIL_TIRED=20/' "$dist/Torporline.ini" > "$game/Torporline.ini"
  cp "$exe" "$game/torporline-sim.exe"
  windows_game=$(winepath -w "$game" 2>/dev/null)
  # A file of the player's name that the game folder's check names: so the name is printed.
  copy="Torporline ($user).ini"
  cp "$game/Torporline.ini" "$game/$copy"

  # The double-click: the game folder found, every module read, the settings
  # of that folder's Torporline.ini, the copy named as it is called.
  run_in "$game"
  status_is "the double-click under $user" 0
  holds "the double-click under $user" "[ok] RDR2.exe 1.0.1491.50: this is the game folder"
  holds "the double-click under $user" "[ok] ScriptHookRDR2.dll 1.0.1491.18"
  holds "the double-click under $user" "dinput8.dll: an ASI loader"
  holds "the double-click under $user" "[ok] Torporline.asi 1.1.0"
  holds "the double-click under $user" "$copy is here too"
  # The values give way to the answer when rows are short: the answer is of that file's 20.
  holds "the double-click under $user" "tired           after 21 minutes of play"
  lacks "the double-click under $user" "not a Windows module"
  piped=$output
  # The same in a console window of its own, row for row, names and all.
  on_console click "$game"
  shown=$(screen_of click | sed -n '/^Torporline [0-9]/,/Press Enter/p' | sed '/^Press Enter/d' | sed '$d')
  [ "$shown" = "$piped" ] || { fail "the double-click's window under $user is not its report:"
    diff <(echo "$piped") <(echo "$shown") | head -n 8; }
  tmux -S "$socket" kill-server 2>/dev/null

  # check at a prompt elsewhere, naming the folder: the same modules, its
  # files found there, the folder writable, the names as given.
  output=$(wine "$exe" check --game-folder "$windows_game" </dev/null 2>&1 | tr -d '\r')
  status=$?
  status_is "check --game-folder under $user" 0
  holds "check --game-folder under $user" "[ok] Torporline.asi 1.1.0"
  holds_joined "check --game-folder under $user" "Settings file $windows_game\\Torporline.ini: "
  holds_joined "check --game-folder under $user" "State file $windows_game\\Torporline.dat: not found"
  holds "check --game-folder under $user" "MINUTES_UNTIL_TIRED       20          line "
  lacks "check --game-folder under $user" "cannot be written"
  lacks "check --game-folder under $user" "\\x"

  # Files of the player's name: check, preview, set and play take them and name them.
  cp "$game/Torporline.ini" "$game/$user.ini"
  run_in "$game" check --ini "$user.ini" --dat "$user.dat"
  status_is "check --ini '$user.ini'" 0
  holds "check --ini '$user.ini'" "Settings file $user.ini: "
  holds "check --ini '$user.ini'" "MINUTES_UNTIL_TIRED       20          line "
  holds "check --ini '$user.ini'" "State file $user.dat: not found"
  # On a console the rows that name the files are the lines written to a
  # pipe: the names as they are, each row within the window's 100 columns.
  named=$(grep -F "$user" <<<"$output")
  on_console check "$game" check --ini "$user.ini" --dat "$user.dat"
  while IFS= read -r line; do
    screen_of check | grep -qxF -- "$line" || fail "check on a console under $user has no row '$line'"
  done <<<"$named"
  tmux -S "$socket" kill-server 2>/dev/null
  run_in "$game" check --json --ini "$user.ini"
  holds "check --json --ini '$user.ini'" "\"path\": \"$user.ini\","

  run_in "$game" preview --ini "$user.ini" --sessions 20 --hours 1
  status_is "preview --ini '$user.ini'" 0
  named=$output
  run_in "$game" preview --ini Torporline.ini --sessions 20 --hours 1
  # (but for the speed of the play, which is measured)
  output=$(grep -v 'session-hours per second' <<<"$output")
  named=$(grep -v 'session-hours per second' <<<"$named")
  [ "${named//"$user.ini"/Torporline.ini}" = "$output" ] ||
    { fail "preview of $user.ini is not that of the same file under another name:"
      diff <(echo "$output") <(echo "${named//"$user.ini"/Torporline.ini}") | head -n 6; }

  run_in "$game" set --ini "$user.ini" CHANCE_TO_BLINK=20
  status_is "set --ini '$user.ini'" 0
  holds "set --ini '$user.ini'" "Saved $user.ini: 1 setting changed"
  grep -qx 'CHANCE_TO_BLINK=20' <(tr -d '\r' < "$game/$user.ini") || fail "set did not change $user.ini"
  compgen -G "$game/$user.ini.*" >/dev/null && fail "set left $(cd "$game" && echo "$user.ini".*) behind"

  # play --continue saves Torporline.dat in the folder; a state file of the
  # player's name is made and saved to.
  run_in "$game" play --minutes 3 --continue
  status_is "play --continue under $user" 0
  holds "play --continue under $user" "Torporline.dat holds 3."
  [ "$(cat "$game/Torporline.dat" 2>/dev/null)" = 3 ] || fail "play --continue under $user saved no 3 there"
  run_in "$game" play --minutes 2 --dat "$user.dat"
  holds "play --dat '$user.dat'" "state file: $user.dat"
  [ "$(cat "$game/$user.dat" 2>/dev/null)" = 2 ] || fail "play --dat '$user.dat' saved no 2 to it"
  compgen -G "$game/*.new" >/dev/null && fail "play under $user left $(cd "$game" && echo *.new) behind"
done

# Without --continue the saves go to a copy in the temporary folder, which is
# under the player's user folder: named in Cyrillic, the copy is made and
# goes, and the player's own count is left as it was.
temporary="$scratch/Users/Дмитрий/AppData/Local/Temp"
mkdir -p "$temporary"
game="$scratch/Users/Дмитрий/Games/Red Dead Redemption 2"
echo 5 > "$game/Torporline.dat"
output=$(cd "$game" && wine cmd /c "set TMP=$(winepath -w "$temporary")&& set TEMP=$(winepath -w "$temporary")&& torporline-sim.exe play --minutes 3" 2>&1 | tr -d '\r')
holds "play in a temporary folder named in Cyrillic" "Torporline.dat is left as it was; the plug-in would have saved 8 to it."
[ "$(cat "$game/Torporline.dat")" = 5 ] || fail "play changed the player's count to $(cat "$game/Torporline.dat")"
[ -z "$(ls -A "$temporary")" ] || fail "play left $(ls -A "$temporary") in the temporary folder"

[ $failures -eq 0 ] && echo "all torporline-sim.exe cases in folders of any name passed"
exit $((failures != 0))
