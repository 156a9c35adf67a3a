#!/usr/bin/env bash
# Instructions per certificate of every path of velt_bench, counted by
# callgrind: each path runs once to warm up, then ITERATIONS times inside
# velt_bench_measured_pass, the only function whose instructions are
# collected. The counts do not depend on the machine's load, so two runs
# give the same figures (to a few instructions).
#
#   bench/run-callgrind.sh BUILD_DIR [ITERATIONS] [PATH...]
#
# BUILD_DIR is a build tree configured with -DVELT_BUILD_BENCH=ON; the
# callgrind output files stay in BUILD_DIR/callgrind.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [ITERATIONS] [PATH...]" >&2
  exit 2
fi
build=$1
iterations=${2:-2}
shift $(($# < 2 ? $# : 2))
bench=$build/bench/velt_bench
[ -x "$bench" ] || { echo "$0: $bench not built (configure with -DVELT_BUILD_BENCH=ON)" >&2; exit 1; }
command -v valgrind >/dev/null 2>&1 || { echo "$0: valgrind not found" >&2; exit 1; }

if [ $# -gt 0 ]; then
  paths=("$@")
else
  mapfile -t paths < <("$bench" --list | awk '{print $1}')
fi
out=$build/callgrind
mkdir -p "$out"

declare -A per_cert
printf '%-11s %14s %12s\n' path instr/cert allocs/cert
for p in "${paths[@]}"; do
  file=$out/callgrind.$p.out
  report=$(valgrind --tool=callgrind --callgrind-out-file="$file" --collect-atstart=no \
    --toggle-collect=velt_bench_measured_pass "$bench" --callgrind-one "$p" \
    --iterations "$iterations" 2>"$out/valgrind.$p.log")
  certs=$(awk '$1 == "certificates" {print $2}' <<<"$report")
  allocations=$(awk '$1 == "allocations" {print $2}' <<<"$report")
  total=$(awk '$1 == "summary:" || $1 == "totals:" {print $2; exit}' "$file")
  per_cert[$p]=$(awk -v t="$total" -v n="$certs" -v k="$iterations" 'BEGIN {printf "%.0f", t / n / k}')
  printf '%-11s %14s %12s\n' "$p" "${per_cert[$p]}" \
    "$(awk -v a="$allocations" -v n="$certs" -v k="$iterations" 'BEGIN {printf "%.1f", a / n / k}')"
done

echo
for base in mbedtls openssl; do
  [ -n "${per_cert[$base]:-}" ] || continue
  for p in "${paths[@]}"; do
    case $p in mbedtls | openssl | der-walk) continue ;; esac
    printf '%-11s / %-8s %8s\n' "$p" "$base" \
      "$(awk -v a="${per_cert[$p]}" -v b="${per_cert[$base]}" 'BEGIN {printf "%.3f", a / b}')"
  done
done
echo
echo "callgrind files: $out (callgrind_annotate $out/callgrind.info.out)"
