#!/usr/bin/env bash
# Builds the thread test with clang under ThreadSanitizer and runs it: 16
# threads parsing certificates and reading extensions on their own handles
# at once. Any report fails the run.
#
#   scripts/test-tsan.sh [BUILD_DIR]
#
# BUILD_DIR defaults to build/tsan in the repository. VELT_JOBS sets the
# parallel build jobs.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/tsan}
jobs=${VELT_JOBS:-$(nproc)}

for tool in clang clang++; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "test-tsan: $tool not found; install it with scripts/install-deps.sh" >&2
    exit 2
  fi
done

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELT_SANITIZE=thread \
  -DVELT_BUILD_TOOLS=OFF >/dev/null
# Only what the thread test needs; the test itself is registered as
# velt_thread_tsan, with TSAN_OPTIONS that make the first report fatal.
cmake --build "$build" -j "$jobs" --target velt_thread_tests
(cd "$build" && ctest --output-on-failure -R thread)
