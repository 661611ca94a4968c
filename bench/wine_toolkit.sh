#!/usr/bin/env bash
# Benchmarks of the toolkit under Wine, against the substitute client in
# another process. Reports figures; asserts nothing.
#  - AddRoomToListBox over a room of 23 members (goal: under 30 ms a call);
#  - the processor time of a wait on the client that runs to its bound
#    (goal: under 1% of the wall time; waits block, they never spin).
#
# In both Wine setups the client's users have (the windows and windows-x86
# presets built first), or in one of them:
#   xp32   the 32-bit toolkit and client in a 32-bit prefix reporting Windows XP
#   win64  the 64-bit toolkit against the 32-bit client in a 64-bit prefix
#
#   bench/wine_toolkit.sh [xp32|win64]      (default: both, one after the other)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
setup=${1:-both}
# shellcheck source=bench/wine_setups.sh
source "$here/wine_setups.sh"
bench_setup "$setup" "[xp32|win64]"
bench_need "$build/bench/toolkit_bench.exe" "$build/cli/brixkit.exe" \
  "$client_build/substitute/aol-substitute.exe"
out="$root/build/bench/$setup"
mkdir -p "$out"
echo "== $setup: $build's toolkit, $client_build's client, BRIX_WINEARCH=$BRIX_WINEARCH"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
trap 'proc_end_all; wine_env_stop' EXIT

log="$out/toolkit-received.log"
rm -f "$log"
members=()
for k in $(seq 1 23); do members+=(--member "Member$k"); done
wine "$client_build/substitute/aol-substitute.exe" --log "Z:${log//\//\\}" --room Lobby "${members[@]}" \
  >/dev/null 2>&1 &
proc_track $!
for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done

wine "$build/bench/toolkit_bench.exe" 200 | tr -d '\r' | tee "$out/toolkit.txt"

# A wait that runs to its bound: a room that never opens, 10 s.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || true; }
hz=$(getconf CLK_TCK)
# The process is measured from 2 s in, once Wine has started it, to its end.
wine "$build/cli/brixkit.exe" --wait 10 WaitForChatRoom "A room that never opens" &
kit=$!
proc_track "$kit"
sleep 2
first=$(ticks "$kit")
started=$(date +%s.%N)
last=$first
while proc_alive "$kit"; do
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
