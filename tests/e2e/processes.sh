# Sourced by the scripts that start programs in the background: they end a
# program only while it is still the one they started.
#
# A process id is only a number, and this machine hands the same numbers out
# again within minutes (pid_max is 32768 and a run starts thousands of short
# processes). Once bash has reaped a program that ended by itself, a `kill`
# of its old id can end whatever process has that id now: a Wine server, an
# X server, the test runner. So each program is known by its id together
# with the start time the kernel gave it, and is signalled only while both
# still match.
#
#   proc_track PID            remember PID (call it right after `cmd &`: proc_track $!)
#   proc_alive PID            true while PID is the process we started and has not ended
#   proc_end PID [SIGNAL]     ends it (SIGNAL, default KILL; KILL after 5 s) if it is
#                             still ours, reaps it when it is our child, and forgets it
#   proc_end_all [SIGNAL]     the same for every program still remembered
#   proc_stamp PID            "PID STARTTIME", to keep (in a file, for a later script)
#   proc_end_stamp STAMP [SIGNAL]
#                             ends the process a stamp names (SIGNAL, default TERM),
#                             if it is still that one
#   proc_same_stamp STAMP     true while the process a stamp names runs
#
# Every signal sent is logged, with what it was sent to, in $BRIX_KILL_LOG
# when that is set.

declare -gA proc_started=()

# The kernel's start time of PID (clock ticks since boot), or nothing when
# there is no such process. Field 22 of /proc/PID/stat; the name before it
# may hold spaces and parentheses, so count from the last ")".
proc_start_time() {
  local stat fields
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  read -ra fields <<<"${stat##*) }"
  echo "${fields[19]:-}"
}

proc_track() {
  local when
  when=$(proc_start_time "$1")
  [ -z "$when" ] || proc_started[$1]=$when
}

proc_same() {  # PID STARTTIME: true while PID is still the process started then
  [ -n "$2" ] && [ "$(proc_start_time "$1")" = "$2" ]
}

proc_zombie() {  # PID: true when it has ended but is not yet reaped
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

proc_alive() {
  local pid=$1
  [ -n "$pid" ] && [ -n "${proc_started[$pid]:-}" ] || return 1
  proc_same "$pid" "${proc_started[$pid]}" && ! proc_zombie "$pid"
}

proc_log() {  # WHAT
  [ -n "${BRIX_KILL_LOG:-}" ] || return 0
  printf '%s %s\n' "$(date +%T.%N | cut -c1-12)" "$1" >>"$BRIX_KILL_LOG" 2>/dev/null || true
}

proc_signal() {  # PID STARTTIME SIGNAL: signals PID only while it is the one started then
  local pid=$1 when=$2 signal=$3 what
  if proc_same "$pid" "$when"; then
    what=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | cut -c1-160)
    kill "-$signal" "$pid" 2>/dev/null || true
    proc_log "kill -$signal $pid ($what)"
  else
    proc_log "not signalled: $pid had already ended"
    return 1
  fi
}

proc_end() {
  local pid=$1 when
  [ -n "$pid" ] || return 0
  when=${proc_started[$pid]:-}
  unset "proc_started[$pid]"
  [ -n "$when" ] || return 0
  proc_end_stamp "$pid $when" "${2:-KILL}"
}

proc_end_all() {
  local pid
  for pid in "${!proc_started[@]}"; do proc_end "$pid" "${1:-KILL}"; done
}

proc_stamp() { echo "$1 $(proc_start_time "$1")"; }

proc_same_stamp() {
  local pid when
  read -r pid when <<<"$1"
  [ -n "$pid" ] && proc_same "$pid" "$when" && ! proc_zombie "$pid"
}

proc_end_stamp() {  # "PID STARTTIME" [SIGNAL]
  local pid when signal=${2:-TERM}
  read -r pid when <<<"$1"
  [ -n "$pid" ] || return 0
  # Once it had ended and was reaped, the id may be another process's, even
  # another child's, which must be neither signalled nor waited for.
  proc_signal "$pid" "$when" "$signal" || return 0
  # A program asked to end (TERM) gets 5 s, then is killed.
  if [ "$signal" != KILL ]; then
    local tries=50
    while proc_same "$pid" "$when" && ! proc_zombie "$pid" && [ $tries -gt 0 ]; do
      sleep 0.1
      tries=$((tries - 1))
    done
    if proc_same "$pid" "$when" && ! proc_zombie "$pid"; then proc_signal "$pid" "$when" KILL || true; fi
  fi
  # Reaps it (for a child of another shell, this only says it is not ours).
  wait "$pid" 2>/dev/null || true
}
