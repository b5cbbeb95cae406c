#!/usr/bin/env bash
# The settings files of the corpus edited as torporline-sim set and the tuner
# page save them, with values drawn from a fixed seed, read by our reader and
# by GetPrivateProfileIntA under Wine (compare_ini_readers.sh): the edit
# program has checked that ours reads the values asked, so no difference
# means Windows reads them too.
#   settings_edit_differential.sh EDIT_FILES LINUX_DUMP WINDOWS_DUMP CORPUS ROUNDS
set -euo pipefail
edit_files=$1 linux_dump=$2 windows_dump=$3 corpus=$4 rounds=$5
if [ ! -x "$edit_files" ]; then
  echo "no Linux build of settings_edit_files at $edit_files: build the linux preset first (./dev test does)"
  exit 1
fi
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
"$edit_files" "$corpus" "$rounds" "$files"
bash "$(dirname "${BASH_SOURCE[0]}")/compare_ini_readers.sh" "$linux_dump" "$windows_dump" "$files" \
  "the corpus edited $rounds times a file"
