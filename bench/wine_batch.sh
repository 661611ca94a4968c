#!/usr/bin/env bash
# brixkit under Wine, against the substitute client in another process: 100
# GetScreenName calls as 100 brixkit processes, then the same 100 as one
# --batch. Goal: the batch at least 10 times faster. Reports figures;
# asserts nothing.
#
#   bench/wine_batch.sh [WINDOWS_BUILD_DIR] [CALLS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
calls=${2:-100}
out="$root/build/bench"
mkdir -p "$out"
kit="$build/cli/brixkit.exe"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
trap 'proc_end_all; wine_env_stop' EXIT

log="$out/batch-received.log"
rm -f "$log"
wine "$build/substitute/aol-substitute.exe" --log "Z:${log//\//\\}" --room Lobby >/dev/null 2>&1 &
proc_track $!
for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done

# Wine warm first: its server and libraries are up before either is timed.
wine "$kit" GetScreenName >/dev/null

now() { date +%s.%N; }
start=$(now)
for _ in $(seq "$calls"); do
  name=$(wine "$kit" GetScreenName)
  [ "$name" = "BrixUser" ] || { echo "a process printed \"$name\"" >&2; exit 1; }
done
processes=$(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }')

lines="$out/batch-lines.txt"
for _ in $(seq "$calls"); do echo GetScreenName; done >"$lines"
start=$(now)
wine "$kit" --batch <"$lines" >"$out/batch-answers.txt"
batch=$(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }')
answered=$(grep -c '"result":"BrixUser"' "$out/batch-answers.txt" || true)
[ "$answered" = "$calls" ] || { echo "the batch answered $answered of $calls" >&2; exit 1; }

awk -v n="$calls" -v p="$processes" -v b="$batch" 'BEGIN {
  printf "%d GetScreenName calls as %d processes: %.2f s (%.0f ms a call)\n", n, n, p, 1000 * p / n
  printf "the same %d in one --batch: %.3f s (%.1f ms a call)\n", n, b, 1000 * b / n
  printf "the batch is %.0f times faster (goal: at least 10)\n", p / b
}' | tee "$out/batch.txt"
