#!/usr/bin/env bash
# The whole test run, from scratch: installs what the machine lacks, then
#   1. builds with g++ (warnings as errors) and runs every test with CTest;
#   2. builds with clang++ under AddressSanitizer and UndefinedBehaviorSanitizer
#      and runs the tests again, then the thread test under ThreadSanitizer;
#   3. cross-builds the Windows DLL and its tests and runs them under wine with
#      the Chinese ANSI code page;
#   4. replays the fuzz corpora and runs every fuzz target for a bounded time;
#   5. builds the certificate viewer page with emscripten and tests it in
#      headless Chromium against the linux stage's tool.
# Any failing stage fails the run. Build trees go under build/ (or $VELT_BUILD_ROOT).
#
#   scripts/test.sh            every stage
#   scripts/test.sh linux      one stage: linux, sanitize, tsan, windows, fuzz or web
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build_root=${VELT_BUILD_ROOT:-$root/build}
jobs=${VELT_JOBS:-$(nproc)}
stages=${*:-linux sanitize tsan windows fuzz web}

if [ "${VELT_SKIP_INSTALL:-0}" != 1 ]; then
  bash "$root/scripts/install-deps.sh"
fi

export TZ=${TZ:-UTC}

stage_linux() {
  local dir=$build_root/linux
  rm -rf "$dir"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVELT_WERROR=ON
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
  # The windows stage compares velt.dll's records with this build's.
  linux_record_dump=$dir/tests/velt_record_dump
}

stage_sanitize() {
  local dir=$build_root/sanitize
  rm -rf "$dir"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELT_WERROR=ON \
    -DVELT_SANITIZE=address,undefined -DVELT_BUILD_TOOLS=ON
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --output-on-failure -j "$jobs" -LE no-sanitize)
}

stage_windows() {
  local cmake_args=${VELT_CMAKE_ARGS:-}
  if [ -n "${linux_record_dump:-}" ]; then
    cmake_args="$cmake_args -DVELT_NATIVE_RECORD_DUMP=$linux_record_dump"
  fi
  VELT_CMAKE_ARGS=$cmake_args bash "$root/scripts/test-windows.sh" "$build_root/win32"
}

stage_tsan() {
  rm -rf "$build_root/tsan"
  bash "$root/scripts/test-tsan.sh" "$build_root/tsan"
}

stage_fuzz() {
  if [ -x "$root/scripts/test-fuzz.sh" ] || [ -f "$root/scripts/test-fuzz.sh" ]; then
    bash "$root/scripts/test-fuzz.sh" "$build_root/fuzz"
  else
    echo "fuzz: no fuzz targets yet"
  fi
}

stage_web() {
  local dir=$build_root/web
  rm -rf "$dir"
  bash "$root/scripts/build-web.sh" "$dir" "$dir/dist"
  # The page's objects are compared with the tool's: the linux stage's
  # build when there is one, else a build of the tool alone.
  local tool=$build_root/linux/tools/velt
  if [ ! -x "$tool" ]; then
    cmake -S "$root" -B "$dir/tool" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DVELT_WERROR=ON \
      -DVELT_BUILD_TESTS=OFF -DVELT_BUILD_PYTHON=OFF
    cmake --build "$dir/tool" -j "$jobs" --target velt_tool
    tool=$dir/tool/tools/velt
  fi
  # Debian's python3, where python3-selenium is.
  /usr/bin/python3 "$root/tests/web/test_page.py" "$tool" "$dir/dist/index.html"
}

for stage in $stages; do
  echo "==== stage: $stage ===="
  "stage_$stage"
done
echo "==== all stages passed: $stages ===="
