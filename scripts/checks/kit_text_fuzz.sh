#!/usr/bin/env bash
# Bounded libFuzzer run over the kit's Persian calendar arithmetic, its date-text converters and the
# pinyin keys of the sort proxies (texts that come from devices).
set -euo pipefail
cd "$(dirname "$0")/../.."
out=build/checks/kit_text_fuzz
mkdir -p "$out/corpus"
# shellcheck source=lib/fuzzqueue.sh
source scripts/checks/lib/fuzzqueue.sh
cxx=clang++
command -v ccache >/dev/null && cxx="ccache clang++"
# shellcheck disable=SC2046
$cxx -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Icomm/ZQClientUI/calendar -Icomm/ZQClientUI/views $(pkg-config --cflags Qt5Core) \
  tests/kit/fuzz/fuzz_kittext.cpp comm/ZQClientUI/calendar/jalalidate.cpp comm/ZQClientUI/views/zqpinyin.cpp \
  $(pkg-config --libs Qt5Core) -o "$out/fuzz_kittext"
printf '\x10\x05\x00\x00\x01\x00\x00\x00\x05\x00\x00\x00yyyy-MM-dd hh:mm:ss\n2024-12-25 10:00:00' > "$out/corpus/seed1"
printf '\x7b\x05\x00\x00\x0b\x00\x00\x00\x1d\x00\x00\x00yyyy-M-d\n\xe5\xbc\xa0\xe4\xb8\x89' > "$out/corpus/seed2"
fuzz_start fuzz_kittext "$out/fuzz_kittext.log" env ASAN_OPTIONS=detect_leaks=0 "$out/fuzz_kittext" -max_total_time=45 \
  -rss_limit_mb=2048 -print_final_stats=0 "$out/corpus"
