#!/usr/bin/env bash
# Benchmarks of the toolkit under Wine, against the substitute client in
# another process. Reports figures; asserts nothing.
#  - AddRoomToListBox over a room of 23 members (goal: under 30 ms a call);
#  - the processor time of a wait on the client that runs to its bound
#    (goal: under 1% of the wall time; waits block, they never spin).
#
#   bench/wine_toolkit.sh [WINDOWS_BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
out="$root/build/bench"
mkdir -p "$out"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
pids=()
trap 'for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done; wine_env_stop' EXIT

log="$out/toolkit-received.log"
rm -f "$log"
members=()
for k in $(seq 1 23); do members+=(--member "Member$k"); done
wine "$build/substitute/aol-substitute.exe" --log "Z:${log//\//\\}" --room Lobby "${members[@]}" \
  >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done

wine "$build/bench/toolkit_bench.exe" 200 | tr -d '\r' | tee "$out/toolkit.txt"

# A wait that runs to its bound: a room that never opens, 10 s.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || true; }
hz=$(getconf CLK_TCK)
# The process is measured from 2 s in, once Wine has started it, to its end.
wine "$build/cli/brixkit.exe" --wait 10 WaitForChatRoom "A room that never opens" &
kit=$!
sleep 2
first=$(ticks "$kit")
started=$(date +%s.%N)
last=$first
while kill -0 "$kit" 2>/dev/null; do
  now=$(ticks "$kit")
  [ -n "$now" ] && last=$now
  ended=$(date +%s.%N)
  sleep 0.1
done
wait "$kit" || true
awk -v t="$((last - first))" -v hz="$hz" -v s="$started" -v e="$ended" 'BEGIN {
  cpu = t / hz; wall = e - s
  printf "WaitForChatRoom waiting to its 10 s bound: %.3f s of processor time over the last %.1f s (%.2f%%)\n", cpu, wall, 100 * cpu / wall
}' | tee -a "$out/toolkit.txt"
