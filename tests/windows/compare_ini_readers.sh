#!/usr/bin/env bash
# Our reader of Windows' INI rules against Windows' own: the Linux and the
# Windows build of ini_values_dump read every file of a folder, the Windows
# one through GetPrivateProfileIntA under Wine in one process, and no value
# may differ. On a difference the first files that differ are shown byte by
# byte, ready to be added to the corpus.
#   compare_ini_readers.sh LINUX_DUMP WINDOWS_DUMP FOLDER [WHAT]
set -euo pipefail
linux_dump=$1 windows_dump=$2 folder=$3 what=${4:-$3}
if [ ! -x "$linux_dump" ]; then
  echo "no Linux build of ini_values_dump at $linux_dump: build the linux preset first (./dev test does)"
  exit 1
fi
# Both dumps run in the folder they read.
linux_dump=$(realpath "$linux_dump") windows_dump=$(realpath "$windows_dump")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$folder" && "$linux_dump" .) >"$scratch/linux.txt"
(cd "$folder" && wine "$windows_dump" .) | tr -d '\r' >"$scratch/windows.txt"

files=$(find "$folder" -maxdepth 1 -name '*.ini' | wc -l)
values=$((files * 16))
for side in linux windows; do
  printed=$(wc -l <"$scratch/$side.txt")
  if [ "$printed" -ne "$values" ]; then
    echo "the $side reader printed $printed values for $files files; expected $values"
    exit 1
  fi
done
if ! diff -u --label "Windows (GetPrivateProfileIntA)" --label "Linux (windows_ini_rules)" \
  "$scratch/windows.txt" "$scratch/linux.txt" >"$scratch/diff.txt"; then
  differing=$(grep -c '^-[^-]' "$scratch/diff.txt" || true)
  echo "$what: the Linux reader differs from Windows' in $differing of $values values ($files files):"
  sed -n '1,60p' "$scratch/diff.txt"
  # The first three files that differ; sed, unlike head, reads to the end, so no pipe breaks.
  grep '^-[^-]' "$scratch/diff.txt" | cut -c2- | cut -d' ' -f1 | uniq | sed -n '1,3p' >"$scratch/names.txt"
  while read -r name; do
    echo "== $name, byte by byte:"
    od -A d -c "$folder/$name" | sed -n '1,40p'
  done <"$scratch/names.txt"
  exit 1
fi
echo "$what: $files files, $values values: the Linux reader agrees with Windows"
