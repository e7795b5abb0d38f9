# Shared by the bounded libFuzzer scripts (sourced, not a check of its own): from the top of the clone, the
# objects, corpora and logs go to $out and each target runs $seconds. The scripts set flags, sources and
# newest_header before they call fuzz_objects.
cd "$(dirname "${BASH_SOURCE[0]}")/../../.."
out=build/fuzz
mkdir -p "$out/obj"
seconds=${ZQ_FUZZ_SECONDS:-20}
# shellcheck source=fuzzqueue.sh
source scripts/checks/lib/fuzzqueue.sh
# The objects go through the compiler cache too, so a fresh clone compiles only what changed.
compile=(clang++)
command -v ccache >/dev/null && compile=(ccache clang++)

# Each source once, at most ZQ_FUZZ_JOBS at a time; an object newer than its source and every header is kept.
fuzz_objects() {
  local src obj pids=()
  for src in "${sources[@]}"; do
    obj="$out/obj/$(basename "${src%.cpp}").o"
    if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then
      while [ "$(jobs -rp | wc -l)" -ge "${ZQ_FUZZ_JOBS:-$(nproc)}" ]; do wait -n; done
      "${compile[@]}" "${flags[@]}" -c "$src" -o "$obj" &
      pids+=($!)
    fi
  done
  local pid
  for pid in "${pids[@]}"; do wait "$pid"; done
}

# The objects of the given names.
o() { for n in "$@"; do echo "$out/obj/$n.o"; done; }

# Runs each target for $seconds on its corpus folder (or queues it, see fuzzqueue.sh); every target runs, and
# the status fails if any did.
fuzz_run() {
  local target corpus status=0
  for target in "$@"; do
    corpus="$out/corpus-${target#fuzz_}"
    mkdir -p "$corpus"
    fuzz_start "$target" "$out/$target.log" env "ASAN_OPTIONS=${ASAN_OPTIONS:-}" "$out/$target" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$out/$target-" "$corpus" || status=1
  done
  return $status
}
