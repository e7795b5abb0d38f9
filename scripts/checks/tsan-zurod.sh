#!/usr/bin/env bash
# ThreadSanitizer run of the network library, the virtual device and their tests, in a build of its own.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
flags="-fsanitize=thread -fno-omit-frame-pointer -O1 -g"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_TESTS=ON -DZQ_PCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
tests=(tst_zqnetproto tst_zqnetdevice tst_zqnetremote tst_zqnetrules tst_devsim)
cmake --build build/tsan --target "${tests[@]}" -j "$(nproc)"

# Qt is not built with the sanitizer: its own threads (the test watchdog) look racy to it.
cat > build/tsan/qt.supp <<'SUPP'
race:QWaitCondition
race:QThread
SUPP
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=4 suppressions=$PWD/build/tsan/qt.supp"
status=0
for t in "${tests[@]}"; do
  t0=$(date +%s)
  if build/tsan/bin/"$t" -silent > "build/tsan/$t.log" 2>&1; then
    echo "tsan $t: passed in $(( $(date +%s) - t0 )) s"
  else
    echo "tsan $t: FAILED"; tail -n 80 "build/tsan/$t.log"; status=1
  fi
done
exit $status
