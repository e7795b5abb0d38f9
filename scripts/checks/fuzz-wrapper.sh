#!/usr/bin/env bash
# Bounded libFuzzer runs over the SDK wrapper's readers of device data: the device information block, the channel
# status messages, the HTTP-protocol messages and the LAN search records; then the face snapshot reports.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
mkdir -p "$out/obj"
seconds=${ZQ_FUZZ_SECONDS:-20}

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Isdkwrapper/own -Iplatform/zurod -Iplatform/crypto $(pkg-config --cflags jsoncpp))
libs=($(pkg-config --libs jsoncpp) -lpthread)
sources=(sdkwrapper/own/wrapper_devinfo.cpp sdkwrapper/own/wrapper_chstatus.cpp sdkwrapper/own/wrapper_lansearch.cpp
         tests/sdkwrapper/fuzz/fuzz_wrapperparsers.cpp sdkwrapper/own/wrapper_face_report.cpp
         platform/crypto/zqcrypto.cpp tests/sdkwrapper/fuzz/fuzz_wrapperfacereport.cpp)

# Each source once, in parallel; an object newer than its source and every header is kept.
newest_header=$(ls -t sdkwrapper/own/*.h platform/zurod/zqnet.h | head -n 1)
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
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperparsers wrapper_devinfo wrapper_chstatus wrapper_lansearch) \
  "${libs[@]}" -o "$out/fuzz_wrapperparsers"
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperfacereport wrapper_face_report wrapper_devinfo zqcrypto) \
  "${libs[@]}" -lcrypto -o "$out/fuzz_wrapperfacereport"

# Each target in turn, for the same bounded time.
for target in fuzz_wrapperparsers fuzz_wrapperfacereport; do
  corpus="$out/corpus-${target#fuzz_}"
  mkdir -p "$corpus"
  if ! "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$out/$target-" "$corpus" >"$out/$target.log" 2>&1; then
    echo "$target failed; see $out/$target.log"
    tail -n 40 "$out/$target.log"
    exit 1
  fi
done
