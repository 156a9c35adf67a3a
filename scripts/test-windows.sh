#!/usr/bin/env bash
# Cross-builds velt for 32-bit Windows (mingw-w64 i686) and runs its tests
# under wine with the ANSI code page 936.
#
#   scripts/test-windows.sh [BUILD_DIR] [-- CTEST_ARGS...]
#
# BUILD_DIR defaults to build-win32 in the repository. Environment:
#   JOBS             parallel build and test jobs (default: number of CPUs)
#   VELT_CMAKE_ARGS  extra arguments for the CMake configure step
#   TEST_TIMEOUT     per-test timeout in seconds (default 900)
#
# Missing tools are reported with the way to get them (scripts/install-deps.sh)
# and make the script fail; it never passes without having run the tests.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$repo/build-win32
if [ $# -gt 0 ] && [ "$1" != "--" ]; then
  build=$1
  shift
fi
[ "${1:-}" = "--" ] && shift
ctest_args=("$@")
build=$(realpath -m "$build")

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
timeout=${TEST_TIMEOUT:-900}
triplet=i686-w64-mingw32
locale_name=zh_CN.UTF-8

log() { printf '== %s\n' "$*"; }
now() { date +%s; }

# ---- prerequisites ---------------------------------------------------------
missing=()
need_tool() {  # need_tool "what it is (package)" candidate...
  local what=$1; shift
  local c
  for c in "$@"; do
    command -v "$c" >/dev/null 2>&1 && return 0
  done
  missing+=("$what")
}
need_tool "mingw-w64 C++ compiler ${triplet}-g++ (package g++-mingw-w64-i686)" "${triplet}-g++-posix" "${triplet}-g++"
need_tool "mingw-w64 objdump ${triplet}-objdump (package binutils-mingw-w64-i686)" "${triplet}-objdump"
need_tool "cmake (package cmake)" cmake
need_tool "ninja (package ninja-build)" ninja
need_tool "wine (packages wine, wine32:i386)" wine
need_tool "wineboot (package wine)" wineboot
need_tool "wineserver (package wine)" wineserver
if command -v dpkg >/dev/null 2>&1 && ! dpkg -s wine32:i386 2>/dev/null | grep -q '^Status: install ok installed'; then
  missing+=("32-bit wine loader (package wine32:i386, after dpkg --add-architecture i386)")
fi
if [ ! -f /usr/src/googletest/googletest/CMakeLists.txt ] && ! grep -q 'VELT_GTEST_SOURCE_DIR' <<<"${VELT_CMAKE_ARGS:-}"; then
  missing+=("GoogleTest sources in /usr/src/googletest (package googletest)")
fi
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
  missing+=("the $locale_name locale (package locales; generate it with locale-gen)")
fi
if [ ${#missing[@]} -gt 0 ]; then
  {
    echo "test-windows: cannot build and test the Windows DLL; missing:"
    printf '  - %s\n' "${missing[@]}"
    echo "Install everything with: sudo $repo/scripts/install-deps.sh"
  } >&2
  exit 1
fi

# ---- configure and build ---------------------------------------------------
mkdir -p "$build"
toolchain=$repo/cmake/toolchain-mingw-i686.cmake
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain\$" "$build/CMakeCache.txt"; then
  echo "test-windows: $build holds a build configured without $toolchain; remove it or name another directory" >&2
  exit 1
fi

export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono/Gecko installer prompts
export LC_ALL=$locale_name                 # wine takes the ANSI code page from it: 936

t0=$(now)
log "configure $build"
# shellcheck disable=SC2086
cmake -S "$repo" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine)" \
  -DVELT_WINEPREFIX="$WINEPREFIX" \
  ${VELT_CMAKE_ARGS:-} >"$build/configure.log" 2>&1 || { cat "$build/configure.log" >&2; exit 1; }
t1=$(now)
log "build ($jobs jobs)"
cmake --build "$build" -j "$jobs"
t2=$(now)

# ---- wine prefix -----------------------------------------------------------
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  log "initialise wine prefix $WINEPREFIX"
  env -u DISPLAY wineboot -i >"$build/wineboot.log" 2>&1 || { cat "$build/wineboot.log" >&2; exit 1; }
  wineserver -w
fi
# One wine server for the whole run, stopped on exit (it serves this prefix
# only). Its service processes (services.exe, explorer.exe, ...) are started
# here with their output detached: started from a test, they would inherit
# the test's output pipe and keep ctest waiting until the server went away.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
t3=$(now)

# ---- tests -----------------------------------------------------------------
# Everything below relies on the code page; stop early if it did not take.
log "check the ANSI code page under wine"
if ! ctest --test-dir "$build" -R '^velt_win32_acp$' --no-tests=error --output-on-failure --timeout 120; then
  echo "test-windows: GetACP() under wine is not 936 with LC_ALL=$locale_name" >&2
  exit 1
fi
log "ctest under wine ($jobs jobs)"
set +e
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout "$timeout" "${ctest_args[@]}"
status=$?
set -e
t4=$(now)

log "times: configure $((t1 - t0))s, build $((t2 - t1))s, wine prefix $((t3 - t2))s, tests $((t4 - t3))s, total $((t4 - t0))s"
exit $status
