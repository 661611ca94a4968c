#!/usr/bin/env bash
# Benchmark: a caller's list box filled on screen against one filled hidden,
# under Wine against aol-substitute.exe in another process: CountMail +
# ListMailSubjects over 550 entries, and AddRoomToListBox over a room of 23
# members. Reports the figures and the ratio on screen / hidden; asserts
# nothing.
#
# In both Wine setups the client's users have (the windows and windows-x86
# presets built first), or in one of them:
#   xp32   the 32-bit toolkit and client in a 32-bit prefix reporting Windows XP
#   win64  the 64-bit toolkit against the 32-bit client in a 64-bit prefix
#
#   bench/wine_fill.sh [xp32|win64] [MAIL_RUNS] [ROOM_RUNS]   (default: both setups)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
setup=${1:-both}
shift || true
# shellcheck source=bench/wine_setups.sh
source "$here/wine_setups.sh"
bench_setup "$setup" "[xp32|win64] [MAIL_RUNS] [ROOM_RUNS]" "$@"
bench=${BRIX_FILL_BENCH:-$build/bench/fill_bench.exe}
bench_need "$bench" "$client_build/substitute/aol-substitute.exe"
out="$root/build/bench/$setup"
mkdir -p "$out"
echo "== $setup: $bench, $client_build's client, BRIX_WINEARCH=$BRIX_WINEARCH"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
trap 'proc_end_all; wine_env_stop' EXIT

scenario="$out/fill-scenario.txt"
{
  for k in $(seq 0 549); do echo "mail = Sender $k|Subject $k"; done
  echo "room = Lobby"
  for k in $(seq 1 23); do echo "member = Member$k"; done
} >"$scenario"

log="$out/fill-received.log"
rm -f "$log"
wine "$client_build/substitute/aol-substitute.exe" --log "Z:${log//\//\\}" \
  --scenario "Z:${scenario//\//\\}" >/dev/null 2>&1 &
proc_track $!
for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done
grep -q '^READY' "$log" 2>/dev/null || { echo "the substitute client did not come up" >&2; exit 1; }

wine "$bench" "${1:-5}" "${2:-50}" | tr -d '\r' | tee "$out/fill.txt"
