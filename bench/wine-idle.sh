#!/usr/bin/env bash
# Idle cost of z3mq.exe under Wine: the CPU time and context switches of the Wine process over
# 5 s while it holds the simulated Q470 printer open (z3mq.exe monitor) and the printer says
# nothing. Needs the default build (simulator) and the windows build (z3mq.exe).
# Usage: bench/wine-idle.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-5}
sim=$root/build/default/src/sim/z3mq-printer-sim
exe=$root/build/windows/src/cli/z3mq.exe
export Z3MQ_WINEPREFIX=$root/build/windows/wineprefix
port=com43
work=$(mktemp -d)
sim_pid=
wine_pid=
cleanup() {
  [ -n "$wine_pid" ] && kill -9 "$wine_pid" 2>/dev/null
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  rm -f "$Z3MQ_WINEPREFIX/dosdevices/$port"
  rm -rf "$work"
}
trap cleanup EXIT

# Waits up to $2 tenths of a second for the file $1 to contain the text $3.
wait_for() {
  for _ in $(seq "$2"); do
    grep -q "$3" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "wine-idle: gave up waiting for '$3' in $1" >&2
  exit 2
}

"$sim" --family q470 >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
wait_for "$work/sim.out" 100 /dev/
"$root/scripts/wine-run.sh" --version >/dev/null 2>&1 || true  # makes the prefix when missing
mkdir -p "$Z3MQ_WINEPREFIX/dosdevices"
ln -sfn "$(head -n 1 "$work/sim.out")" "$Z3MQ_WINEPREFIX/dosdevices/$port"

"$root/scripts/wine-run.sh" "$exe" --device COM43 --family q470 monitor 2>"$work/monitor.err" &
wine_pid=$!
wait_for "$work/monitor.err" 1200 watching
sleep 1  # let the start-up settle

ticks() { awk '{ print $14 + $15 }' "/proc/$wine_pid/stat"; }
switches() {
  cat /proc/"$wine_pid"/task/*/status |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { sum += $2 } END { print sum }'
}
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(switches)
sleep "$seconds"
t1=$(ticks)
s1=$(switches)
threads=$(ls /proc/"$wine_pid"/task | wc -l)

kill -INT "$wine_pid"  # Wine hands it to the program as Ctrl+C
for _ in $(seq 100); do kill -0 "$wine_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$wine_pid" 2>/dev/null; then ctrl_c="no (killed)"; else ctrl_c=yes; wine_pid=; fi

echo "Wine process of z3mq.exe monitor, connected, printer silent, over ${seconds} s:"
echo "  CPU time:          $(((t1 - t0) * 1000 / hz)) ms"
echo "  context switches:  $((s1 - s0)) (all $threads threads)"
echo "  ended by Ctrl+C:   $ctrl_c"
