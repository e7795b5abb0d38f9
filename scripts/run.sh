#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts the client, with a virtual recorder of
# 8 channels beside it (see README.md, "Virtual device") that stops when the client exits.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh --run
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target plarix zqdevsim
build/release/bin/zqdevsim --recorder 8 --media-port 34567 --http-port 34568 --https-port 34570 \
  --control-port 34571 --user admin --password "${ZQDEVSIM_PASSWORD:-admin123}" \
  > build/release/zqdevsim.log 2>&1 &
devsim=$!
trap 'kill "$devsim" 2>/dev/null || true; wait "$devsim" 2>/dev/null || true' EXIT
build/release/bin/plarix "$@"
