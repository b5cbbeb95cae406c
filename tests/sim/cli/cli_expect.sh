# Shared by the command-line tests of torporline-sim, sourced with the command
# that runs the tool as its arguments (its path, or wine and its path): a
# scratch folder to run in, and `expect`, which counts failures and leaves
# the output of its run in $output.
tool=("$@")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failures=0

expect() {  # expect STATUS PATTERN ARGS... : the exit status, and a pattern the output must hold
  local status=$1 pattern=$2; shift 2
  local actual
  output=$("${tool[@]}" "$@" 2>&1); actual=$?
  if [ "$actual" -ne "$status" ] || ! grep -qF -- "$pattern" <<<"$output"; then
    echo "FAILED: torporline-sim $* gave $actual (wanted $status and '$pattern'):"
    head -n 5 <<<"$output"
    failures=$((failures + 1))
  fi
}
