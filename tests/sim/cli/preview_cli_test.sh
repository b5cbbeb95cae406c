#!/usr/bin/env bash
# torporline-sim preview's command line: bad values and unusable files exit
# 2 and say what is wrong (as JSON with --json); the extremes each option
# accepts run to the end (under the sanitizer build, with no undefined
# behaviour); a run exits 0, writes the picture it was asked for and leaves
# Torporline.dat alone; and its worker processes end with it. Run by ctest
# with the tool's path.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

# Values that are no values, each told for what it is.
expect 2 "--sleep-every: '4' is not H:M" preview --sleep-every 4
expect 2 "'0:10' is not H:M" preview --sleep-every 0:10
expect 2 "'2:x' is not H:M" preview --sleep-every 2:x
expect 2 "--busy: '1.5' is not a number from 0 to 1" preview --busy 1.5
expect 2 "--busy: 'nan' is not a number from 0 to 1" preview --busy nan
expect 2 "--busy: 'half' is not a number from 0 to 1" preview --busy half
expect 2 "--sessions: 0 is not from 1 to 1000000" preview --sessions 0
expect 2 "--hours: 0.5 is not a whole number" preview --hours 0.5
expect 2 "--hours: 0 is not from 1 to 1000" preview --hours 0
expect 2 "--jobs: 0 is not from 1 to 1024" preview --jobs 0
expect 2 "--start: 2147483648 is not from" preview --start 2147483648
expect 2 "--seed: 'inf' is not a number" preview --seed inf
expect 2 "the settings file missing.ini is not there" preview --ini missing.ini
expect 2 "the settings file missing.ini is not there" preview --compare missing.ini
mkdir folder.ini
expect 2 "folder.ini is a folder" preview --ini folder.ini
mkfifo fifo.ini
expect 2 "fifo.ini is a FIFO" preview --compare fifo.ini
expect 2 "cannot write no-such-folder/out.svg" preview --sessions 2 --hours 1 --svg no-such-folder/out.svg
expect 0 "--sleep-every" preview --help
expect 0 "Exit status: 0 done" preview --help
# Every line of the help fits a console window, but the one that names the tool's path.
if grep -v '^Usage: ' <<<"$output" | grep -q '.\{100\}'; then
  echo "FAILED: preview --help has lines wider than 99 columns"; failures=$((failures + 1))
fi

# With --json, the errors of a run are a JSON document on standard output.
expect 2 '"error": "the settings file missing.ini is not there"' preview --json --ini missing.ini
grep -q '"schemaVersion": 1' <<<"$output" || { echo "FAILED: no schemaVersion in the JSON error"; failures=$((failures + 1)); }

# A file name that is not UTF-8: shown escaped, and the JSON stays valid UTF-8.
odd=$'odd\xffname.ini'
printf '[TIMERS]\nMINUTES_UNTIL_TIRED=30\n' > "$odd"
expect 0 '"settingsFile": "odd\\xFFname.ini"' preview --json --sessions 1 --hours 1 --ini "$odd"
expect 0 'settings odd\xFFname.ini' preview --sessions 1 --hours 1 --ini "$odd"
expect 2 'odd\xFFmissing.ini is not there' preview --sessions 1 --hours 1 --ini $'odd\xffmissing.ini'

# The extremes each option takes, with one short session.
for extreme in "--seed 4294967295" "--start -2147483648" "--start 2147483647" "--sleep-every 35791395:1" \
    "--sleep-every 2147483647:2147483647" "--sleep-every 1:2147483647" "--busy 1" "--busy 1e-300" \
    "--jobs 1024"; do
  # shellcheck disable=SC2086  # each case is several words
  expect 0 "Played " preview --sessions 1 --hours 1 $extreme
done
expect 0 "Played " preview --sessions 1 --hours 1000 --sleep-every 999:1000

# A run: the default settings file absent (the defaults, said so), the state
# file untouched although persistence is on by default.
printf '77' > Torporline.dat
expect 0 "settings Torporline.ini (not found: the built-in defaults)" preview --sessions 5 --hours 2 --svg out.svg
[ "$(cat Torporline.dat)" = 77 ] || { echo "FAILED: Torporline.dat changed"; failures=$((failures + 1)); }
[ ! -e Torporline.dat.new ] || { echo "FAILED: Torporline.dat.new written"; failures=$((failures + 1)); }
head -c 5 out.svg | grep -q '<?xml' || { echo "FAILED: out.svg is not an SVG"; failures=$((failures + 1)); }
printf '[TIMERS]\nMINUTES_UNTIL_PASS_OUT=120\n' > later.ini
expect 0 "B: settings later.ini" preview --sessions 5 --hours 2 --compare later.ini --sleep-every 1:5 --busy 0.25 --jobs 2
expect 0 '"passOutsPerSession"' preview --sessions 5 --hours 1 --json --start 100
expect 0 '"MINUTES_UNTIL_PASS_OUT": 120' preview --sessions 2 --hours 1 --json --ini later.ini
expect 0 '"settingsFile": "later.ini"' preview --sessions 2 --hours 1 --json --ini later.ini
expect 0 '"ENABLE_PERSISTENCE": false' preview --sessions 2 --hours 1 --json --ini later.ini

# Workers end with their parent: a preview killed while its workers play
# leaves none of them playing on. Bounded waits, so a failure cannot hang.
"${tool[@]}" preview --sessions 1000000 --hours 1000 --jobs 2 >/dev/null 2>&1 &
parent=$!
workers=""
for _ in $(seq 200); do
  workers=$(pgrep -P "$parent" | tr '\n' ' ')
  [ "$(wc -w <<<"$workers")" -ge 2 ] && break
  sleep 0.05
done
kill -KILL "$parent"
wait "$parent" 2>/dev/null
if [ -z "$workers" ]; then
  echo "FAILED: the preview started no worker processes"; failures=$((failures + 1))
fi
alive() {  # alive PID: running, not a zombie waiting to be reaped
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [[ "$state" != Z* ]]
}
for worker in $workers; do
  for _ in $(seq 600); do alive "$worker" || break; sleep 0.05; done
  if alive "$worker"; then
    echo "FAILED: worker $worker played on after its parent was killed"; failures=$((failures + 1))
    kill -KILL "$worker"
  fi
done

[ $failures -eq 0 ] && echo "all preview command-line cases passed"
exit $((failures != 0))
