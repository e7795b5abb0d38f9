#!/usr/bin/env bash
# Bounded libFuzzer run over the crypto helpers' decoders of outside text: Base64 (strict, lenient, the library's)
# and the openers of sealed and encrypted texts.
set -euo pipefail
source "$(dirname "$0")/lib/fuzzlib.sh"

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -Itests/support -Iplatform/crypto)
sources=(platform/crypto/zqcrypto.cpp platform/crypto/x25519.cpp tests/platform/fuzz/fuzz_crypto.cpp)
newest_header=$(ls -t platform/crypto/*.h tests/support/zqfuzzseeds.h | head -n 1)
fuzz_objects
clang++ -fsanitize=fuzzer,address,undefined $(o fuzz_crypto zqcrypto x25519) -lcrypto -o "$out/fuzz_crypto"

fuzz_run fuzz_crypto
