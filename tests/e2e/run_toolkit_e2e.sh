#!/usr/bin/env bash
# The toolkit across two real processes: brixkit.exe runs each routine under
# Wine against aol-substitute.exe, and the cases check what brixkit printed,
# its exit status and what the client logged. The cases live in
# tests/e2e/toolkit/*.sh, one file per area of the toolkit, run in name order.
#
#   tests/e2e/run_toolkit_e2e.sh [WINDOWS_BUILD_DIR] [ARTIFACT_DIR] [CLIENT_BUILD_DIR]
#
# brixkit comes from WINDOWS_BUILD_DIR, the substitute client from
# CLIENT_BUILD_DIR (default: the same build); BRIX_WINEARCH=win32 runs them
# in a 32-bit Windows XP prefix (see wine_env.sh).
#
# Helpers the case files use:
#   client [OPTIONS...]         (re)starts the substitute client with a fresh log
#   kit ARGS...                 runs brixkit; sets $out (stdout), $err, $status, and
#                               $lines (stdout with empty lines shown as "(empty)"
#                               and CRs as "\r", which $out would drop or keep);
#                               the CR of each CR LF line end is taken off both
#   expect WHAT GOT WANT        one check: equal texts
#   expect_status WANT          one check of $status
#   xdo ARGS...                 runs xdotool on our display (after x_check)
#   logged KIND [PATTERN]       true when the client logged a KIND line matching PATTERN
#   expect_logged WHAT KIND [PATTERN]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
artifacts=${2:-$root/build/e2e-toolkit}
mkdir -p "$artifacts"
artifacts=$(cd "$artifacts" && pwd)

client_build=$(cd "${3:-$build}" && pwd)
client_exe="$client_build/substitute/aol-substitute.exe"
kit_exe="$build/cli/brixkit.exe"
for exe in "$client_exe" "$kit_exe"; do
  [ -f "$exe" ] || { echo "missing $exe: build the windows preset first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/wine_env.sh
source "$here/wine_env.sh"
wine_env_start "$artifacts"
echo "programs: $build; client: $client_build; Wine prefix: $WINEPREFIX (${BRIX_WINEARCH:-win64})"

passed=0
failed=0
client_pid=""
log=""
runs=0

stop_client() {
  proc_end "$client_pid"
  client_pid=""
}
trap 'stop_client; wine_env_stop' EXIT

winpath() { echo "Z:${1//\//\\}"; }

xdo() {
  x_check
  xdotool "$@"
}

client() {
  stop_client
  x_check
  # Message boxes live on their own: make sure none is left from before.
  runs=$((runs + 1))
  log="$artifacts/client-$runs.log"
  rm -f "$log"
  wine "$client_exe" --log "$(winpath "$log")" "$@" >"$log.out" 2>&1 &
  client_pid=$!
  proc_track "$client_pid"
  for _ in $(seq 150); do
    grep -q '^READY' "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAILED: the substitute client did not come up ($*)"
  cat "$log.out" || true
  failed=$((failed + 1))
  return 1
}

kit() {
  x_check
  status=0
  # Bounded: a call that hangs fails here (status 137) instead of stalling
  # the run. The longest wait of a routine is a mail's 60 s.
  timeout -s KILL 120 wine "$kit_exe" "$@" >"$artifacts/kit.out" 2>"$artifacts/kit.err" ||
    status=$?
  out=$(sed 's/\r$//' "$artifacts/kit.out")
  err=$(tr -d '\r' <"$artifacts/kit.err")
  lines=$(sed -e 's/\r$//' -e 's/\r/\\r/g' -e 's/^$/(empty)/' "$artifacts/kit.out")
}

check() {  # OK WHAT
  if [ "$1" = 1 ]; then
    echo "ok: $2"
    passed=$((passed + 1))
  else
    echo "FAILED: $2"
    failed=$((failed + 1))
  fi
}

expect() {  # WHAT GOT WANT
  if [ "$2" == "$3" ]; then check 1 "$1"; else
    check 0 "$1"
    printf '  got:  %q\n  want: %q\n' "$2" "$3"
    if [ -n "${err:-}" ]; then printf '  stderr: %s\n' "$err"; fi
  fi
}

expect_status() { expect "exit status $1" "$status" "$1"; }

logged() {  # KIND [PATTERN]: a log line of that kind whose fields match PATTERN (grep -E)
  tr -d '\r' <"$log" 2>/dev/null | grep -E "^$1	" | grep -qE -- "${2:-.}"
}

expect_logged() {  # WHAT KIND [PATTERN]
  if logged "$2" "${3:-.}"; then check 1 "$1"; else
    check 0 "$1"
    echo "  no $2 line matching ${3:-.} in $log:"
    sed 's/^/    /' "$log"
  fi
}

shopt -s nullglob
for cases in "$here"/toolkit/*.sh; do
  echo "== $(basename "$cases" .sh)"
  # shellcheck disable=SC1090
  source "$cases"
  stop_client
done

echo "toolkit end-to-end: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
