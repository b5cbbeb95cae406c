#!/usr/bin/env bash
# The comparison of compare_ini_readers.sh on settings files made at random:
# COUNT files from SEED (the same files on every run and every system), read
# by our reader and by GetPrivateProfileIntA under Wine. To try other files,
# run it by hand with another seed; a file that differs belongs in the corpus.
#   generated_ini_differential.sh GENERATOR LINUX_DUMP WINDOWS_DUMP SEED COUNT
set -euo pipefail
generator=$1 linux_dump=$2 windows_dump=$3 seed=$4 count=$5
if [ ! -x "$generator" ]; then
  echo "no Linux build of ini_file_generator at $generator: build the linux preset first (./dev test does)"
  exit 1
fi
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$generator" "$seed" "$count" "$files"
bash "$(dirname "${BASH_SOURCE[0]}")/compare_ini_readers.sh" "$linux_dump" "$windows_dump" "$files" \
  "generated from seed $seed"
