#!/usr/bin/env bash
# Records the client's conversations with the simulated printer of every model and link kind into
# tests/recordings, where each becomes a test: info --json, read, and a write of what was read.
# Usage: scripts/record-conversations.sh [BUILD_DIR]   (default build/default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
client=$build/src/cli/z3mq
sim=$build/src/sim/z3mq-printer-sim
out=$root/tests/recordings
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export XDG_STATE_HOME=$state

record() {
  local family=$1 link=$2 model=$3 firmware=$4
  local name=$family-$link
  rm -f "$out/$name"-*.jsonl "$out/$name"-*.out "$out/$name.settings.json"
  exec {from_sim}< <(exec "$sim" --family "$family" --link "$link" --model "$model" \
    --firmware "$firmware" --serial "SIM-$name" 2>/dev/null)
  local sim_pid=$!
  local device
  read -r device <&"$from_sim"
  local printer=(--device "$device" --family "$family" --link "$link" --settle 0)
  cd "$out"
  "$client" "${printer[@]}" --record "$name-info.jsonl" --json info >"$name-info.out"
  "$client" "${printer[@]}" --record "$name-read.jsonl" read >"$name-read.out"
  cp "$name-read.out" "$name.settings.json"
  "$client" "${printer[@]}" --record "$name-write.jsonl" write --force --no-backup \
    "$name.settings.json" >"$name-write.out"
  sed -i "s|$device|{device}|g" "$name"-*.out
  kill "$sim_pid"
  wait "$sim_pid" || true
  exec {from_sim}<&-
}

record q470 cdc "Q470" "V1.00 USEW"
record q470 usb "Q470" "V1.00 USSB"
record z3m cdc "Z3M-P" "V2.01"
record z3m usb "Z3M-P" "V2.01"
