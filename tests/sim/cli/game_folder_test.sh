#!/usr/bin/env bash
# Will the game load Torporline? The double-click report and `check` over game
# folders made of stand-in modules (the build makes them with MinGW), one
# player's mistake per folder, each named with its fix; on Linux with the
# Linux build, and under Wine with torporline-sim.exe copied into the folder
# as a player would put it there.
#   game_folder_test.sh MODULES_DIR DIST_DIR linux TOOL
#   game_folder_test.sh MODULES_DIR DIST_DIR wine TORPORLINE_SIM_EXE
set -uo pipefail
modules=$(realpath "$1")
dist=$(realpath "$2")
mode=$3
tool=$(realpath "$4")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# A game folder as the shipped zip makes it, unzipped beside the game and its loaders.
make_game() {  # make_game FOLDER
  mkdir -p "$1"
  cp "$modules/RDR2.exe" "$modules/ScriptHookRDR2.dll" "$modules/dinput8.dll" "$modules/Torporline.asi" "$1/"
  cp "$dist/Torporline.ini" "$1/"
}

run_in() {  # run_in FOLDER ARGS...: the tool there, as started from that folder; sets $output and $status
  local folder=$1; shift
  if [ "$mode" = wine ]; then
    cp "$tool" "$folder/torporline-sim.exe"
    output=$(cd "$folder" && wine ./torporline-sim.exe "$@" 2>&1 | tr -d '\r'); status=$?
  else
    output=$(cd "$folder" && "$tool" "$@" 2>&1); status=$?
  fi
}

expect_in() {  # expect_in WHAT FOLDER STATUS PATTERN ARGS...
  local what=$1 folder=$2 wanted=$3 pattern=$4; shift 4
  run_in "$folder" "$@"
  # Words are looked for across the lines they are wrapped into.
  if [ "$status" -ne "$wanted" ] || ! tr '\n' ' ' <<<"$output" | tr -s ' ' | grep -qF -- "$pattern"; then
    fail "$what, torporline-sim $*: status $status (wanted $wanted) and '$pattern' in:"
    sed 's/^/    /' <<<"$output" | head -n 30
  fi
  # The folder's lines, from their heading to the empty line after them.
  local wide
  wide=$(awk '/^Will the game load Torporline/ { on = 1 } on && $0 == "" { on = 0 } on && length($0) > 99' <<<"$output")
  [ -z "$wide" ] || fail "$what, torporline-sim $*: a line wider than 99 columns: $wide"
}

# The verdict: the last line that starts in the first column, and the lines
# it is wrapped into.
verdict_of() { awk '!/^ / { block = "" } { block = block $0 "\n" } END { printf "%s", block }'; }

# One case: a folder, a mistake made in it, where the tool is started, and
# what both the report and check must say, with the status of both.
try() {  # try NAME STATUS PATTERN RUN_FROM SETUP...
  local name=$1 wanted=$2 pattern=$3 from=$4; shift 4
  local game="$scratch/$name/Red Dead Redemption 2"
  make_game "$game"
  (cd "$game" && eval "$*") || fail "$name: the setup failed"
  expect_in "$name: the report" "$game/$from" "$wanted" "$pattern"
  local rows report_last
  rows=$(wc -l <<<"$output")
  [ "$rows" -le 27 ] || fail "$name: the report takes $rows rows, more than the window's 27"
  # Started in the game folder, what these settings come to is shown, or said to be left out.
  if [ "$from" = . ] && ! grep -qE "^What these settings come to|^Left out for room: .*what (these settings|they) come to" <<<"$output"; then
    fail "$name: the report neither says what these settings come to nor that it left that out"
  fi
  report_last=$(verdict_of <<<"$output")
  expect_in "$name: check" "$game/$from" "$wanted" "$pattern" check
  # One verdict: check at a prompt ends on the words the double-click ends on.
  [ "$(verdict_of <<<"$output")" = "$report_last" ] ||
    fail "$name: check ends '$(verdict_of <<<"$output")', the report '$report_last'"
}

