#!/usr/bin/env bash
# Checks that shared libraries carry no debug sections (.debug_*, .zdebug_*)
# and name their separate debug file in a .gnu_debuglink section: optimised
# builds move the debug information out of libvelt.so and velt.dll.
#
#   scripts/check-no-debug-sections.sh FILE...
#
# OBJDUMP names the objdump to use (default objdump; for velt.dll
# i686-w64-mingw32-objdump).
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 FILE..." >&2
  exit 2
fi
objdump=${OBJDUMP:-objdump}
if ! command -v "$objdump" >/dev/null 2>&1; then
  echo "check-no-debug-sections: $objdump not found; install binutils (scripts/install-deps.sh)" >&2
  exit 2
fi

status=0
for f in "$@"; do
  sections=$("$objdump" -h "$f" | awk '$1 ~ /^[0-9]+$/ { print $2 }')
  debug=$(grep -E '^\.z?debug' <<<"$sections" || true)
  size=$(stat -c %s "$f")
  if [ -n "$debug" ]; then
    echo "check-no-debug-sections: $f carries debug sections: $(tr '\n' ' ' <<<"$debug")" >&2
    status=1
  elif ! grep -qx '\.gnu_debuglink' <<<"$sections"; then
    echo "check-no-debug-sections: $f names no separate debug file (.gnu_debuglink)" >&2
    status=1
  else
    echo "check-no-debug-sections: $(basename "$f") ($size bytes) has no debug sections"
  fi
done
exit $status
