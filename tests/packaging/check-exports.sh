#!/usr/bin/env bash
# Checks the dynamic symbol tables of the installed shared libraries:
# libvelt.so exports the eight functions velt.map lists and nothing else;
# libvelt-inspect.so the names of velt::inspect only, with DecodeError's
# type information (a caller's catch clause matches it), and every entry
# point of velt/inspect.h among them; libvelt-lint.so the names of
# velt::lint only, every entry point of velt/lint.h among them.
#
#   check-exports.sh LIBDIR VELT_MAP
set -euo pipefail
libdir=$1
map=$2
nm=${NM:-nm}

# The defined dynamic symbols, one name a line (demangled with -C).
exported() { "$nm" -D --defined-only "$@" | sed -E 's/^[0-9a-f]* +[A-Za-z] //' | sort; }

expected=$(sed -nE 's/^ *(VELT_[A-Za-z]+);$/\1/p' "$map" | sort)
test "$(wc -l <<<"$expected")" -eq 8
actual=$(exported "$libdir/libvelt.so")
if [ "$actual" != "$expected" ]; then
  echo "libvelt.so exports differ from the eight functions:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi

inspect=$(exported -C "$libdir/libvelt-inspect.so")
stray=$(grep -vE '^velt::inspect::|^(typeinfo|typeinfo name|vtable) for velt::inspect::DecodeError$' \
  <<<"$inspect" || true)
if [ -n "$stray" ]; then
  echo "libvelt-inspect.so exports names outside velt::inspect:" >&2
  echo "$stray" >&2
  exit 1
fi
for entry in \
  'velt::inspect::inspect(unsigned char const*, unsigned long)' \
  'velt::inspect::inspect(unsigned char const*, unsigned long, velt::inspect::Certificate&, velt::inspect::DecodeError&)' \
  'velt::inspect::toJson[abi:cxx11](velt::inspect::Certificate const&)' \
  'velt::inspect::toJson[abi:cxx11](velt::inspect::Certificate const&, velt::inspect::Fingerprints const&)' \
  'velt::inspect::toJson[abi:cxx11](velt::inspect::DecodeError const&)' \
  'typeinfo for velt::inspect::DecodeError'; do
  if ! grep -qxF "$entry" <<<"$inspect"; then
    echo "libvelt-inspect.so does not export $entry" >&2
    exit 1
  fi
done

# libvelt-lint.so: velt::lint's names only, every entry point of velt/lint.h.
lint=$(exported -C "$libdir/libvelt-lint.so")
stray=$(grep -vE '^velt::lint::' <<<"$lint" || true)
if [ -n "$stray" ]; then
  echo "libvelt-lint.so exports names outside velt::lint:" >&2
  echo "$stray" >&2
  exit 1
fi
for entry in lints resultName familyName select lint; do
  if ! grep -qE "^velt::lint::$entry\(" <<<"$lint"; then
    echo "libvelt-lint.so does not export velt::lint::$entry" >&2
    exit 1
  fi
done
echo "exports: libvelt.so the eight functions, libvelt-inspect.so $(wc -l <<<"$inspect") names of velt::inspect," \
  "libvelt-lint.so $(wc -l <<<"$lint") of velt::lint"
