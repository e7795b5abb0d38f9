#!/usr/bin/env bash
# Bounded libFuzzer runs over the SDK wrapper's readers of device data: the device information block, the
# channel status messages, the HTTP-protocol messages and the LAN search records; and the record search's result
# batches, month days and request texts.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/fuzz
mkdir -p "$out/obj"
seconds=${ZQ_FUZZ_SECONDS:-20}

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itests/support -Isdkwrapper/own -Iplatform/zurod $(pkg-config --cflags jsoncpp))
libs=($(pkg-config --libs jsoncpp) -lpthread)
sources=(sdkwrapper/own/wrapper_devinfo.cpp sdkwrapper/own/wrapper_chstatus.cpp sdkwrapper/own/wrapper_lansearch.cpp
         tests/sdkwrapper/fuzz/fuzz_wrapperparsers.cpp
         sdkwrapper/own/wrapper_record.cpp sdkwrapper/own/channel_record_store.cpp sdkwrapper/own/wrapper_time.cpp
         tests/sdkwrapper/fuzz/fuzz_wrapperrecords.cpp)

# Each source once, in parallel; an object newer than its source and every header is kept.
newest_header=$(ls -t sdkwrapper/own/*.h platform/zurod/zqnet.h tests/support/zqfuzzseeds.h | head -n 1)
pids=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(basename "${src%.cpp}").o"
  if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then
    while [ "$(jobs -rp | wc -l)" -ge "${ZQ_FUZZ_JOBS:-$(nproc)}" ]; do wait -n; done
    clang++ "${flags[@]}" -c "$src" -o "$obj" &
    pids+=($!)
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done
o() { for n in "$@"; do echo "$out/obj/$n.o"; done; }
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperparsers wrapper_devinfo wrapper_chstatus wrapper_lansearch) \
  "${libs[@]}" -o "$out/fuzz_wrapperparsers"
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperrecords wrapper_record channel_record_store wrapper_time \
  wrapper_devinfo) "${libs[@]}" -o "$out/fuzz_wrapperrecords"

status=0
for target in fuzz_wrapperparsers fuzz_wrapperrecords; do
  corpus="$out/corpus-${target#fuzz_}"
  mkdir -p "$corpus"
  if ! "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
       -artifact_prefix="$out/$target-" "$corpus" >"$out/$target.log" 2>&1; then
    echo "$target failed; see $out/$target.log"
    tail -n 40 "$out/$target.log"
    status=1
  fi
done
exit $status
