#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (Debug, ASan + UBSan) and runs every test,
# then the extra checks (other sanitizers, bounded fuzz runs) in scripts/checks.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# Paths inside the clone are hashed relative to it, so a clone in another folder reuses the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
jobs=$(nproc)
t0=$(date +%s)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_SANITIZE=ON -DZQ_TESTS=ON >/dev/null
cmake --build build/test -j "$jobs"
t1=$(date +%s)
export QT_QPA_PLATFORM=offscreen
# Fast unwinding: full stacks on every allocation made SQLCipher's key derivation many times slower; the
# suppressions of what system libraries keep for the process's life hold with fast stacks too.
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
log=build/test/ctest-output.txt
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 900) 2>&1 | tee "$log" || true
grep -q '^100% tests passed' "$log" || status=1
t2=$(date +%s)

checks=""
# The checks build their fuzz targets one after the other; the timed runs then go side by side.
export ZQ_FUZZ_QUEUE="$PWD/build/fuzz-queue"
rm -f "$ZQ_FUZZ_QUEUE"
for check in scripts/checks/*.sh; do
  [ -e "$check" ] || continue
  c0=$(date +%s)
  if "$check"; then result=passed; else result=FAILED; status=1; fi
  checks="$checks$(basename "$check" .sh): $result in $(( $(date +%s) - c0 )) s; "
done
if [ -s "$ZQ_FUZZ_QUEUE" ]; then
  c0=$(date +%s)
  if scripts/checks/lib/fuzzqueue.sh "$ZQ_FUZZ_QUEUE"; then result=passed; else result=FAILED; status=1; fi
  checks="${checks}fuzz runs ($(grep -c . "$ZQ_FUZZ_QUEUE")): $result in $(( $(date +%s) - c0 )) s; "
fi
t3=$(date +%s)

echo "build: $((t1 - t0)) s, tests: $((t2 - t1)) s, checks: $((t3 - t2)) s"
[ -n "$checks" ] && echo "checks: $checks"
grep -E '^[0-9]+% tests passed' "$log" | tail -n 1
exit $status
