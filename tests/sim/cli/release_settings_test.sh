#!/usr/bin/env bash
# The settings files of the release, the default Torporline.ini and the
# presets: each is clean under torporline-sim's check, and README.txt quotes
# the very figures torporline-sim gives for it, started in a folder where it
# is the Torporline.ini, as a player starts it.
#   release_settings_test.sh TORPORLINE_SIM DIST_FOLDER
set -uo pipefail
dist=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/cli_expect.sh" "$1"
readme=$(cat "$dist/README.txt")

for file in Torporline.ini presets/Gentle.ini presets/Hardcore.ini; do
  cp "$dist/$file" Torporline.ini
  expect 0 "Torporline.ini read: nothing to fix." 
  # The three lines of the short preview, as one block in README.txt.
  figures=$(grep -E '^  (tired|very tired|first pass-out) ' <<<"$output")
  if [ "$(wc -l <<<"$figures")" -ne 3 ] || [[ "$readme" != *"$figures"* ]]; then
    echo "FAILED: README.txt does not quote the figures for $file:"; echo "$figures"
    failures=$((failures + 1))
  fi
done

[ $failures -eq 0 ] && echo "the release's settings files are clean, and README.txt quotes their figures"
exit $((failures != 0))
