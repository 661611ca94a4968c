# shellcheck shell=bash disable=SC2034,SC2154  # sets build and client_build from root, for the script that sources it
# Sourced by the benchmarks that run in the client's two Wine setups
# (`root` set to the source tree first):
#   xp32   our 32-bit programs and the client in a 32-bit prefix reporting Windows XP
#   win64  our 64-bit programs against the 32-bit client in a 64-bit prefix
#
#   bench_setup SETUP USAGE [ARG...]   for "both", runs "$0" xp32 ARG... then
#                                      "$0" win64 ARG... and exits; for one setup,
#                                      sets `build` (our programs) and
#                                      `client_build` and exports BRIX_WINEARCH;
#                                      otherwise prints "usage: $0 USAGE", exits 2
#   bench_need FILE...                 exits 2, naming the first file missing

bench_setup() {
  local setup=$1 usage=$2
  shift 2
  case $setup in
    both)
      "$0" xp32 "$@"
      "$0" win64 "$@"
      exit 0
      ;;
    xp32) build="$root/build/windows-x86"; export BRIX_WINEARCH=win32 ;;
    win64) build="$root/build/windows"; export BRIX_WINEARCH=win64 ;;
    *)
      echo "usage: $0 $usage" >&2
      exit 2
      ;;
  esac
  # The client is a 32-bit program in both.
  client_build="$root/build/windows-x86"
}

bench_need() {
  local file
  for file in "$@"; do
    [ -f "$file" ] || { echo "missing $file: build the windows and windows-x86 presets first" >&2; exit 2; }
  done
}
