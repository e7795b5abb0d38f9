#!/usr/bin/env bash
# Bounded fuzz runs take a fixed time each, so the test command runs them side by side once everything is built.
# Sourced: fuzz_start NAME LOG COMMAND... runs the command now, or only writes it to $ZQ_FUZZ_QUEUE when that is set.
# Run: fuzzqueue.sh QUEUE runs every queued command, at most one per processor, and fails if any failed.

fuzz_start() {
  local name=$1 log=$2
  shift 2
  if [ -n "${ZQ_FUZZ_QUEUE:-}" ]; then
    printf '%q ' "$name" "$log" "$@" >> "$ZQ_FUZZ_QUEUE"
    echo >> "$ZQ_FUZZ_QUEUE"
    return 0
  fi
  if ! "$@" > "$log" 2>&1; then
    echo "$name failed; see $log"
    tail -n 40 "$log"
    return 1
  fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  queue=$1
  declare -A names=() logs=()
  failed=()
  # Waits for one run and records its outcome.
  reap() {
    local pid
    wait -n -p pid
    local rc=$?
    if [ "$rc" -ne 0 ]; then failed+=("${names[$pid]}|${logs[$pid]}"); fi
    unset "names[$pid]" "logs[$pid]"
  }
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    eval "entry=($line)"
    while [ "${#names[@]}" -ge "$(nproc)" ]; do reap; done
    "${entry[@]:2}" > "${entry[1]}" 2>&1 &
    names[$!]=${entry[0]}
    logs[$!]=${entry[1]}
  done < "$queue"
  while [ "${#names[@]}" -gt 0 ]; do reap; done
  for f in "${failed[@]}"; do
    echo "${f%%|*} failed; see ${f#*|}"
    tail -n 40 "${f#*|}"
  done
  [ "${#failed[@]}" -eq 0 ]
fi
