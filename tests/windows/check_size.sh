#!/usr/bin/env bash
# Torporline.asi must stay small: the plug-in is a few kilobytes of its own
# code, and the C++ stream and locale machinery alone would make it 900 KB.
# The limit is tight on purpose (each section takes whole 512-byte blocks of
# the file), so that an out-of-line copy nothing calls, or a library table
# pulled in for one call, shows at once. Prints the size; fails above the
# limit, with the module's sections to look at. The limit lives here, for the
# test and ./dev bench alike.
#   check_size.sh OBJDUMP MODULE
set -euo pipefail
objdump=$1
module=$2
limit=20480
size=$(stat -c %s "$module")
echo "Torporline.asi: $size bytes (limit $limit)"
if [ "$size" -gt "$limit" ]; then
  echo "too large; the module's sections:"
  "$objdump" -h "$module" | sed -n '/^Idx/,$p'
  echo "link with -Wl,-Map,Torporline.map and look for libstdc++ members to see what pulled them in;"
  echo "a section just past a multiple of 512 bytes costs a whole block"
  exit 1
fi
