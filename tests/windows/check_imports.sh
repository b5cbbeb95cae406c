#!/usr/bin/env bash
# What a shipped file needs beside it: nothing but Windows' own DLLs and, for
# Torporline.asi, the loader. The module's import table may name only those
# and ScriptHookRDR2.dll, from which it takes exactly the six functions under
# their Visual C++ names, and it exports nothing. torporline-sim.exe
# (--program) may import from Windows' own DLLs alone.
#   check_imports.sh OBJDUMP FILE [--program]
set -euo pipefail
objdump=$1
file=$2
program=${3:-}
table=$("$objdump" -p "$file")

status=0
while read -r dll; do
  case "${dll,,}" in
    kernel32.dll | msvcrt.dll | api-ms-win-crt-*.dll) ;;
    scripthookrdr2.dll) [ -z "$program" ] || { echo "unexpected import from $dll"; status=1; } ;;
    *) echo "unexpected import from $dll"; status=1 ;;
  esac
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table")

if [ -z "$program" ]; then
  # The loader's entries: from its "DLL Name:" line to the blank line that ends them.
  loader_imports=$(awk '/DLL Name: ScriptHookRDR2.dll/ {inside=1; next} inside && /^[[:space:]]*$/ {inside=0}
                        inside && NF >= 3 && $1 ~ /^[0-9a-f]+$/ {print $3}' <<<"$table" | sort)
  expected=$(sort <<'NAMES'
?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z
?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z
?scriptWait@@YAXK@Z
?nativeInit@@YAX_K@Z
?nativePush64@@YAX_K@Z
?nativeCall@@YAPEA_KXZ
NAMES
)
  if [ "$loader_imports" != "$expected" ]; then
    echo "imports from ScriptHookRDR2.dll are:"; echo "$loader_imports"
    echo "expected:"; echo "$expected"
    status=1
  fi

  # The linker leaves an empty export directory; it must name nothing.
  exported=$(sed -n '/^The Export Tables/,/^The Function Table/p' <<<"$table" | grep -cE '^[[:space:]]*\[[[:space:]]*[0-9]+\]' || true)
  if [ "$exported" -ne 0 ] || sed -n '/^The Export Tables/,/^Table Addresses/p' <<<"$table" | grep -qE 'Table[[:space:]]+0*[1-9a-f]'; then
    echo "the module exports symbols:"; sed -n '/^The Export Tables/,/^The Function Table/p' <<<"$table" | head -30
    status=1
  fi
fi
[ $status -eq 0 ] && echo "imports: $(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table" | tr '\n' ' ')"
exit $status
