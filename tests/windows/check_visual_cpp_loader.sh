#!/usr/bin/env bash
# The Visual C++ build of Torporline.asi gets the loader's six functions from
# loader.h's plain declarations: Visual C++ itself decorates them, and
# dllimport makes each call go through the import table. No Visual C++ runs
# here, but clang in its mode decorates and imports the same way: the
# plug-in's files that call the loader, compiled so, must refer to exactly
# the __imp_ names of the six functions ScriptHookRDR2.def exports and to
# nothing else, and must define DllMain undecorated. The Windows SDK's and
# Visual C++'s own headers are not to be had here: the stand-ins in
# visual_cpp_standin/ take their place.
#   check_visual_cpp_loader.sh CLANG++ LLVM-NM REPOSITORY
set -euo pipefail
clang=$1
nm=$2
repository=$3
here=$(cd "$(dirname "$0")" && pwd)
object=$(mktemp)
trap 'rm -f "$object"' EXIT

# -fms-compatibility-version: Visual Studio 2022's compiler, as the vs preset uses.
"$clang" --target=x86_64-pc-windows-msvc -fms-compatibility-version=19.30 -std=c++20 \
  -Wall -Wextra -Werror -nostdinc++ -isystem "$here/visual_cpp_standin" -I "$repository/src" \
  -c "$here/visual_cpp_loader_unit.cpp" -o "$object"

undefined=$("$nm" --undefined-only --format=just-symbols "$object" | sort)
# The names after EXPORTS, without comments, each as its import-table pointer.
expected=$(sed -n '/^EXPORTS/,$p' "$repository/src/runtime/ScriptHookRDR2.def" |
  sed '1d; s/;.*//' | awk 'NF {print "__imp_" $1}' | sort)

status=0
if [ -z "$expected" ]; then
  echo "ScriptHookRDR2.def names no export"
  status=1
elif [ "$undefined" != "$expected" ]; then
  echo "in Visual C++ mode the loader's callers refer to:"; echo "$undefined"
  echo "expected the imports of ScriptHookRDR2.def:"; echo "$expected"
  status=1
fi
if ! "$nm" --defined-only --format=just-symbols "$object" | grep -qx DllMain; then
  echo "DllMain is not defined under its plain name"
  status=1
fi
[ $status -eq 0 ] && echo "Visual C++ mode: imports $(tr '\n' ' ' <<<"$undefined")"
exit $status
