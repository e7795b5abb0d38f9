#!/usr/bin/env bash
# Bounded libFuzzer runs over the SDK wrapper's readers of device data: the device information block, the
# channel status messages, the HTTP-protocol messages and the LAN search records; the record search's result
# batches, month days and request texts; the face snapshot reports.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itests/support -Isdkwrapper -Isdkwrapper/own -Iplatform/zurod -Iplatform/crypto $(pkg-config --cflags jsoncpp))
libs=($(pkg-config --libs jsoncpp) -lpthread)
readers=(wrapper_bytes wrapper_json wrapper_log wrapper_devinfo wrapper_chstatus wrapper_lansearch)
records=(wrapper_record channel_record_store wrapper_time)
sources=($(for n in "${readers[@]}" "${records[@]}" wrapper_face_report; do echo "sdkwrapper/own/$n.cpp"; done)
         platform/crypto/zqcrypto.cpp
         tests/sdkwrapper/fuzz/fuzz_wrapperparsers.cpp tests/sdkwrapper/fuzz/fuzz_wrapperrecords.cpp
         tests/sdkwrapper/fuzz/fuzz_wrapperfacereport.cpp)

newest_header=$(ls -t sdkwrapper/own/*.h sdkwrapper/sdkwrapper.h platform/zurod/zqnet.h platform/crypto/*.h \
                  tests/support/zqfuzzseeds.h | head -n 1)
fuzz_objects
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperparsers "${readers[@]}") \
  "${libs[@]}" -o "$out/fuzz_wrapperparsers"
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperrecords "${records[@]}" wrapper_bytes wrapper_json wrapper_log) \
  "${libs[@]}" -o "$out/fuzz_wrapperrecords"
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_wrapperfacereport wrapper_face_report wrapper_bytes wrapper_json \
  wrapper_log zqcrypto) "${libs[@]}" -lcrypto -o "$out/fuzz_wrapperfacereport"

fuzz_run fuzz_wrapperparsers fuzz_wrapperrecords fuzz_wrapperfacereport
