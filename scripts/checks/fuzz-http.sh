#!/usr/bin/env bash
# Bounded libFuzzer run over the HTTP engine's reading of device answers: gzip, charset, JSON.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

# shellcheck disable=SC2207
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Icomm $(pkg-config --cflags Qt5Core))
sources=(comm/zqgzip.cpp comm/zqhttpanswer.cpp tests/comm/fuzz/fuzz_httpanswer.cpp)
newest_header=$(ls -t comm/zqgzip.h comm/zqhttpanswer.h comm/zqhttptypes.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_httpanswer zqgzip zqhttpanswer) \
  $(pkg-config --libs Qt5Core) -lz -o "$out/fuzz_httpanswer"
corpus="$out/corpus-httpanswer"
mkdir -p "$corpus"
printf '\x00\xc8\x00{"result":"success","data":{"currentIndex":3}}' >"$corpus/seed-json"
printf '\x00\x90\x01{"result":"not_support"}' >"$corpus/seed-404"
printf '\x00\xc8\x00\xc7\xb0\xc3\xc5' >"$corpus/seed-gbk"
printf '\x01\xc8\x00\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xab\xae\x05\x00\x43\xbf\xa6\xa3\x02\x00\x00\x00' \
  >"$corpus/seed-gzip"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_httpanswer

# The device password answers: parsers, rules and the forms built from them.
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -IEquipmentmanagement -Iplatform/crypto $(pkg-config --cflags Qt5Core))
sources=(Equipmentmanagement/zqdevpassword.cpp Equipmentmanagement/pswrulecheck.cpp Equipmentmanagement/zqdevkeypair.cpp
         platform/crypto/x25519.cpp platform/crypto/pbkdf.cpp platform/crypto/zqcrypto.cpp
         tests/devicepages/fuzz/fuzz_devpassword.cpp)
newest_header=$(ls -t Equipmentmanagement/zqdevpassword.h Equipmentmanagement/pswrulecheck.h \
  Equipmentmanagement/zqdevkeypair.h platform/crypto/*.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_devpassword zqdevpassword pswrulecheck zqdevkeypair x25519 pbkdf \
  zqcrypto) $(pkg-config --libs Qt5Core) -lcrypto -o "$out/fuzz_devpassword"
corpus="$out/corpus-devpassword"
mkdir -p "$corpus"
printf '{"result":"success","data":{"Key_lists":[{"key":"cXVpY2s=","seq":3,"iter":10}]}}' >"$corpus/seed-salt"
printf '{"data":{"password":{"min_length":8,"max_length":16,"character_combinations":["ALPHA","digit"]}}}' \
  >"$corpus/seed-rules"
printf '{"data":{"questions":{"items":[{"items":[1,2,3]}]},"answer_flag":true}}' >"$corpus/seed-recover"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_devpassword
