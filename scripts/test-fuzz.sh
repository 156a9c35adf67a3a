#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan), replays every
# seed and regression input once, then runs each target for a bounded time.
# A finding fails the run, and its input is copied into
# fuzz/regressions/<target>/ so that it is replayed from then on.
#
#   scripts/test-fuzz.sh [BUILD_DIR]
#
# VELT_FUZZ_SECONDS (default 60) times five is the time of the fuzzing runs,
# shared among them: one per target and the whole-certificate target's
# large-input run (inputs of up to 4 MiB). The identifier
# dictionary fuzz/dictionaries/identifiers.dict is written by
# scripts/make-fuzz-dictionaries.py.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
seconds=${VELT_FUZZ_SECONDS:-60}
jobs=${VELT_JOBS:-$(nproc)}

for tool in clang clang++; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "test-fuzz: $tool not found; install it with scripts/install-deps.sh" >&2
    exit 2
  fi
done

rm -rf "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELT_FUZZ=ON \
  -DVELT_BUILD_TESTS=OFF -DVELT_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The identifier dictionary is made from the library's tables; a table
# changed without it fails here.
if command -v python3 >/dev/null 2>&1; then
  python3 "$root/scripts/make-fuzz-dictionaries.py" --check || exit 1
fi
dictionary=$root/fuzz/dictionaries/identifiers.dict

failed=0
targets=$(sed -n 's/^set(VELT_FUZZ_TARGETS \(.*\))$/\1/p' "$root/fuzz/CMakeLists.txt")
runs=$(( $(echo $targets | wc -w) + 1 ))
seconds=$(( seconds * 5 / runs ))
[ "$seconds" -ge 1 ] || seconds=1

# fuzz TARGET MAX_LEN LABEL TIMEOUT RSS_MB: a bounded run from the target's
# seeds; a finding fails the stage and its input joins the target's
# regressions.
fuzz() {
  local target=$1 max_len=$2 label=$3 timeout=$4 rss=$5
  local work=$build/work/$label artifacts=$build/artifacts/$label/
  mkdir -p "$work" "$artifacts"
  echo "== $label: fuzzing for ${seconds}s (inputs up to $max_len octets)"
  # Every target takes the identifier dictionary; the certificate targets
  # also edit their inputs as element trees (fuzz/der_mutator.h).
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb="$rss" \
      -max_len="$max_len" -dict="$dictionary" -artifact_prefix="$artifacts" -print_final_stats=1 \
      "$work" "$root/fuzz/corpus/$target" >"$build/$label.fuzz.log" 2>&1; then
    echo "== $label: finding" >&2
    tail -n 60 "$build/$label.fuzz.log" >&2
    for f in "$artifacts"*; do
      [ -f "$f" ] && cp "$f" "$root/fuzz/regressions/$target/" &&
        echo "   saved $(basename "$f") to fuzz/regressions/$target/" >&2
    done
    failed=1
    return
  fi
  grep -E "stat::number_of_executed_units|cov:" "$build/$label.fuzz.log" | tail -n 2 | sed 's/^/   /'
}

for target in $targets; do
  seeds=$root/fuzz/corpus/$target
  regressions=$root/fuzz/regressions/$target
  work=$build/work/$target
  artifacts=$build/artifacts/$target/
  mkdir -p "$seeds" "$regressions" "$work" "$artifacts"
  echo "== $target: replaying $(ls "$seeds" | wc -l) seeds and $(ls "$regressions" | wc -l) regressions"
  if ! "$build/fuzz/$target" -runs=0 -artifact_prefix="$artifacts" "$seeds" "$regressions" \
      >"$build/$target.replay.log" 2>&1; then
    echo "== $target: replay FAILED" >&2
    tail -n 40 "$build/$target.replay.log" >&2
    failed=1
    continue
  fi
  # The certificate targets run every exported function on each input and
  # their mutator grows inputs towards the limit: certificates are a few
  # kilobytes, and at 64 KiB they run three times slower for no new paths
  # (the hostile tests cover the long components).
  case $target in
    fuzz_cert_api | fuzz_walk | fuzz_inspect | fuzz_lint | fuzz_crl) max_len=4096 ;;
    *) max_len=65536 ;;
  esac
  fuzz "$target" $max_len "$target" 10 2048
  # The whole-certificate road again on inputs of megabytes, which the
  # mutator's list and length growth makes: where time or memory out of
  # proportion to the input shows.
  if [ "$target" = fuzz_inspect ]; then
    fuzz "$target" $((4 << 20)) fuzz_inspect_large 60 3072
  fi
done

if [ $failed -ne 0 ]; then
  echo "test-fuzz: FAILED" >&2
  exit 1
fi
echo "test-fuzz: every target replayed its corpus and ran ${seconds}s a run without a finding"