try shipped 0 "[ok] Torporline.asi 1.1" . true
try shipped-versions 0 "[ok] ScriptHookRDR2.dll 1.0.1491.18, made for this RDR2.exe's game build, 1.0.1491" . true
# The loader of another game build: the likely cause, with where to get the right one.
try old-loader 1 "[x] ScriptHookRDR2.dll 1.0.1207.80 is made for game build 1.0.1207, not for this RDR2.exe, 1.0.1491.50: the usual reason plug-ins stop loading after a game update" . \
  cp -f "'$modules/ScriptHookRDR2-old.dll'" ScriptHookRDR2.dll
try old-loader-verdict 1 "Torporline will likely not load from here: fix the 1 thing marked [x] above." . \
  cp -f "'$modules/ScriptHookRDR2-old.dll'" ScriptHookRDR2.dll
try old-loader-page 1 "from its author's page, dev-c.com/rdr2/scripthookrdr2, and put its ScriptHookRDR2.dll over this one" . \
  cp -f "'$modules/ScriptHookRDR2-old.dll'" ScriptHookRDR2.dll
try newer-loader 0 "[?] ScriptHookRDR2.dll 1.0.1632.1 is made for game build 1.0.1632, newer than this RDR2.exe" . \
  cp -f "'$modules/ScriptHookRDR2-newer.dll'" ScriptHookRDR2.dll
# Under Wine (and Proton, which the Linux build assumes) an ASI loader needs Wine told to take it.
if [ "$mode" = wine ]; then under="Wine"; else under="Proton"; fi
try asi-loader-under-wine 0 "[?] dinput8.dll: an ASI loader, which $under" . true
try asi-loader-override 0 "WINEDLLOVERRIDES=\"dinput8=n,b\" %command%" . true
try no-game 1 "RDR2.exe is not in this folder, so the game never loads what is here" . rm RDR2.exe
# The files to move are those in scripts: under Wine the program is among them.
moved="Torporline.asi and Torporline.ini"
[ "$mode" = wine ] && moved="Torporline.asi, Torporline.ini and torporline-sim.exe"
try all-in-scripts 1 "fix: move $moved from scripts up into" scripts \
  mkdir scripts '&&' mv Torporline.asi Torporline.ini scripts/
try all-in-scripts-ini 1 "so the Torporline.ini in scripts is not read" scripts \
  mkdir scripts '&&' mv Torporline.asi Torporline.ini scripts/
try asi-in-plugins 1 "Torporline.asi is in plugins, not beside RDR2.exe" . \
  mkdir plugins '&&' mv Torporline.asi Torporline.ini plugins/
# One cause, one problem: the Torporline.ini moved with the plug-in is told with it, not again.
try all-in-scripts-one-cause 1 "Yes, but not as it should: 2 things to fix" scripts \
  mkdir scripts '&&' mv Torporline.asi Torporline.ini scripts/
try asi-in-plugins-one-cause 1 "Yes, but not as it should: 1 thing to fix" . \
  mkdir plugins '&&' mv Torporline.asi Torporline.ini plugins/
try no-script-hook 1 "ScriptHookRDR2.dll is not beside RDR2.exe: without it nothing loads Torporline" . \
  rm ScriptHookRDR2.dll
