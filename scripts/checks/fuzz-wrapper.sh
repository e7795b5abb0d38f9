#!/usr/bin/env bash
# A bounded libFuzzer run over the SDK wrapper's readers of device data: the device information block, the
# channel status messages, the HTTP-protocol messages and the LAN search records.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
mkdir -p "$out/obj"
seconds=${ZQ_FUZZ_SECONDS:-20}

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Isdkwrapper -Isdkwrapper/own -Iplatform/zurod $(pkg-config --cflags jsoncpp))
libs=($(pkg-config --libs jsoncpp) -lpthread)
readers=(wrapper_bytes wrapper_json wrapper_log wrapper_devinfo wrapper_chstatus wrapper_lansearch)
sources=($(for n in "${readers[@]}"; do echo "sdkwrapper/own/$n.cpp"; done) tests/sdkwrapper/fuzz/fuzz_wrapperparsers.cpp)

# Each source once, in parallel; an object newer than its source and every header is kept.
newest_header=$(ls -t sdkwrapper/own/*.h sdkwrapper/sdkwrapper.h platform/zurod/zqnet.h | head -n 1)
pids=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then
    clang++ "${flags[@]}" -c "$src" -o "$obj" &
    pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
o() { for n in "$@"; do echo "$out/obj/$n.o"; done; }
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperparsers "${readers[@]}") \
  "${libs[@]}" -o "$out/fuzz_wrapperparsers"

corpus="$out/corpus-wrapperparsers"
mkdir -p "$corpus"
if ! "$out/fuzz_wrapperparsers" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
     -artifact_prefix="$out/" "$corpus" >"$out/fuzz_wrapperparsers.log" 2>&1; then
  echo "fuzz_wrapperparsers failed; see $out/fuzz_wrapperparsers.log"
  tail -n 40 "$out/fuzz_wrapperparsers.log"
  exit 1
fi
