#!/usr/bin/env bash
# Our reader of Windows' INI rules against Windows' own: the Linux and the
# Windows build of ini_values_dump read every file of the corpus, the Windows
# one through GetPrivateProfileIntA under Wine, and no value may differ.
#   compare_ini_readers.sh LINUX_DUMP WINDOWS_DUMP CORPUS_FOLDER
set -euo pipefail
linux_dump=$1 windows_dump=$2 corpus=$3
if [ ! -x "$linux_dump" ]; then
  echo "no Linux build of ini_values_dump at $linux_dump: build the linux preset first (./dev test does)"
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$corpus" && "$linux_dump" .) >"$scratch/linux.txt"
(cd "$corpus" && wine "$windows_dump" .) | tr -d '\r' >"$scratch/windows.txt"

files=$(find "$corpus" -maxdepth 1 -name '*.ini' | wc -l)
values=$((files * 16))
for side in linux windows; do
  printed=$(wc -l <"$scratch/$side.txt")
  if [ "$printed" -ne "$values" ]; then
    echo "the $side reader printed $printed values for $files files; expected $values"
    exit 1
  fi
done
if ! diff -u --label "Windows (GetPrivateProfileIntA)" --label "Linux (windows_ini_rules)" \
  "$scratch/windows.txt" "$scratch/linux.txt"; then
  echo "the Linux reader differs from Windows' in the values above"
  exit 1
fi
echo "$files files, $values values: the Linux reader agrees with Windows"
