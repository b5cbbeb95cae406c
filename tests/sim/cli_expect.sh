# Shared by the command-line tests of torporline-sim, sourced with the tool's
# path as $1: a scratch folder to run in, and `expect`, which counts failures.
tool=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0

expect() {  # expect STATUS PATTERN ARGS... : the exit status, and a pattern the output must hold
  local status=$1 pattern=$2; shift 2
  local output actual
  output=$("$tool" "$@" 2>&1); actual=$?
  if [ "$actual" -ne "$status" ] || ! grep -qF -- "$pattern" <<<"$output"; then
    echo "FAILED: torporline-sim $* gave $actual (wanted $status and '$pattern'):"
    head -n 5 <<<"$output"
    failures=$((failures + 1))
  fi
}
