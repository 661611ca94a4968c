#!/usr/bin/env bash
# Checks of the helpers every Wine script stands on (processes.sh and the X
# server part of wine_env.sh): a program is signalled only while it is the
# one we started, and a lost X server ends a script with one line naming it.
#
#   tests/e2e/test_processes.sh [ARTIFACT_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${1:-$(mktemp -d)}
mkdir -p "$artifacts"
passed=0
failed=0
check() {  # OK WHAT
  if [ "$1" = 1 ]; then echo "ok: $2"; passed=$((passed + 1)); else
    echo "FAILED: $2"; failed=$((failed + 1)); fi
}

# shellcheck source=tests/e2e/wine_env.sh
source "$here/wine_env.sh"
export BRIX_KILL_LOG="$artifacts/kills.log"
: >"$BRIX_KILL_LOG"

# A program we started and that still runs is ended, reaped and forgotten.
sleep 60 &
ours=$!
proc_track "$ours"
alive=0; proc_alive "$ours" && alive=1
check "$alive" "a program just started is alive"
proc_end "$ours"
gone=1; [ -e "/proc/$ours" ] && gone=0
check "$gone" "proc_end ends and reaps it"
forgotten=1; [ -n "${proc_started[$ours]:-}" ] && forgotten=0
check "$forgotten" "and forgets it"

# Its id now names another process (as when the system hands the number out
# again): that process is left alone. The id is the same; the start time is
# not, so a recorded start time that differs stands for the reuse.
sleep 60 &
other=$!
proc_track "$other"
proc_started[$other]=$((proc_started[$other] - 1))
proc_end "$other"
spared=0; kill -0 "$other" 2>/dev/null && spared=1
check "$spared" "a process that has since taken the id is not signalled"
grep -q "not signalled: $other" "$BRIX_KILL_LOG" && logged=1 || logged=0
check "$logged" "and the kill log says so"
kill "$other"
wait "$other" 2>/dev/null || true

# A program that ended by itself is not alive, and ending it again sends nothing.
sleep 0.1 &
short=$!
proc_track "$short"
sleep 0.5
ended=1; proc_alive "$short" && ended=0
check "$ended" "a program that ended by itself is not alive"
before=$(grep -c '^.* kill ' "$BRIX_KILL_LOG" || true)
proc_end "$short"
after=$(grep -c '^.* kill ' "$BRIX_KILL_LOG" || true)
check "$([ "$before" = "$after" ] && echo 1 || echo 0)" "ending it sends no signal"

# A stamp kept in a file ends its process later, and only that process.
sleep 60 &
stamped=$!
stamp=$(proc_stamp "$stamped")
read -r stale_pid stale_when <<<"$stamp"
proc_end_stamp "$stale_pid $((stale_when + 1))"
spared=0; kill -0 "$stamped" 2>/dev/null && spared=1
check "$spared" "a stamp whose start time differs signals nothing"
proc_end_stamp "$stamp"
wait "$stamped" 2>/dev/null || true
gone=1; [ -e "/proc/$stamped" ] && gone=0
check "$gone" "its own stamp ends it"

# Our X server: its own display, alive for x_check, and a clear line once gone.
x_start "$artifacts/x"
x_ok=0; (x_check) >/dev/null && x_ok=1
check "$x_ok" "x_check passes while our X server ($DISPLAY) runs"
# An X server resets when its last client leaves, and refuses whoever
# connects meanwhile; ours must not (a Wine program's desktop leaves about a
# second after the program is killed, just as the next step connects).
refused=0
for _ in $(seq 150); do
  xdpyinfo >/dev/null 2>&1 &
  leaving=$!
  sleep "0.0$((RANDOM % 10))"
  xdpyinfo >/dev/null 2>&1 || refused=$((refused + 1))
  wait "$leaving" || refused=$((refused + 1))
done
check "$([ "$refused" = 0 ] && echo 1 || echo 0)" \
  "no client is refused as the last one leaves (300 connections, $refused refused)"
kill -9 "$own_xvfb"
wait "$own_xvfb" 2>/dev/null || true
status=0
said=$(x_check) || status=$?
check "$([ "$status" = 1 ] && echo 1 || echo 0)" "x_check fails once the X server is gone"
want="X server $DISPLAY is gone (its log: $artifacts/x/xvfb.log)"
if [ "$said" = "$want" ]; then check 1 "in one line naming it"; else
  check 0 "in one line naming it"
  printf '  got:  %s\n  want: %s\n' "$said" "$want"
fi
own_xvfb=""

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
