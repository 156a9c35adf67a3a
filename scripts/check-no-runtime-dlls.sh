#!/usr/bin/env bash
# Checks that Windows executables and DLLs import no mingw runtime DLL
# (libgcc, libstdc++, winpthread): the cross build links them statically, so
# velt.dll and the test programs run with nothing beside them.
#
#   scripts/check-no-runtime-dlls.sh FILE...
#
# OBJDUMP names the objdump to use (default i686-w64-mingw32-objdump).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
if ! command -v "$objdump" >/dev/null 2>&1; then
  echo "check-no-runtime-dlls: $objdump not found; install binutils-mingw-w64-i686 (scripts/install-deps.sh)" >&2
  exit 2
fi

status=0
for f in "$@"; do
  imports=$("$objdump" -p "$f" | awk '/DLL Name:/ { print $3 }')
  bad=$(grep -iE '^(libgcc|libstdc\+\+|libwinpthread|libssp|libgomp|libatomic)' <<<"$imports" || true)
  if [ -n "$bad" ]; then
    echo "check-no-runtime-dlls: $f imports mingw runtime DLLs: $(tr '\n' ' ' <<<"$bad")" >&2
    status=1
  else
    echo "check-no-runtime-dlls: $(basename "$f") imports only: $(tr '\n' ' ' <<<"$imports")"
  fi
done
exit $status
