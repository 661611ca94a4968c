#!/usr/bin/env bash
# brixkit.dll in a program of its own, under Wine, against aol-substitute.exe
# in another process: every routine's answer through the DLL is the answer
# brixkit --batch gives for the same line; then the host's own checks (the
# buffer contract, bad inputs, threads, a call inside a call, 100,000 calls,
# 1,000 loads), with the client asked afterwards what it received.
#
#   tests/library/run_library_host.sh [WINDOWS_BUILD_DIR] [ARTIFACT_DIR] [CLIENT_BUILD_DIR]
#
# The host and the DLL come from WINDOWS_BUILD_DIR (both of one bitness),
# brixkit.exe too; the substitute client from CLIENT_BUILD_DIR (default: the
# same build). BRIX_WINEARCH=win32 runs them in a 32-bit Windows XP prefix.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
artifacts=${2:-$root/build/e2e-library}
mkdir -p "$artifacts"
artifacts=$(cd "$artifacts" && pwd)
client_build=$(cd "${3:-$build}" && pwd)

client_exe="$client_build/substitute/aol-substitute.exe"
kit_exe="$build/cli/brixkit.exe"
host_exe="$build/tests/library/brixkit_host.exe"
dll="$build/library/brixkit.dll"
for file in "$client_exe" "$kit_exe" "$host_exe" "$dll"; do
  [ -f "$file" ] || { echo "missing $file: build the windows presets first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$artifacts"
echo "host and DLL: $build; client: $client_build; Wine prefix: $WINEPREFIX (${BRIX_WINEARCH:-win64})"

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

check() {  # OK WHAT
  if [ "$1" = 1 ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $2"
    failed=$((failed + 1))
  fi
}

# Every row's client: a room with members, an IM, a message open, both
# mailboxes, a profile; texts outside ASCII through the file (UTF-8).
scenario="$artifacts/scenario.txt"
cat >"$scenario" <<'SCENARIO'
room = Lobby
member = Zed
member = Quorv
im-from = Zed=are you there?
message = Hello=Hi there, long time
mail = Zed|Hello
mail = Quorv|€uro ·•
tab-mail = 1:Zed|one
tab-mail = 1:quorv|two
tab-mail = 1:ZED|one
tab-mail = 2:Mo|page two
tab-mail = 3:Sam|page three
unreachable = Nobody
online = Quorv
profile = Zed=Hobbies: chess
SCENARIO

client() {  # a fresh client of the scenario; its log in $log
  stop_client
  x_check
  runs=$((runs + 1))
  log="$artifacts/client-$runs.log"
  rm -f "$log"
  wine "$client_exe" --log "$(winpath "$log")" --scenario "$(winpath "$scenario")" \
    >"$log.out" 2>&1 &
  client_pid=$!
  proc_track "$client_pid"
  for _ in $(seq 150); do
    grep -q '^READY' "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAILED: the substitute client did not come up"
  cat "$log.out" || true
  exit 1
}

# Each bounded: a call that hangs fails the row instead of the run.
host() { timeout -s KILL 600 wine "$host_exe" "$(winpath "$dll")" "$@"; }
kit_batch() {  # IN OUT: brixkit's answers, without their "line" member
  timeout -s KILL 300 wine "$kit_exe" --batch <"$1" | tr -d '\r' |
    sed -E 's/^\{"line":[0-9]+,/{/' >"$2" || true
}
dll_calls() {  # IN OUT
  host call "$(winpath "$1")" "$(winpath "$2")" || echo "(the host failed: $?)" >>"$2"
}

# The chat room's handle on the running client, for the lines that name it.
room_line() {  # LINE
  local room
  room=$(timeout -s KILL 60 wine "$kit_exe" FindChatRoom | tr -d '\r')
  echo "${1//%ROOM%/$room}"
}

compare() {  # ROUTINES DLL_ANSWERS KIT_ANSWERS
  local k=0 routine dll_answer kit_answer
  local -a routines dll_answers kit_answers
  mapfile -t routines <"$1"
  mapfile -t dll_answers <"$2"
  mapfile -t kit_answers <"$3"
  for routine in "${routines[@]}"; do
    dll_answer=${dll_answers[$k]-(none)}
    kit_answer=${kit_answers[$k]-(none)}
    k=$((k + 1))
    if [ "$dll_answer" == "$kit_answer" ] && [ "$dll_answer" != "(none)" ]; then
      check 1 "$routine"
    else
      check 0 "$routine: the DLL's answer is brixkit's"
      printf '  DLL:     %s\n  brixkit: %s\n' "$dll_answer" "$kit_answer"
    fi
  done
}

echo "== every routine through BrixCallW, as brixkit --batch answers it"
rows="$artifacts/rows.txt"
if ! host lines >"$rows" 2>"$artifacts/rows.err"; then
  check 0 "every routine of the list has a call line in the host"
  cat "$artifacts/rows.err"
fi
tr -d '\r' <"$rows" >"$rows.tmp" && mv "$rows.tmp" "$rows"
echo "$(wc -l <"$rows") routines"

# The rows that change nothing: one client, every line through the DLL,
# then the same lines through brixkit, so both see the same windows.
client
: >"$artifacts/reads.routines"
: >"$artifacts/reads.in"
while IFS=$'\t' read -r routine kind line; do
  [ "$kind" = reads ] || continue
  echo "$routine" >>"$artifacts/reads.routines"
  room_line "$line" >>"$artifacts/reads.in"
done <"$rows"
dll_calls "$artifacts/reads.in" "$artifacts/reads.dll"
kit_batch "$artifacts/reads.in" "$artifacts/reads.kit"
compare "$artifacts/reads.routines" "$artifacts/reads.dll" "$artifacts/reads.kit"

# The rows that change the client: see the host's kRows for how each kind
# is compared.
while IFS=$'\t' read -r routine kind line; do
  [ "$kind" = reads ] && continue
  echo "$routine" >"$artifacts/one.routines"
  client
  room_line "$line" >"$artifacts/one.in"
  dll_calls "$artifacts/one.in" "$artifacts/one.dll"
  # A settling row's second run names the same window, gone or not.
  if [ "$kind" = changes ]; then
    client
    room_line "$line" >"$artifacts/one.in"
  fi
  kit_batch "$artifacts/one.in" "$artifacts/one.kit"
  compare "$artifacts/one.routines" "$artifacts/one.dll" "$artifacts/one.kit"
done <"$rows"
echo "routines: $passed passed, $failed failed"

echo "== the host's checks"
client
status=0
host checks >"$artifacts/checks.out" 2>&1 || status=$?
tr -d '\r' <"$artifacts/checks.out" | grep -v '^ok: ' || true
check "$([ "$status" = 0 ] && echo 1 || echo 0)" "the host's checks (exit status $status)"
# A ChatSend whose answer did not fit, fetched again: the room got it once.
for text in "sent once, UTF-8" "sent once, UTF-16"; do
  hex=$(printf '%s' "$text" | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
  count=$(grep -cE "^ROOM	[^	]*	Lobby	$hex	" "$log" || true)
  check "$([ "$count" = 1 ] && echo 1 || echo 0)" "the room got \"$text\" once (got it $count times)"
done

echo "library host: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
