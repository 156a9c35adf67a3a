#!/usr/bin/env bash
# Builds the velt tool when needed and shows what it makes of a sample
# certificate: "velt info", then "velt dump".
#
#   scripts/run-sample.sh [CERTIFICATE]     (default: examples/rsa.pem)
#
# The build goes to build/linux (or $VELT_BUILD_DIR) with CMake and Ninja; it
# runs only when the binary is missing or older than a source file.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELT_BUILD_DIR:-$root/build/linux}
velt=$build/tools/velt
if [ $# -gt 0 ]; then
  certificate=$1
else
  cd "$root"
  certificate=examples/rsa.pem
fi

stale() {
  [ ! -x "$velt" ] && return 0
  [ -n "$(find "$root/CMakeLists.txt" "$root/cmake" "$root/src" "$root/tools" \
            -newer "$velt" -type f -print -quit 2>/dev/null)" ]
}

if stale; then
  for tool in cmake ninja; do
    command -v "$tool" >/dev/null || { echo "run-sample: $tool is not installed" >&2; exit 2; }
  done
  echo "run-sample: building velt in $build" >&2
  if [ ! -f "$build/build.ninja" ]; then
    # The tool alone: no test dependencies needed for a first look.
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELT_BUILD_TESTS=OFF >/dev/null
  fi
  cmake --build "$build" --target velt_tool >/dev/null
fi

echo "\$ velt info $certificate"
"$velt" info "$certificate"
echo
echo "\$ velt dump $certificate"
"$velt" dump "$certificate"
