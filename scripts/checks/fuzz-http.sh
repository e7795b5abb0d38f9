#!/usr/bin/env bash
# Bounded libFuzzer run over the HTTP engine's reading of device answers: gzip, charset, JSON.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

# shellcheck disable=SC2207
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Icomm -Ipreview $(pkg-config --cflags Qt5Core))
sources=(comm/zqgzip.cpp comm/zqhttpanswer.cpp preview/previewliverequests.cpp tests/comm/fuzz/fuzz_httpanswer.cpp)
newest_header=$(ls -t comm/zqgzip.h comm/zqhttpanswer.h comm/zqhttptypes.h preview/previewliverequests.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_httpanswer zqgzip zqhttpanswer previewliverequests) \
  $(pkg-config --libs Qt5Core) -lz -o "$out/fuzz_httpanswer"
corpus="$out/corpus-httpanswer"
mkdir -p "$corpus"
printf '\x00\xc8\x00{"result":"success","data":{"currentIndex":3}}' >"$corpus/seed-json"
printf '\x00\x90\x01{"result":"not_support"}' >"$corpus/seed-404"
printf '\x00\xc8\x00{"result":"success","data":{"split_mode":6,"preview_mode":0,"chn_list":[3,32]}}' >"$corpus/seed-zero"
printf '\x00\xc8\x00{"result":"success","data":{"date":"05/03/2024","time":"07:08:09","date_format":"DD/MM/YYYY","Tag_name":{"max_len":39}}}' \
  >"$corpus/seed-tag"
printf '\x00\xc8\x00\xc7\xb0\xc3\xc5' >"$corpus/seed-gbk"
printf '\x01\xc8\x00\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xab\xae\x05\x00\x43\xbf\xa6\xa3\x02\x00\x00\x00' \
  >"$corpus/seed-gzip"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_httpanswer

# The device password answers: parsers, rules and the forms built from them.
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -IEquipmentmanagement -IEquipmentmanagement/devicedata -Iplatform/crypto $(pkg-config --cflags Qt5Core))
sources=(Equipmentmanagement/zqdevpassword.cpp Equipmentmanagement/devicedata/zqtransferkey.cpp
         Equipmentmanagement/pswrulecheck.cpp Equipmentmanagement/zqdevkeypair.cpp
         platform/crypto/x25519.cpp platform/crypto/pbkdf.cpp platform/crypto/zqcrypto.cpp
         tests/devicepages/fuzz/fuzz_devpassword.cpp)
newest_header=$(ls -t Equipmentmanagement/zqdevpassword.h Equipmentmanagement/devicedata/zqtransferkey.h \
  Equipmentmanagement/pswrulecheck.h Equipmentmanagement/zqdevkeypair.h platform/crypto/*.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_devpassword zqdevpassword zqtransferkey pswrulecheck zqdevkeypair x25519 \
  pbkdf zqcrypto) $(pkg-config --libs Qt5Core) -lcrypto -o "$out/fuzz_devpassword"
corpus="$out/corpus-devpassword"
mkdir -p "$corpus"
printf '{"result":"success","data":{"Key_lists":[{"key":"cXVpY2s=","seq":3,"iter":10}]}}' >"$corpus/seed-salt"
printf '{"data":{"password":{"min_length":8,"max_length":16,"character_combinations":["ALPHA","digit"]}}}' \
  >"$corpus/seed-rules"
printf '{"data":{"questions":{"items":[{"items":[1,2,3]}]},"answer_flag":true}}' >"$corpus/seed-recover"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_devpassword

# The PTZ answers and preset lists of the control bar.
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Ipreview/ptz -Ipreview/controls -IEquipmentmanagement/devicedata $(pkg-config --cflags Qt5Core))
sources=(preview/ptz/ptzreqanswers.cpp preview/ptz/ptzrequests.cpp tests/preview/fuzz/fuzz_ptzanswers.cpp)
newest_header=$(ls -t preview/ptz/ptzreqanswers.h preview/ptz/ptzrequests.h preview/ptz/ptzreqtypes.h preview/controls/ptzpresetinfo.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_ptzanswers ptzreqanswers ptzrequests) \
  $(pkg-config --libs Qt5Core) -o "$out/fuzz_ptzanswers"
corpus="$out/corpus-ptzanswers"
mkdir -p "$corpus"
printf '\x00\x62\x00{"result":"success","vmssendobj":{"data":{"cmd":"Ptz_Cmd_AddPreset","preset_point_index":7,"preset_point_time":15}}}' \
  >"$corpus/seed-preset"
printf '\x00\x61\x00{"result":"success","data":{"channel":"CH1","x1":{"min":0,"max":3600},"y1":{"min":-900,"max":900}}}' \
  >"$corpus/seed-range"
printf '\x01\x00\x00{"data":{"presets":[{"name":"Gate","token":"1"}],"max presets":64}}' >"$corpus/seed-onvif"
printf '\x02\x02\x00\x00\x00\x00\x00\x02\x00\x00\x00Gate' >"$corpus/seed-hik"
printf '\x03\x10\x00{"min":1,"max":60,"default_value":15}' >"$corpus/seed-span"
printf '\x04\x00\x00{"msgType":"setAfocusInfo","data":{"result":"success"}}' >"$corpus/seed-af"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_ptzanswers
