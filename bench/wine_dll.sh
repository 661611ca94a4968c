#!/usr/bin/env bash
# brixkit.dll under Wine, against the substitute client in another process:
# GetScreenName and AddRoomToListBox (a room of 23 members) as in-process
# calls through the DLL, loaded as a program in another language loads it,
# beside the routine called directly from C++ and beside one brixkit.exe
# process a call; then the parts of a DLL call one by one. Goals: an
# in-process GetScreenName at least 100 times faster than a process a call,
# and a call through the DLL costing the routine's own messages plus a few
# microseconds. Reports figures; asserts nothing about speed.
#
# In both Wine setups the client's users have (the windows and windows-x86
# presets built first), or in one of them:
#   xp32   the 32-bit DLL, brixkit and client in a 32-bit prefix reporting Windows XP
#   win64  the 64-bit DLL and brixkit against the 32-bit client in a 64-bit prefix
#
#   bench/wine_dll.sh [xp32|win64] [CALLS] [PROCESSES]   (default: both, 300, 20)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
setup=${1:-both}
calls=${2:-300}
processes=${3:-20}
# shellcheck source=bench/wine_setups.sh
source "$here/wine_setups.sh"
bench_setup "$setup" "[xp32|win64] [CALLS] [PROCESSES]" "$calls" "$processes"
bench_need "$build/bench/dll_bench.exe" "$build/library/brixkit.dll" "$build/cli/brixkit.exe" \
  "$client_build/substitute/aol-substitute.exe"
out="$root/build/bench/dll-$setup"
mkdir -p "$out"
echo "== $setup: $build's DLL and brixkit, $client_build's client, BRIX_WINEARCH=$BRIX_WINEARCH"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
trap 'proc_end_all; wine_env_stop' EXIT

windows_path() { echo "Z:${1//\//\\}"; }
log="$out/dll-received.log"
rm -f "$log"
members=()
for k in $(seq 1 23); do members+=(--member "Member$k"); done
wine "$client_build/substitute/aol-substitute.exe" --log "$(windows_path "$log")" --room Lobby \
  "${members[@]}" >/dev/null 2>&1 &
proc_track $!
for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done

wine "$build/bench/dll_bench.exe" "$(windows_path "$build/library/brixkit.dll")" \
  "$(windows_path "$build/cli/brixkit.exe")" "$calls" "$processes" | tr -d '\r' |
  tee "$out/dll.txt"
