#!/usr/bin/env bash
# Builds the certificate viewer page with emscripten: one self-contained
# HTML file (web/src/ over the core and the files layer, in WebAssembly).
#
#   scripts/build-web.sh [BUILD_DIR [DIST_DIR]]
#
# BUILD_DIR defaults to build/web, DIST_DIR (where index.html goes) to
# web/dist. Installs emscripten through scripts/install-deps.sh when it is
# missing. emscripten builds its system libraries on first use; they are
# kept in $EM_CACHE (by default under ~/.cache, outside the tree), so that
# later builds and CI runs with a cached home skip that step.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/web}
dist=${2:-$root/web/dist}
jobs=${VELT_JOBS:-$(nproc)}

if ! command -v emcmake >/dev/null 2>&1; then
  bash "$root/scripts/install-deps.sh"
fi
# Debian's emscripten ships its system libraries prebuilt, in a cache it
# keeps frozen. Elsewhere (or when EM_CACHE is set) the libraries are built
# on first use into EM_CACHE, outside the tree, for CI to keep.
if [ -z "${EM_CACHE:-}" ] && [ ! -f /usr/share/emscripten/cache/sysroot_install.stamp ]; then
  export EM_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/velt-emscripten
fi
if [ -n "${EM_CACHE:-}" ]; then
  mkdir -p "$EM_CACHE"
  export EM_FROZEN_CACHE=0
fi

# emscripten's JavaScript passes require Debian's node modules (acorn),
# which a node from elsewhere does not look for.
if [ -d /usr/share/nodejs ]; then
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
fi

# The core reports memory exhaustion by catching bad_alloc: exceptions are
# caught in every object, not only the glue's. WebAssembly's own exception
# handling, not emscripten's JavaScript emulation, which routes every call
# that may throw through JavaScript (a bundle took twelve times as long).
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DCMAKE_CXX_FLAGS=-fwasm-exceptions -DCMAKE_EXE_LINKER_FLAGS=-fwasm-exceptions -DVELT_WERROR=ON \
  -DVELT_WEB_DIST="$dist" >/dev/null
cmake --build "$build" -j "$jobs"
echo "build-web: $dist/index.html ($(wc -c <"$dist/index.html") octets)"
