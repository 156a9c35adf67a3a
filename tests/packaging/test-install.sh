#!/usr/bin/env bash
# Installs velt from a build tree into a temporary prefix, then builds a small
# external CMake project (find_package) and programs through pkg-config
# against it: a C program on velt.h, and the C++ interface's example
# (examples/inspect_example.cpp) with the shared and the static
# libvelt-inspect, and a tiny linter program (tests/packaging/lint_consumer.cpp)
# with the shared and the static libvelt-lint; and runs them on a certificate.
#
# Then checks the libraries' SONAMEs and exports, that their debug links
# resolve, and the tool's installed companions. Exits 77 (skipped) when a
# program it needs is missing.
#
#   test-install.sh BUILD_DIR SOURCE_DIR WORK_DIR CERT.der [OBJCOPY]
set -euo pipefail
build=$1
source=$2
work=$3
cert=$4
objcopy=${5:-objcopy}
here=$(dirname "$0")

for tool in cmake ninja pkg-config cc c++ nm objdump; do
  if ! command -v "$tool" >/dev/null; then
    echo "test-install: $tool not found, skipped"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for header in velt.h velt/inspect.h velt/inspect/model.h velt/inspect/export.h velt/lint.h velt/lint/export.h; do
  test -f "$prefix/include/$header"
done
libdir=$(find "$prefix" -name 'libvelt.so*' -type f | head -n 1 | xargs dirname)
test -n "$libdir"
test -f "$libdir/libvelt-inspect.a"
test -f "$libdir/libvelt-lint.a"
test -f "$libdir/cmake/velt/veltConfigVersion.cmake"
expected=$here/sample.inspect.txt

# find_package(velt CONFIG REQUIRED): velt::velt, velt::inspect, velt::inspect_static
cmake -S "$source/tests/packaging/consumer" -B "$work/consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/consumer/consumer" "$cert"
/usr/bin/python3 "$here/check-inspect-example.py" "$work/consumer/inspect_example" "$cert" "$expected"
/usr/bin/python3 "$here/check-inspect-example.py" "$work/consumer/inspect_example_static" "$cert" "$expected"
# The one linked with velt::inspect runs on the installed library, and the
# static one needs none.
# (ldd's output is taken whole first: grep -q leaving early would end ldd
# by SIGPIPE, a failure under pipefail.)
needs() { local found; found=$(ldd "$1"); grep -q "$2" <<<"$found"; }
needs "$work/consumer/inspect_example" "libvelt-inspect.so.0.1 => $libdir/"
if needs "$work/consumer/inspect_example_static" libvelt; then
  echo "inspect_example_static needs a velt library" >&2
  exit 1
fi
# velt::lint and velt::lint_static: the same line from both, the shared one
# on the installed libvelt-lint.so and libvelt-inspect.so.
lint_line=$(LD_LIBRARY_PATH=$libdir "$work/consumer/lint_consumer" "$cert")
test "$("$work/consumer/lint_consumer_static" "$cert")" = "$lint_line"
needs "$work/consumer/lint_consumer" "libvelt-lint.so.0.1 => $libdir/"
if needs "$work/consumer/lint_consumer_static" libvelt; then
  echo "lint_consumer_static needs a velt library" >&2
  exit 1
fi

# pkg-config: velt.pc and velt-inspect.pc
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc $(pkg-config --cflags velt) "$source/tests/packaging/consumer/main.c" -o "$work/pkgconfig-consumer" \
  $(pkg-config --libs velt)
LD_LIBRARY_PATH=$libdir "$work/pkgconfig-consumer" "$cert"
c++ -std=c++17 $(pkg-config --cflags velt-inspect) "$source/examples/inspect_example.cpp" \
  -o "$work/pkgconfig-inspect-example" $(pkg-config --libs velt-inspect) -Wl,-rpath,"$libdir"
/usr/bin/python3 "$here/check-inspect-example.py" "$work/pkgconfig-inspect-example" "$cert" "$expected"
c++ -std=c++17 $(pkg-config --cflags velt-lint) "$here/lint_consumer.cpp" \
  -o "$work/pkgconfig-lint-consumer" $(pkg-config --libs velt-lint) -Wl,-rpath,"$libdir"
test "$("$work/pkgconfig-lint-consumer" "$cert")" = "$lint_line"
c++ -std=c++17 $(pkg-config --cflags velt-lint) "$here/lint_consumer.cpp" \
  -o "$work/pkgconfig-lint-consumer-static" -Wl,-Bstatic $(pkg-config --static --libs velt-lint) -Wl,-Bdynamic
test "$("$work/pkgconfig-lint-consumer-static" "$cert")" = "$lint_line"

# The installed tool runs without any library path set.
"$prefix/bin/velt" info "$cert" >/dev/null

# SONAMEs: the C functions' major version; the C++ interface's major.minor.
grep -qE 'SONAME +libvelt\.so\.0$' <<<"$(objdump -p "$libdir/libvelt.so")"
grep -qE 'SONAME +libvelt-inspect\.so\.0\.1$' <<<"$(objdump -p "$libdir/libvelt-inspect.so")"
grep -qE 'SONAME +libvelt-lint\.so\.0\.1$' <<<"$(objdump -p "$libdir/libvelt-lint.so")"
bash "$here/check-exports.sh" "$libdir" "$source/src/api/velt.map"

# The split debug files are installed where the libraries' debug links say.
/usr/bin/python3 "$here/check-debug-link.py" "$(readlink -f "$libdir/libvelt.so")" "$objcopy"
/usr/bin/python3 "$here/check-debug-link.py" "$(readlink -f "$libdir/libvelt-inspect.so")" "$objcopy"
/usr/bin/python3 "$here/check-debug-link.py" "$(readlink -f "$libdir/libvelt-lint.so")" "$objcopy"

bash "$here/check-tool-files.sh" "$prefix" "$source/schema/certificate.schema.json"
echo "install, find_package and pkg-config consumers, exports, debug links, tool files: ok"
