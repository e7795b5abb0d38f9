#!/usr/bin/env bash
# ThreadSanitizer run of the network library, the virtual device, the SDK wrapper and their tests, in a build of its own;
# then a bounded libFuzzer run over what the library reads from devices.
set -euo pipefail
cd "$(dirname "$0")/../.."
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
flags="-fsanitize=thread -fno-omit-frame-pointer -O1 -g"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZQ_TESTS=ON -DZQ_PCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
tests=(tst_zqnetproto tst_zqnetdevice tst_zqnetremote tst_zqnetrules tst_zqnetplay tst_devsim tst_sdkwrapperdevice tst_sdkwrapperpreview
       tst_sdkwrapperplayback tst_sdkwrappersearch tst_sdkwrapperdownload tst_sdkwrappertalk tst_sdkwrappertunnel
       tst_sdkwrapperupgrade tst_sdkwrapperlocal tst_sdkwrapperface)
cmake --build build/tsan --target "${tests[@]}" -j "$(nproc)"

# Qt is not built with the sanitizer: its own threads (the test watchdog, D-Bus) look racy to it.
cat > build/tsan/qt.supp <<'SUPP'
race:libQt5Core.so
race:libQt5Test.so
race:libQt5DBus.so
race:libQt5Network.so
# Nor is FFmpeg: its decoding threads hand frames over by means of their own.
race:libavcodec.so
race:libavutil.so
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

# Fuzzing: device bytes into the frame reader and the parsers of the library.
fuzz=build/tsan/fuzz_zqnet
z=platform/zurod
cxx=clang++
command -v ccache >/dev/null && cxx="ccache clang++"
if $cxx -std=c++17 -O1 -g -fsanitize=fuzzer,address,undefined -I$z -I$z/proto -Iplatform/media -I/usr/include/jsoncpp \
     tests/zurod/fuzz_zqnet.cpp $z/zqnetdevinfo.cpp $z/zqnetsearch.cpp $z/zqnetutil.cpp $z/zqnethttp.cpp \
     $z/zqnetsocket.cpp $z/zqnetdialer.cpp $z/zqnetregistry.cpp $z/zqnetlookup.cpp $z/zqnetwake.cpp -ljsoncpp -lssl -lcrypto -lz -lpthread -o "$fuzz"; then
  mkdir -p build/tsan/fuzz-corpus
  printf 'ZQNP\x10\x00\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0b\x00\x00\x00{"info":{}}' \
    > build/tsan/fuzz-corpus/frame
  printf 'Digest realm="r", nonce="n", qop="auth", algorithm=SHA-256' > build/tsan/fuzz-corpus/digest
  # shellcheck source=lib/fuzzqueue.sh
  source scripts/checks/lib/fuzzqueue.sh
  fuzz_start fuzz_zqnet build/tsan/fuzz.log "$fuzz" -max_total_time=45 -rss_limit_mb=2048 build/tsan/fuzz-corpus || status=1
else
  echo "fuzz_zqnet: does not build"; status=1
fi
exit $status
