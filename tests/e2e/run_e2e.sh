#!/usr/bin/env bash
# End-to-end tests: the Windows build of the idler drives aol-substitute.exe
# under Wine on Xvfb, each a real program in its own process, while
# e2e_driver.exe clicks the idler's buttons from a third process and checks
# what the client received.
#
#   tests/e2e/run_e2e.sh [WINDOWS_BUILD_DIR] [ARTIFACT_DIR] [CLIENT_BUILD_DIR] [SCENARIO...]
#
# The substitute client comes from CLIENT_BUILD_DIR (default: the same
# build), so a 64-bit idler can drive a 32-bit client, as on 64-bit Windows.
# BRIX_WINEARCH=win32 runs them in a 32-bit Windows XP prefix (see wine_env.sh).
# Leaves the client's logs and a screenshot of the idler in ARTIFACT_DIR.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
artifacts=${2:-$root/build/e2e}
mkdir -p "$artifacts"
artifacts=$(cd "$artifacts" && pwd)

idler="$build/app/brixidler.exe"
client_build=$(cd "${3:-$build}" && pwd)
client="$client_build/substitute/aol-substitute.exe"
driver="$build/tests/e2e/e2e_driver.exe"
for exe in "$idler" "$client" "$driver"; do
  [ -f "$exe" ] || { echo "missing $exe: build the windows preset first" >&2; exit 2; }
done

# shellcheck source=tests/e2e/wine_env.sh
source "$here/wine_env.sh"
wine_env_start "$artifacts"
echo "programs: $build; client: $client_build; Wine prefix: $WINEPREFIX (${BRIX_WINEARCH:-win64})"

failures=0
# Ends a program at once, if it is still the one we started, and reaps it.
end_program() { proc_end "$1"; }
cleanup() {
  proc_end_all
  wine_env_stop
}
trap cleanup EXIT

winpath() { echo "Z:${1//\//\\}"; }

start_client() {  # LOG [options...]
  local log=$1
  shift
  x_check
  rm -f "$log"
  wine "$client" --log "$(winpath "$log")" "$@" >"$log.out" 2>&1 &
  client_pid=$!
  proc_track "$client_pid"
  for _ in $(seq 100); do
    grep -q '^READY' "$log" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "the substitute client did not come up" >&2
  cat "$log.out" >&2 || true
  return 1
}

start_idler() {
  x_check
  wine "$idler" >"$artifacts/idler.out" 2>&1 &
  idler_pid=$!
  proc_track "$idler_pid"
}

phase() {  # PHASE LOG
  echo "== $1"
  x_check
  if ! wine "$driver" "$1" "$(winpath "$2")"; then
    failures=$((failures + 1))
  fi
}

