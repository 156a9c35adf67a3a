#!/usr/bin/env bash
# Builds the C++ interface's example inside another project that takes velt
# from its source tree (add_subdirectory, tests/packaging/subproject), and
# runs it on a certificate. The core is compiled unoptimised and without
# debug information, which is what makes it quick; velt's tests, tool and
# Python module stay out, as they do unless asked for. Exits 77 (skipped)
# when a program it needs is missing.
#
#   test-subproject.sh SOURCE_DIR WORK_DIR CERT.der [JOBS]
set -euo pipefail
source=$1
work=$2
cert=$3
jobs=${4:-4}
here=$(dirname "$0")

for tool in cmake ninja c++; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-subproject: $tool not found, skipped"
    exit 77
  fi
done

rm -rf "$work"
cmake -S "$source/tests/packaging/subproject" -B "$work" -G Ninja \
  -DVELT_SOURCE_DIR="$source" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
cmake --build "$work" -j "$jobs" >/dev/null
/usr/bin/python3 "$here/check-inspect-example.py" "$work/inspect_example" "$cert" "$here/sample.inspect.txt"
echo "add_subdirectory consumer: ok"