try no-asi-loader 1 "No ASI loader beside RDR2.exe (dinput8.dll): nothing loads .asi files" . rm dinput8.dll
try other-asi-loader 0 "version.dll: an ASI loader" . mv dinput8.dll version.dll
try not-a-loader 0 "dinput8.dll is here, but it names no .asi files" . cp -f ScriptHookRDR2.dll dinput8.dll
try old-plugin 1 "Torporline.asi 1.0.0 is older than this tool" . cp -f "'$modules/Torporline-old.asi'" Torporline.asi
# Newer than the tool: only a note, the plug-in loads.
try newer-plugin 0 "Torporline.asi 99.0.0 is newer than this tool" . cp -f "'$modules/Torporline-newer.asi'" Torporline.asi
try plugin-no-module 1 "Torporline.asi is not a Windows module" . "printf '<html>' > Torporline.asi"
try plugin-32-bit 1 "Torporline.asi is not made for 64-bit Windows" . \
  "printf '\\x4c\\x01' | dd of=Torporline.asi bs=1 seek=\$((\$(od -An -tu4 -j60 -N4 Torporline.asi) + 4)) conv=notrunc status=none"
try ini-txt 1 "Torporline.ini.txt is here, but no Torporline.ini: the game reads only Torporline.ini" . \
  mv Torporline.ini Torporline.ini.txt
# A copy beside the real one is only a note: the game loads the plug-in and reads Torporline.ini.
try ini-backup 0 "Torporline.ini.bak is here too, which the game never reads; it holds the same values as" . cp Torporline.ini Torporline.ini.bak
try asi-copy-numbered 1 "Torporline (1).asi is a second copy of the plug-in" . cp Torporline.asi "'Torporline (1).asi'"
try asi-txt 1 "Torporline.asi is not beside RDR2.exe; Torporline.asi.txt is" . mv Torporline.asi Torporline.asi.txt
try copy-in-subfolder 1 "scripts\\Torporline.asi is a second copy" . mkdir scripts '&&' cp Torporline.asi scripts/
try ini-in-subfolder 1 "scripts\\Torporline.ini is never read" . mkdir scripts '&&' cp Torporline.ini scripts/

# Unzipped into Downloads: one problem, where the game folder is, and no
# loader told missing beside a game that is not there.
downloads="$scratch/Downloads/Torporline-1.1.0"
mkdir -p "$downloads" && cp "$modules/Torporline.asi" "$dist/Torporline.ini" "$downloads/"
expect_in "Downloads" "$downloads" 1 "No: [x] RDR2.exe is not in this folder, so the game never loads what is here"
report_last=$(verdict_of <<<"$output")
grep -qF "ScriptHookRDR2.dll is not beside" <<<"$output" && fail "Downloads: a loader told missing beside no game"
expect_in "Downloads" "$downloads" 1 "in Steam, the game's Manage > Browse local files"
expect_in "Downloads" "$downloads" 1 "Torporline will not load from here: fix the 1 thing marked [x] above." check
[ "$(verdict_of <<<"$output")" = "$report_last" ] || fail "Downloads: check and the report end apart"

# Not a game folder at all: told, and not a problem of the files (status 0).
mkdir -p "$scratch/elsewhere" && cp "$dist/Torporline.ini" "$scratch/elsewhere/"
expect_in "no game folder" "$scratch/elsewhere" 0 "No RDR2.exe here or above: this is not the game folder" check

# The JSON has the same as fields.
make_game "$scratch/json" && cp "$modules/Torporline-old.asi" "$scratch/json/Torporline.asi"
run_in "$scratch/json" check --json
[ "$status" -eq 1 ] || fail "check --json of an old Torporline.asi: status $status, not 1"
for field in '"gameFolder": {' '"isGameFolder": true' '"version": "1.0.1491.50"' '"version": "1.0.0"' \
  '"kind": "plugin",' '"mark": "problem",' '"name": "dinput8.dll"' \
  '"grade": "loads-wrongly"' '"load": "loads-wrongly"' \
  '"text": "Torporline loads from here, but not as it should: fix the 1 thing marked [x] above."'; do
  grep -qF -- "$field" <<<"$output" || fail "check --json lacks $field"
done