# Waits up to $2 seconds for process $1 to end; true when it has.
ended_within() {
  local deadline=$((SECONDS + $2))
  while proc_alive "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

screenshot() {
  x_check
  xwd -root -display "$DISPLAY" -silent | convert xwd:- "$1" && echo "screenshot: $1"
}

# 1. The whole life of the idler against a willing client.
scenario_whole_life() {
  log="$artifacts/received.log"
  start_client "$log" --room "Lobby" --member "Zed" --member "Quorv"
  start_idler
  phase opened "$log"
  phase idle "$log"
  screenshot "$artifacts/idler.png"
  phase stop "$log"
  phase exit "$log"
  if ended_within "$idler_pid" 10; then echo "ok: the idler program ended"; else
    echo "FAILED: the idler program did not end"; failures=$((failures + 1)); fi
  end_program "$client_pid"
}

# 2. The client dies while the idler waits for its IM window.
scenario_client_killed() {
  log="$artifacts/received-killed.log"
  start_client "$log" --im-window-delay 60
  start_idler
  phase start-slow "$log"
  end_program "$client_pid"
  phase after-kill "$log"
  end_program "$idler_pid"
}

# 3. The idler's window is closed while a handler waits.
scenario_closed_while_waiting() {
  log="$artifacts/received-closed.log"
  start_client "$log" --im-window-delay 60
  start_idler
  phase close-while-waiting "$log"
  if ended_within "$idler_pid" 3; then echo "ok: the idler program ended after the close"; else
    echo "FAILED: the idler program did not end after the close"; failures=$((failures + 1)); fi
  end_program "$client_pid"
}

# 4. The client stops answering in the middle of Start.
scenario_hung_start() {
  log="$artifacts/received-hung.log"
  start_client "$log" --hang-after 15
  start_idler
  echo "== hung-start"
  x_check
  if ! wine "$driver" hung-start "$(winpath "$log")" 15; then failures=$((failures + 1)); fi
  if ended_within "$idler_pid" 15; then echo "ok: the idler program ended with the client hung"; else
    echo "FAILED: the idler program did not end with the client hung"; failures=$((failures + 1)); fi
  end_program "$idler_pid"
  end_program "$client_pid"
}

# 5. The client freezes 150 s while the idler idles, then wakes.
scenario_frozen_client() {
  log="$artifacts/received-frozen.log"
  start_client "$log" --room "Lobby" --hang-for 15=150
  start_idler
  echo "== frozen-client"
  x_check
  if ! wine "$driver" frozen-client "$(winpath "$log")" 15; then failures=$((failures + 1)); fi
  end_program "$idler_pid"
  end_program "$client_pid"
}

# 6. The client refuses the IM to $IM_OFF with its message box.
scenario_refused_im() {
  log="$artifacts/received-refused.log"
  start_client "$log" --refuse '$IM_OFF=Instant Messages cannot be turned off now.'
  start_idler
  phase refused-im "$log"
  end_program "$idler_pid"
  end_program "$client_pid"
}

# 7. CheckOnline from another process, for a name online and one not.
scenario_check_online() {
  log="$artifacts/received-online.log"
  start_client "$log" --online Zed
  phase check-online "$log"
  end_program "$client_pid"
}

# 8. The user is writing an IM to a friend when Start is clicked.
scenario_users_im_draft() {
  log="$artifacts/received-im-draft.log"
  start_client "$log" --room "Lobby" --im-draft "Friend|half-written"
  start_idler
  phase users-im-draft "$log"
  end_program "$idler_pid"
  end_program "$client_pid"
}

# 9. Start, then Exit: the program ends with IMs on.
scenario_start_exit() {
  log="$artifacts/received-start-exit.log"
  start_client "$log" --room "Lobby"
  start_idler
  phase start-exit "$log"
  if ended_within "$idler_pid" 10; then echo "ok: the idler program ended"; else
    echo "FAILED: the idler program did not end"; failures=$((failures + 1)); fi
  end_program "$client_pid"
}

# 10. Stop 0.3 s after Start.
scenario_stop_soon() {
  log="$artifacts/received-stop-soon.log"
  start_client "$log" --room "Lobby"
  start_idler
  phase stop-soon "$log"
  if ended_within "$idler_pid" 10; then echo "ok: the idler program ended"; else
    echo "FAILED: the idler program did not end"; failures=$((failures + 1)); fi
  end_program "$client_pid"
}

# 11, 12. The client is busy for 12 s as Stop's "Stopped", or Exit's "Now
# Unloaded", reaches the room: $IM_ON still goes out.
busy_client() {  # stop|exit LINE
  log="$artifacts/received-busy-$1.log"
  start_client "$log" --room "Lobby" --busy-on-line "12=$2"
  start_idler
  phase "busy-at-$1" "$log"
  if ended_within "$idler_pid" 10; then echo "ok: the idler program ended"; else
    echo "FAILED: the idler program did not end"; failures=$((failures + 1)); fi
  end_program "$client_pid"
}
scenario_busy_at_stop() { busy_client stop "Stopped"; }
scenario_busy_at_exit() { busy_client exit "Now Unloaded"; }

# Every scenario, or those named after the three folders: the runs split
# them so that the long ones go side by side.
all_scenarios=(whole-life client-killed closed-while-waiting hung-start frozen-client refused-im check-online users-im-draft start-exit stop-soon busy-at-stop busy-at-exit)
scenarios=("${@:4}")
[ ${#scenarios[@]} -gt 0 ] || scenarios=("${all_scenarios[@]}")
for scenario in "${scenarios[@]}"; do
  [[ " ${all_scenarios[*]} " == *" $scenario "* ]] || { echo "no scenario $scenario" >&2; exit 2; }
  "scenario_${scenario//-/_}"
done

if [ "$failures" -eq 0 ]; then
  echo "end-to-end: all phases passed"
else
  echo "end-to-end: $failures phase(s) failed"
fi
exit "$failures"
