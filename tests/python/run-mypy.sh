#!/usr/bin/env bash
# Debian's mypy over the Python tests with the package's stubs; skipped
# (exit 77) where mypy is not installed.
#
#   tests/python/run-mypy.sh PYTHON SOURCE_DIR CACHE_DIR
set -euo pipefail
python=$1 source=$2 cache=$3
if ! "$python" -m mypy --version >/dev/null 2>&1; then
  echo "mypy is not installed for $python: skipped"
  exit 77
fi
cd "$source/tests/python"
MYPYPATH="$source/python" exec "$python" -m mypy --config-file mypy.ini --cache-dir "$cache" \
  test_*.py velt_test_support.py
