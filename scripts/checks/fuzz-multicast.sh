#!/usr/bin/env bash
# Bounded libFuzzer run over the LAN multicast search's readers of received datagrams: the protobuf envelope,
# the answers' plaintexts and the checked record of a found device.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"
mkdir -p "$out/multicast"

# The generated messages, remade only when the schema changed.
if [ ! -e "$out/multicast/multicast.pb.cc" ] || [ zqAdapter/multicast/multicast.proto -nt "$out/multicast/multicast.pb.cc" ]; then
  protoc --proto_path=zqAdapter/multicast --cpp_out="$out/multicast" zqAdapter/multicast/multicast.proto
  cp "$out/multicast/multicast.pb.cc" "$out/multicast/multicast.pb.cpp"  # the shared build names objects by .cpp
fi

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itests/support -IzqAdapter -IzqAdapter/multicast -I"$out/multicast"
       $(pkg-config --cflags protobuf-lite Qt5Core))
libs=($(pkg-config --libs protobuf-lite Qt5Core) -lpthread)
sources=("$out/multicast/multicast.pb.cpp" zqAdapter/multicast/zqmulticastframe.cpp zqAdapter/zqmulticastdevice.cpp
         tests/zqAdapter/fuzz/fuzz_multicast.cpp)

newest_header=$(ls -t zqAdapter/multicast/*.h zqAdapter/zqmulticastdevice.h "$out/multicast/multicast.pb.h" \
                  tests/support/zqfuzzseeds.h | head -n 1)
fuzz_objects
clang++ -fsanitize=fuzzer,address,undefined $(o multicast.pb fuzz_multicast zqmulticastframe zqmulticastdevice) \
  "${libs[@]}" -o "$out/fuzz_multicast"

fuzz_run fuzz_multicast
