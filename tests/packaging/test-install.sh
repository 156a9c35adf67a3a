#!/usr/bin/env bash
# Installs velt from a build tree into a temporary prefix, then builds a small
# external CMake project (find_package) and a C program through pkg-config
# against it, and runs both on a certificate.
#
# Then checks the tool's installed companions and that the library's debug
# link resolves.
#
#   test-install.sh BUILD_DIR SOURCE_DIR WORK_DIR CERT.der [OBJCOPY]
set -euo pipefail
build=$1
source=$2
work=$3
cert=$4
objcopy=${5:-objcopy}
here=$(dirname "$0")

rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
test -f "$prefix/include/velt.h"
libdir=$(find "$prefix" -name 'libvelt.so*' -type f | head -n 1 | xargs dirname)
test -n "$libdir"

# find_package(velt CONFIG REQUIRED) and velt::velt
cmake -S "$source/tests/packaging/consumer" -B "$work/consumer" -G Ninja \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
LD_LIBRARY_PATH=$libdir "$work/consumer/consumer" "$cert"

# pkg-config
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc $(pkg-config --cflags velt) "$source/tests/packaging/consumer/main.c" -o "$work/pkgconfig-consumer" \
  $(pkg-config --libs velt)
LD_LIBRARY_PATH=$libdir "$work/pkgconfig-consumer" "$cert"

# The installed tool runs without any library path set.
"$prefix/bin/velt" info "$cert" >/dev/null

# SONAME and version
objdump -p "$libdir/libvelt.so" | grep -q 'SONAME.*libvelt.so.0'

# The split debug file is installed where the library's debug link says.
/usr/bin/python3 "$here/check-debug-link.py" "$(readlink -f "$libdir/libvelt.so")" "$objcopy"

bash "$here/check-tool-files.sh" "$prefix" "$source/schema/certificate.schema.json"
echo "install, find_package and pkg-config consumers, debug link, tool files: ok"
