#!/usr/bin/env bash
# How long torporline-sim's preview takes, the whole command timed as a
# player waits for it, with the built-in settings: a table of sessions of 8 h
# (1,000 to 1,000,000) by processes (--jobs 1, 2, 4, 8 and every core this
# process may use), each time beside what one process takes for the same
# sessions (more processes are never to be slower: a ratio above 1 is
# marked), then the peak memory of each process at 1,000,000 sessions (the
# parent's and its largest worker's), which is to stay flat whatever the
# processes. The sizes up to 100,000 are the median of three runs, the
# largest one run. The Windows build (every session in the one process),
# under Wine, has its line where it is given. Last, the two targets: one
# core (pinned to the first core this process may use) beside the lean floor
# (torporline-lean-floor) on that core, and every core, for 10,000 sessions.
# A run past PREVIEW_TIMES_LIMIT seconds (300) is stopped and shown as such.
#   preview_times.sh path/to/torporline-sim path/to/torporline-lean-floor [path/to/torporline-sim.exe]
set -euo pipefail

sim=$(realpath "$1")
floor=$(realpath "$2")
exe=${3:+$(realpath "$3")}
memory=$(realpath "$(dirname "$0")/preview_memory.py")
limit=${PREVIEW_TIMES_LIMIT:-300}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # no Torporline.ini here: the defaults

seconds() {  # seconds COMMAND...: one wall time, or "-" past the limit
  local TIMEFORMAT=%R took
  took=$( { time timeout -s KILL "$limit" "$@" >/dev/null 2>&1; } 2>&1 ) || { echo -; return; }
  echo "$took"
}

median() {  # median COMMAND...: the middle one of three wall times, "-" when any ran past the limit
  local runs=() run
  for _ in 1 2 3; do
    run=$(seconds "$@")
    [ "$run" = - ] && { echo -; return; }
    runs+=("$run")
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

grouped() {  # grouped N: 1000000 as 1,000,000
  echo "$1" | sed ':a; s/\B[0-9]\{3\}\>/,&/; ta'
}

cell() {  # cell SECONDS ONE_PROCESS_SECONDS: the time and its ratio to one process's
  awk -v s="$1" -v one="$2" -v limit="$limit" 'BEGIN {
    if (s == "-") { printf "%16s", "over " limit " s"; exit }
    if (one == "" || one == "-") { printf "%9.2f s      ", s; exit }
    ratio = one > 0 ? s / one : 0
    printf "%9.2f s %4.2f%s", s, ratio, (ratio > 1 ? "!" : " ")
  }'
}

cores=$(nproc)
jobsList=(1 2 4 8)
case " ${jobsList[*]} " in *" $cores "*) ;; *) jobsList+=("$cores") ;; esac
sizes=(1000 10000 100000 1000000)
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $cores cores"
echo "sessions of 8 h, whole command: seconds and the ratio to one process ('!': slower than one process)"
printf '%-22s' "sessions"
for jobs in "${jobsList[@]}"; do
  printf '%16s' "$([ "$jobs" = 1 ] && echo "1 process" || echo "$jobs processes")"
done
echo
declare -A parentKb workerKb
for sessions in "${sizes[@]}"; do
  printf '%-22s' "$(grouped "$sessions")"
  one=""
  for jobs in "${jobsList[@]}"; do
    command=("$sim" preview --sessions "$sessions" --hours 8 --jobs "$jobs")
    if [ "$sessions" -ge 1000000 ]; then
      read -r took parentKb[$jobs] workerKb[$jobs] _ < <(/usr/bin/python3 "$memory" "$limit" "${command[@]}")
    else
      took=$(median "${command[@]}")
    fi
    [ "$jobs" = 1 ] && one=$took
    printf '%s' "$(cell "$took" "$([ "$jobs" = 1 ] || echo "$one")")"
  done
  echo
done
if [ -n "$exe" ]; then
  # The first run makes Wine's prefix, which is no part of the preview's time.
  wine "$exe" --version >/dev/null 2>&1 || true
  printf '%-22s' "Windows, under Wine"
  for sessions in "${sizes[@]}"; do
    if [ "$sessions" -ge 1000000 ]; then
      printf '  (1,000,000: about ten times 100,000, not run)'
    else
      printf '  %s: %s s' "$(grouped "$sessions")" "$(seconds wine "$exe" preview --sessions "$sessions" --hours 8)"
    fi
  done
  echo
fi
printf '%-22s' "peak memory, 1,000,000"
for jobs in "${jobsList[@]}"; do
  awk -v p="${parentKb[$jobs]:-0}" -v w="${workerKb[$jobs]:-0}" 'BEGIN {
    if (w > 0) printf "%9d+%-4d MB", p / 1024, w / 1024
    else printf "%9d MB     ", p / 1024
  }'
done
echo "   (the parent's, + each worker's at most)"

row() {  # row WHAT SECONDS TARGET [BESIDE]
  awk -v what="$1" -v s="$2" -v target="$3" -v beside="${4:-}" 'BEGIN {
    mark = s > target ? "  above the target" : ""
    printf "%-44s %6.2f s   target at most %s s%s%s\n", what, s, target, beside, mark
  }'
}

core=$(taskset -cp $$ | sed 's/.*: *//; s/[-,].*//')
floorTime=$(median taskset -c "$core" "$floor" 10000 8)
row "preview, 10,000 sessions of 8 h, on one core" \
  "$(median taskset -c "$core" "$sim" preview --sessions 10000 --hours 8 --jobs 1)" 0.25 \
  ", lean floor $(printf '%.2f' "$floorTime") s"
row "the same on every core ($cores jobs)" "$(median "$sim" preview --sessions 10000 --hours 8)" 2
