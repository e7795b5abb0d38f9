#!/usr/bin/env bash
# Bounded libFuzzer run over the local web proxy's readings of outside input: loopback HTTP requests, control
# frames, its start line, the cloud's answers and their gzip bodies.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

# shellcheck disable=SC2207
flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itools/webproxy -Icloud $(pkg-config --cflags Qt5Core))
sources=(tools/webproxy/zqwebproxyparse.cpp cloud/zqgunzip.cpp tests/cloud/fuzz/fuzz_webproxy.cpp)
newest_header=$(ls -t tools/webproxy/zqwebproxyparse.h cloud/zqwebproxyframe.h cloud/zqgunzip.h | head -n 1)
fuzz_objects
# shellcheck disable=SC2046
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_webproxy zqwebproxyparse zqgunzip) $(pkg-config --libs Qt5Core) -lz \
  -o "$out/fuzz_webproxy"
corpus="$out/corpus-webproxy"
mkdir -p "$corpus"
token=0123456789abcdef0123456789abcdef
printf '\x00POST /API/PreviewChannel/PTZ/Control HTTP/1.1\r\nHost: 127.0.0.1\r\nX-csrftoken: %s\r\nContent-Length: 40\r\n\r\n{"data":{"cmd":"Ptz_Cmd_Up","speed":50}}' \
  "$token" >"$corpus/seed-request"
printf '\x00POST /API/PreviewChannel/PTZ/Control HTTP/1.1\r\nX-csrftoken: %s\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n' \
  "$token" >"$corpus/seed-chunked"
printf '\x01ZQWP\x00\x00\x00\x63{"token":"%s","head":"VMS_UPDATE_DEV_INFO_PTZ","body":{"did":"dev1"}}' "$token" \
  >"$corpus/seed-frame"
printf '\x02{"token":"%s","cloud_url":"https://127.0.0.1:8443","app":"zq","account_token":"a","ca_file":""}' \
  "$token" >"$corpus/seed-start"
printf '\x03{"head":{"ret":"ok"},"body":{"url":"/API/PreviewChannel/PTZ/Control","gzip_body":"%s"}}' \
  'H4sIAAAAAAACA6tWKkotLs0pUbJSKi5NTk4tLlbSUUpJLElUsqpWSs5NAYoHlFTFO+emxIcWKNXWAgBqUz4PMAAAAA==' \
  >"$corpus/seed-gzip-answer"
printf '\x03{"head":{"ret":"e_dev_offline"},"body":{}}' >"$corpus/seed-refused"
printf '\x04\x10\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xab\x56\x2a\x4a\x2d\x2e\xcd\x29\x51\xb2\x52\x2a\x2e\x4d\x4e\x4e\x2d\x2e\x56\xd2\x51\x4a\x49\x2c\x49\x54\xb2\xaa\x56\x4a\xce\x4d\x01\x8a\x07\x94\x54\xc5\x3b\xe7\xa6\xc4\x87\x16\x28\xd5\xd6\x02\x00\x6a\x53\x3e\x0f\x30\x00\x00\x00' \
  >"$corpus/seed-gzip"
printf '\x05{"result":"success","data":{"cmd":"Ptz_Cmd_Up"}}' >"$corpus/seed-packed"
ASAN_OPTIONS=detect_leaks=0 fuzz_run fuzz_webproxy
