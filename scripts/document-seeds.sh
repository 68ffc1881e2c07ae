#!/usr/bin/env bash
# Seeds for the settings document fuzzer: what `z3mq read` makes of a simulated printer of every
# model the simulator can be (Z3M; Q470 with each network capability code).
# Usage: scripts/document-seeds.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
mkdir -p "$out"

read_model() {  # NAME SIM-OPTIONS...
  local name=$1
  shift
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  "$build/src/sim/z3mq-printer-sim" "$@" >"$fifo" &
  local sim=$!
  local node
  read -r node <"$fifo"
  rm -f "$fifo"
  local family=q470
  [[ " $* " == *" --family z3m "* ]] && family=z3m
  "$build/src/cli/z3mq" --device "$node" --family "$family" --settle 0 read -o "$out/$name.json"
  kill "$sim"
  wait "$sim" 2>/dev/null || true
}

read_model z3m --family z3m
for code in "" USE USEW USEB USS USSW USSB; do
  read_model "q470-${code:-none}" --family q470 --firmware "V1.00${code:+ $code}"
done
