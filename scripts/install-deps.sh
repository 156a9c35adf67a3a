#!/usr/bin/env bash
# Installs what a Debian 12 machine needs for the whole build and test run:
# the native build (g++/clang, CMake, Ninja, GoogleTest, benchmark), the test
# oracles (OpenSSL, mbedTLS) and the JSON Schema checker of the tool's output,
# groff, man and zsh for the installed manual page and completions, the
# 32-bit Windows cross build (mingw-w64) and
# its test runner (wine with the 32-bit loader), the time zone database (the
# local-date tests sweep several zones), and the zh_CN.UTF-8 locale
# under which wine's ANSI code page is 936; for the Python module, pybind11,
# the venv module, Dask with pandas, and pyca/cryptography (test oracle and
# benchmark baseline), all for Debian's python3; for the certificate viewer
# page, emscripten, and headless Chromium with its driver and selenium for
# its tests.
#
# Idempotent and quick on a prepared machine: packages already installed are
# skipped, and apt-get update runs only when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential g++ clang libclang-rt-14-dev cmake ninja-build python3 git pkg-config
  python3-pip python3-setuptools python3-wheel python3-jsonschema python3-venv python3-dev
  valgrind pybind11-dev python3-pybind11 python3-dask python3-distributed python3-pandas
  python3-cryptography python3-mypy
  groff-base man-db zsh
  libgtest-dev googletest libbenchmark-dev
  libssl-dev openssl libmbedtls-dev
  locales tzdata
  publicsuffix unicode-data
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386
  emscripten chromium chromium-driver python3-selenium
)
LOCALE=zh_CN.UTF-8

log() { printf 'install-deps: %s\n' "$*"; }

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    log "must run as root (or with sudo available)" >&2
    exit 1
  fi
fi
as_root() { "${SUDO[@]}" "$@"; }

installed() {
  dpkg -s "$1" 2>/dev/null | grep -q '^Status: install ok installed'
}

need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture (for wine32)"
  as_root dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${PACKAGES[@]}"; do
  installed "$p" || missing+=("$p")
done

export DEBIAN_FRONTEND=noninteractive
APT_OPTS=(-y -q -o Dpkg::Use-Pty=0 -o APT::Install-Recommends=false)
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  as_root apt-get -q update >/dev/null
  # Recommends stay out (wine's would pull in a desktop); the 32-bit loader
  # is listed above. -qq keeps progress lines out; errors still reach stderr.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -qq "${APT_OPTS[@]}" install "${missing[@]}" >/dev/null
elif [ $need_update -eq 1 ]; then
  as_root apt-get -q update >/dev/null
fi

have_locale() {
  locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'
}
if ! have_locale; then
  log "generating the $LOCALE locale"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null 2>&1; then
    # Enable it in locale.gen so a later locale-gen keeps it.
    if ! grep -qE "^[[:space:]]*${LOCALE}[[:space:]]+UTF-8" /etc/locale.gen; then
      if grep -qE "^#[[:space:]]*${LOCALE}[[:space:]]+UTF-8" /etc/locale.gen; then
        as_root sed -i -E "s/^#[[:space:]]*(${LOCALE}[[:space:]]+UTF-8)/\1/" /etc/locale.gen
      else
        echo "$LOCALE UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
      fi
    fi
    as_root locale-gen >/dev/null
  else
    as_root localedef -i zh_CN -f UTF-8 "$LOCALE"
  fi
  have_locale || { log "could not generate $LOCALE" >&2; exit 1; }
fi

log "all dependencies present"
