#!/usr/bin/env bash
# Installs the Python package the way a user does, offline: a virtual
# environment of the system's python3 that sees its packages, then
#   ENV/bin/pip install --no-build-isolation ./python
# from a clean copy of the repository (its tracked files and any new ones not
# ignored, with the working tree's edits: what a clone would hold once they
# are committed). Then the module reads certificates with no environment
# variable set, from another folder, and the copy must be as clean as before.
#
#   test-pip-install.sh PYTHON SOURCE_DIR WORK_DIR BUNDLE
set -euo pipefail
python=$1
source=$2
work=$3
bundle=$4

rm -rf "$work"
mkdir -p "$work/clone"
if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar -cf - --null -T -) | tar -xf - -C "$work/clone"
else
  cp -r "$source/." "$work/clone"
fi
# A repository of its own, so that git tells what the install left behind.
git -C "$work/clone" init -q
git -C "$work/clone" add -A
git -C "$work/clone" -c user.name=test -c user.email=test@localhost commit -q -m snapshot

"$python" -m venv --system-site-packages "$work/env"
# --no-index: nothing may come from a package index.
(cd "$work/clone" && "$work/env/bin/pip" install --quiet --no-index --no-build-isolation ./python)

litter=$(git -C "$work/clone" status --porcelain --ignored)
if [ -n "$litter" ]; then
  echo "the install left files in the source tree:" >&2
  echo "$litter" >&2
  exit 1
fi

mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
env -u VELT_LIBRARY -u PYTHONPATH -u LD_LIBRARY_PATH "$work/env/bin/python" - "$bundle" <<'PY'
import datetime
import sys

import velt

path = sys.argv[1]
assert velt.__file__.startswith(sys.prefix), velt.__file__
data = open(path, "rb").read()
certificates = velt.load(data)
assert len(certificates) > 1, certificates
first = certificates[0]
assert first.version in (1, 2, 3)
assert first.not_after.tzinfo == datetime.timezone.utc
assert first.to_dict()["serialNumber"]["decimal"] == str(first.serial_number)
entries = list(velt.scan([path]))
assert [e["status"] for e in entries] == ["parsed"] * len(certificates), entries
assert [r.der for r in velt.records(data)] == [c.der for c in certificates]
print("pip-installed module read", len(certificates), "certificates;", first.subject.rfc4514())
PY