if [ "$mode" = linux ]; then
  # --game-folder from elsewhere: that folder's check and that folder's files.
  make_game "$scratch/named"
  printf '[TIMERS]\nMINUTES_UNTIL_TIRED=20\n' > "$scratch/named/Torporline.ini"
  expect_in "--game-folder" "$scratch" 0 "MINUTES_UNTIL_TIRED 20 line 2" check --game-folder "$scratch/named"
  expect_in "--game-folder" "$scratch" 0 "[ok] RDR2.exe 1.0.1491.50" check --game-folder "$scratch/named"
  # A folder that is not there is bad usage; one that cannot be opened says why.
  expect_in "--game-folder of no folder" "$scratch" 2 "Directory does not exist" check --game-folder "$scratch/nowhere"
  ln -s looped "$scratch/looped"
  expect_in "--game-folder of a link loop" "$scratch" 2 "Too many levels of symbolic links" check --game-folder "$scratch/looped"
  # What the check cannot read is its own failure, with the system's reason,
  # never a missing or damaged file of the player's: as a user who may not.
  if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$scratch"
    as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    make_game "$scratch/locked" && chmod 000 "$scratch/locked"
    output=$(cd "$scratch" && as_nobody "$tool" check --game-folder "$scratch/locked" 2>&1); status=$?
    { [ "$status" -eq 2 ] && grep -qF "This folder could not be listed (Permission denied)" <<<"$output" &&
      ! grep -qF "RDR2.exe is not in this folder" <<<"$output"; } ||
      fail "an unlistable folder: status $status in: $output"
    make_game "$scratch/unreadable" && chmod 000 "$scratch/unreadable/RDR2.exe"
    output=$(cd "$scratch" && as_nobody "$tool" check --game-folder "$scratch/unreadable" 2>&1); status=$?
    { grep -qF "[?]  RDR2.exe is here but could not be read (permission denied)" <<<"$output" &&
      ! grep -qF "not a Windows module" <<<"$output"; } || fail "an unreadable RDR2.exe: status $status in: $output"
    chmod 755 "$scratch/locked"
  fi
  # Named, a folder without the game is a problem.
  expect_in "--game-folder without the game" "$scratch" 1 "RDR2.exe is not in this folder" \
    check --game-folder "$scratch/elsewhere"
fi

if [ "$mode" = wine ]; then
  # A shortcut's "Start in" elsewhere: the double-click still looks at the
  # folder the program stands in and reads its Torporline.ini, and names it.
  make_game "$scratch/started/Red Dead Redemption 2"
  started="$scratch/started/Red Dead Redemption 2"
  printf '[TIMERS]\nMINUTES_UNTIL_TIRED=20\n' > "$started/Torporline.ini"
  cp "$tool" "$started/torporline-sim.exe"
  mkdir -p "$scratch/started/elsewhere"
  output=$(cd "$scratch/started/elsewhere" && wine "$started/torporline-sim.exe" 2>&1 | tr -d '\r'); status=$?
  flat=$(tr '\n' ' ' <<<"$output" | tr -s ' ')
  { grep -qF "MINUTES_UNTIL_TIRED 20" <<<"$flat" && grep -qF "Red Dead Redemption 2?" <<<"$flat" &&
    ! grep -qF "No Torporline.ini here" <<<"$flat"; } ||
    fail "started from another folder: status $status in: $output"
  # check at a prompt elsewhere: the same folder and its file, named whole.
  output=$(cd "$scratch/started/elsewhere" && wine "$started/torporline-sim.exe" check 2>&1 | tr -d '\r'); status=$?
  flat=$(tr '\n' ' ' <<<"$output" | tr -s ' ')
  { grep -qF "MINUTES_UNTIL_TIRED 20 line 2" <<<"$flat" &&
    grep -qF "Red Dead Redemption 2\Torporline.ini: 2 lines" <<<"$flat"; } ||
    fail "check from another folder: status $status in: $output"
fi

[ $failures -eq 0 ] && echo "every game folder case passed ($mode)"
exit $((failures != 0))
