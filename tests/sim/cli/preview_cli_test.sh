#!/usr/bin/env bash
# torporline-sim preview's command line: bad values and unreadable files exit
# 2 and name what they could not use; a run exits 0, writes the picture it was
# asked for and leaves Torporline.dat alone. Run by ctest with the tool's path.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"

expect 2 "'4'" preview --sleep-every 4
expect 2 "'0:10'" preview --sleep-every 0:10
expect 2 "'2:x'" preview --sleep-every 2:x
expect 2 "--busy" preview --busy 1.5
expect 2 "--busy" preview --busy half
expect 2 "--sessions" preview --sessions 0
expect 2 "--hours" preview --hours 0
expect 2 "--jobs" preview --jobs 0
expect 2 "--start" preview --start 2147483648
expect 2 "cannot read the settings file 'missing.ini'" preview --ini missing.ini
expect 2 "cannot read the settings file 'missing.ini'" preview --compare missing.ini
expect 2 "cannot write 'no-such-folder/out.svg'" preview --sessions 2 --hours 1 --svg no-such-folder/out.svg
expect 0 "--sleep-every" preview --help

# A run: the default settings file absent (the defaults, said so), the state
# file untouched although persistence is on by default.
printf '77' > Torporline.dat
expect 0 "settings .\\Torporline.ini (not found: the built-in defaults)" preview --sessions 5 --hours 2 --svg out.svg
[ "$(cat Torporline.dat)" = 77 ] || { echo "FAILED: Torporline.dat changed"; failures=$((failures + 1)); }
head -c 5 out.svg | grep -q '<?xml' || { echo "FAILED: out.svg is not an SVG"; failures=$((failures + 1)); }
printf '[TIMERS]\nMINUTES_UNTIL_PASS_OUT=120\n' > later.ini
expect 0 "B: settings later.ini" preview --sessions 5 --hours 2 --compare later.ini --sleep-every 1:5 --busy 0.25 --jobs 2
expect 0 '"passOutsPerSession"' preview --sessions 5 --hours 1 --json --start 100
expect 0 '"MINUTES_UNTIL_PASS_OUT": 120' preview --sessions 2 --hours 1 --json --ini later.ini

[ $failures -eq 0 ] && echo "all preview command-line cases passed"
exit $((failures != 0))
