#!/usr/bin/env bash
# Bounded libFuzzer run over the device ability model's readers of the own SDK's binary status records.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

# shellcheck disable=SC2207
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -IEquipmentmanagement/devicedata $(pkg-config --cflags Qt5Core))
sources=(Equipmentmanagement/devicedata/zqdevparamwrap_records.cpp tests/devicedata/fuzz/fuzz_devrecords.cpp)
newest_header=Equipmentmanagement/devicedata/zqdevparamwrap_records.h
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_devrecords zqdevparamwrap_records) \
  $(pkg-config --libs Qt5Core) -o "$out/fuzz_devrecords"
corpus="$out/corpus-devrecords"
mkdir -p "$corpus"
printf '\x07\x01\x00\x00\x00\x02' >"$corpus/seed-report"
printf '\x09\x10\x00\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00' >"$corpus/seed-info"
printf '\x04\x00\x00Gate\x00' >"$corpus/seed-name"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_devrecords
