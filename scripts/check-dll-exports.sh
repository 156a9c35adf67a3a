#!/usr/bin/env bash
# Checks that a velt.dll exports exactly the eight query functions, under
# their plain (undecorated) names: nothing missing, nothing extra, no
# stdcall "@n" or leading-underscore decorations.
#
#   scripts/check-dll-exports.sh build-win32/velt.dll
#
# OBJDUMP names the objdump to use (default i686-w64-mingw32-objdump).
# shellcheck disable=SC2001  # sed prefixes each line of a list
set -euo pipefail

EXPECTED=(
  VELT_GetCertInfo
  VELT_GetCertExtInit
  VELT_GetExtAttr
  VELT_GetExtValue
  VELT_GetCertExtFinal
  VELT_GetExtKeyUsage
  VELT_GetRawKeyUsage
  VELT_GetExtBasicConstrainits
)

if [ $# -ne 1 ]; then
  echo "usage: $0 DLL" >&2
  exit 2
fi
dll=$1
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}

if ! command -v "$objdump" >/dev/null 2>&1; then
  echo "check-dll-exports: $objdump not found; install binutils-mingw-w64-i686 (scripts/install-deps.sh)" >&2
  exit 2
fi
if [ ! -f "$dll" ]; then
  echo "check-dll-exports: no such file: $dll" >&2
  exit 2
fi

dump=$("$objdump" -p "$dll")

# A 32-bit DLL, or the names below say nothing about the x86 calling convention.
if ! grep -q '^Magic[[:space:]]*010b' <<<"$dump"; then
  echo "check-dll-exports: $dll is not a 32-bit PE image" >&2
  exit 1
fi

# The names of the export name table, in the section that objdump -p prints as
#   [Ordinal/Name Pointer] Table
#   	[   0] VELT_GetCertExtFinal
actual=$(awk '
  /^\[Ordinal\/Name Pointer\] Table/ { in_table = 1; next }
  in_table && /^[[:space:]]*\[[[:space:]]*[0-9]+\]/ { sub(/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]*/, ""); print; next }
  in_table && NF == 0 { in_table = 0 }
' <<<"$dump" | sort)
expected=$(printf '%s\n' "${EXPECTED[@]}" | sort)

missing=$(comm -23 <(echo "$expected") <(echo "$actual") | sed '/^$/d')
extra=$(comm -13 <(echo "$expected") <(echo "$actual") | sed '/^$/d')

if [ -n "$missing" ] || [ -n "$extra" ]; then
  echo "check-dll-exports: export table of $dll differs from the eight query functions" >&2
  [ -n "$missing" ] && sed 's/^/  missing: /' <<<"$missing" >&2
  [ -n "$extra" ] && sed 's/^/  unexpected: /' <<<"$extra" >&2
  exit 1
fi

echo "check-dll-exports: $dll exports exactly the ${#EXPECTED[@]} query functions"
sed 's/^/  /' <<<"$actual"
