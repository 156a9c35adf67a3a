#!/usr/bin/env bash
# Installs the Python module with pip from the repository into a scratch
# folder, puts the shared library beside it, and reads a certificate through
# it with no VELT_LIBRARY set: the way a user installs and imports it.
#
#   test-pip-install.sh PYTHON SOURCE_DIR LIBRARY WORK_DIR CERT
set -euo pipefail
python=$1
source=$2
library=$3
work=$4
cert=$5

rm -rf "$work"
mkdir -p "$work"
cp -r "$source/python" "$work/src"
# Offline machines have no build backend to download: use the installed one.
"$python" -m pip install --quiet --no-build-isolation --no-deps --target "$work/site" "$work/src" 2>&1 \
  | grep -v "Running pip as the 'root' user" || true
cp "$library" "$work/site/velt/libvelt.so"
unset VELT_LIBRARY
PYTHONPATH=$work/site "$python" - "$cert" <<'PY'
import sys
import velt
info = velt.cert_info(open(sys.argv[1], "rb").read())
assert info.version == 2, info
assert info.public_key_algorithm == "1-2-840-113549-1-1-1", info
print("pip-installed module read", info.subject.common_name)
PY
