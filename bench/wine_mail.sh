#!/usr/bin/env bash
# Benchmark: the mail toolkit across processes under Wine, against
# aol-substitute.exe: CountMail + ListMailSubjects over 550 entries, and
# DeleteDuplicateMail over 200 entries holding 20 copies (with and without
# progress captions). Then the messages the same routines send the client,
# counted over the simulated desktop. Reports figures; asserts nothing.
#
#   bench/wine_mail.sh [WINDOWS_BUILD_DIR] [NATIVE_BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "${1:-$root/build/windows}" && pwd)
native=${2:-$root/build/native}
out="$root/build/bench"
mkdir -p "$out"

# shellcheck source=tests/e2e/wine_env.sh
source "$root/tests/e2e/wine_env.sh"
wine_env_start "$out"
client=""
trap 'proc_end_all; wine_env_stop' EXIT

winpath() { echo "Z:${1//\//\\}"; }

start_client() {  # SCENARIO_FILE
  proc_end "$client"
  local log="$out/mail-received.log"
  rm -f "$log"
  wine "$build/substitute/aol-substitute.exe" --log "$(winpath "$log")" --scenario "$(winpath "$1")" \
    >/dev/null 2>&1 &
  client=$!
  proc_track "$client"
  for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "the substitute client did not come up" >&2
  exit 1
}

list="$out/mail-550.txt"
: >"$list"
for k in $(seq 0 549); do echo "mail = Sender $k|Subject $k" >>"$list"; done

# 180 different mails, then 20 copies of every ninth of them (as brix_mail_messages).
dupes="$out/mail-200.txt"
: >"$dupes"
for k in $(seq 0 179); do echo "mail = Sender $((k % 37))|Subject $k" >>"$dupes"; done
for k in $(seq 0 19); do echo "mail = Sender $(((k * 9) % 37))|Subject $((k * 9))" >>"$dupes"; done

{
  start_client "$list"
  wine "$build/bench/mail_bench.exe" roundtrip | tr -d '\r'
  wine "$build/bench/mail_bench.exe" list 20 | tr -d '\r'
  wine "$build/bench/mail_bench.exe" list 5 visible | tr -d '\r'
  for show in true false; do
    start_client "$dupes"
    wine "$build/bench/mail_bench.exe" dedupe "$show" | tr -d '\r'
  done
  if [ -x "$native/bench/brix_mail_messages" ]; then
    "$native/bench/brix_mail_messages"
  fi
} | tee "$out/mail.txt"
