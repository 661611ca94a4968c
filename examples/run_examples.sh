#!/usr/bin/env bash
# Builds the examples against the toolkit as installed (`cmake --install`
# into build/package/PRESET), never against this tree, and runs them: the
# native test over Brix::sim with ctest, and the Windows program over
# Brix::toolkit and the C host of brixkit.dll under Wine against the
# substitute client, 64-bit beside the 32-bit client and 32-bit in a
# Windows XP prefix.
#
#   examples/run_examples.sh     (after the native, windows and windows-x86 builds)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

installed() {  # PRESET: installs that build's package, prints its prefix
  local prefix="$root/build/package/$1"
  rm -rf "$prefix"
  cmake --install "build/$1" --prefix "$prefix" >/dev/null
  echo "$prefix"
}

echo "== a native test over Brix::sim"
prefix=$(installed native)
rm -rf build/examples/sim-test
cmake -S examples/sim-test -B build/examples/sim-test -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build build/examples/sim-test -j"$(nproc)" >/dev/null
ctest --test-dir build/examples/sim-test --output-on-failure

failed=0
# shellcheck source=tests/e2e/wine_env.sh
source tests/e2e/wine_env.sh
for setup in win64 xp32; do
  case $setup in
    win64) preset=windows toolchain=cmake/mingw-w64-x86_64.cmake arch=win64 ;;
    xp32) preset=windows-x86 toolchain=cmake/mingw-w64-i686.cmake arch=win32 ;;
  esac
  echo "== a Windows program over Brix::toolkit ($preset, in a $arch prefix)"
  prefix=$(installed "$preset")
  out="build/examples/who-is-on-$setup"
  rm -rf "$out"
  cmake -S examples/windows-program -B "$out" --toolchain "$root/$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$out" >/dev/null
  program="$out/who-is-on.exe"
  echo "== a C host of brixkit.dll ($preset)"
  c_out="build/examples/c-host-$setup"
  rm -rf "$c_out"
  cmake -S examples/c-host -B "$c_out" --toolchain "$root/$toolchain" \
    -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
  cmake --build "$c_out" >/dev/null
  c_host="$c_out/c-host.exe"

  (
    export BRIX_WINEARCH=$arch
    wine_env_start "$root/build/examples/wine-$setup"
    trap 'proc_end_all; wine_env_stop' EXIT
    check() {  # WHAT GOT WANT
      if [ "$2" = "$3" ]; then echo "ok: $1"; else
        printf 'FAILED: %s\n  got:  %q\n  want: %q\n' "$1" "$2" "$3"
        return 1
      fi
    }
    status=0
    said=$(wine "$program" 2>&1 | tr -d '\r') || status=$?
    check "without a client it says so" "$said" "the client is not running"
    check "and exits 1" "$status" 1
    said=$(wine "$c_host" 2>&1 | tr -d '\r')
    check "the C host without a client: the answers say so" "$said" "$(printf '%s\n' \
      '{"routine":"GetScreenName","arguments":{},"result":null,"client":false}' \
      '87 bytes, cut to "{"routine":"Cha", whole: {"routine":"ChatSend","arguments":{"text":"Hello from C"},"result":null,"client":false}')"

    log="$root/build/examples/wine-$setup/client.log"
    rm -f "$log"
    x_check
    wine build/windows-x86/substitute/aol-substitute.exe --log "Z:${log//\//\\}" --room Lobby \
      >"$log.out" 2>&1 &
    proc_track $!
    for _ in $(seq 150); do grep -q '^READY' "$log" 2>/dev/null && break; sleep 0.1; done
    said=$(wine "$program" | tr -d '\r')
    check "against the substitute client it names who is on, and where" "$said" "BrixUser in Lobby"
    said=$(wine "$c_host" 2>&1 | tr -d '\r')
    check "the C host against the substitute client" "$said" "$(printf '%s\n' \
      '{"routine":"GetScreenName","arguments":{},"result":"BrixUser","client":true}' \
      '86 bytes, cut to "{"routine":"Cha", whole: {"routine":"ChatSend","arguments":{"text":"Hello from C"},"result":null,"client":true}')"
    # The call whose answer did not fit reached the room once.
    count=$(grep -cE $'^ROOM\t[^\t]*\tLobby\t48656C6C6F2066726F6D2043\t' "$log" || true)
    check "the C host's ChatSend reached the room once" "$count" 1
  ) || failed=$((failed + 1))
done
[ "$failed" -eq 0 ] || { echo "examples: $failed setup(s) failed"; exit 1; }
echo "examples: all passed"
