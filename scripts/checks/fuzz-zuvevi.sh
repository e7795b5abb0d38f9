#!/usr/bin/env bash
# Bounded libFuzzer runs over the player library's record file reader and its network frame input.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"
seconds=${ZQ_FUZZ_SECONDS:-25}

pkgs="Qt5Gui Qt5Multimedia libavcodec libavformat libavutil libswscale libswresample libcrypto"
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itests/support -Iplatform/zuvevi -Iplatform/media -Iplatform/mediafile -Iplatform/crypto $(pkg-config --cflags $pkgs))
libs=($(pkg-config --libs $pkgs) -lpthread)
sources=(platform/zuvevi/zqplayframe.cpp platform/mediafile/zqmrfile.cpp platform/mediafile/zqmediafile.cpp
         platform/crypto/zqcrypto.cpp platform/zuvevi/zqvideodecoder.cpp platform/zuvevi/zqpictureconverter.cpp platform/zuvevi/zqaudio.cpp
         tests/zuvevi/fuzz/fuzz_zqmrfile.cpp tests/zuvevi/fuzz/fuzz_netframe.cpp)

newest_header=$(ls -t platform/zuvevi/*.h platform/media/*.h platform/mediafile/*.h platform/crypto/*.h tests/support/zqfuzzseeds.h | head -n 1)
fuzz_objects
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_zqmrfile zqmrfile zqcrypto) "${libs[@]}" \
  -o "$out/fuzz_zqmrfile"
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_netframe zqplayframe zqmrfile zqmediafile zqcrypto zqvideodecoder zqpictureconverter zqaudio) \
  "${libs[@]}" -o "$out/fuzz_netframe"

# Seed of the frame input: a short H.264 stream, bare Annex-B, as a device might send it unframed.
mkdir -p "$out/corpus-netframe" "$out/corpus-zqmrfile"
if [ ! -e "$out/corpus-netframe/seed.h264" ] && command -v ffmpeg >/dev/null; then
  ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=5 -frames:v 1 -c:v libx264 -f h264 \
    "$out/corpus-netframe/seed.h264" || true
fi

fuzz_run fuzz_zqmrfile fuzz_netframe
