#!/usr/bin/env bash
# Tests tests/xp/check_xp_imports.sh on small programs made here with the
# cross compilers, for both processors: one XP runs, one that imports
# GetTickCount64 (Vista's), one with a subsystem version XP refuses, one that
# needs libstdc++'s DLL. Prints one line per case and exits non-zero when
# the check said anything else than it should.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/xp.cpp" <<'EOF'
#include <windows.h>
#include <cstdio>
int main() { std::printf("%lu\n", GetTickCount()); return 0; }
EOF
cat >"$work/vista.cpp" <<'EOF'
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>
#include <cstdio>
int main() { std::printf("%llu\n", GetTickCount64()); return 0; }
EOF
# Thread-local data two ways: thread_local, which GCC here emulates on the
# heap, and data put in the static TLS directory, as a compiler with native
# TLS puts it, which a DLL loaded with LoadLibrary on XP does not get.
cat >"$work/emulated_tls.cpp" <<'EOF'
#include <string>
thread_local std::string last;
extern "C" __declspec(dllexport) int Keep(const char* text) { last = text; return (int)last.size(); }
EOF
cat >"$work/static_tls.cpp" <<'EOF'
__attribute__((section(".tls$ZZZ"))) int per_thread[100];
extern "C" __declspec(dllexport) int Get(int k) { return per_thread[k]; }
EOF
cat >"$work/dynamic.cpp" <<'EOF'
#include <iostream>
#include <string>
int main(int argc, char**) { std::cout << std::string(argc, 'x') << std::endl; return 0; }
EOF

failures=0
# case NAME WANT_STATUS WANT_OUTPUT PROGRAM
case_() {
  local name=$1 want_status=$2 want=$3 program=$4 got status=0
  got=$("$here/check_xp_imports.sh" "$program" 2>&1) || status=$?
  if [ "$status" -eq "$want_status" ] && [ "$got" = "$want" ]; then
    echo "ok: $name"
  else
    echo "FAILED: $name: status $status (wanted $want_status), said:"
    sed 's/^/  | /' <<<"$got"
    echo "  wanted:"
    sed 's/^/  | /' <<<"$want"
    failures=$((failures + 1))
  fi
}

for processor in x86 x64; do
  if [ $processor = x86 ]; then cc=i686-w64-mingw32-g++ floor=0x0501 minor=1; else
    cc=x86_64-w64-mingw32-g++ floor=0x0502 minor=2; fi
  dir="$work/$processor"
  mkdir -p "$dir"
  xp_flags=(-O1 -D_WIN32_WINNT=$floor -static
            "-Wl,--major-subsystem-version,5,--minor-subsystem-version,$minor")
  $cc "${xp_flags[@]}" "$work/xp.cpp" -o "$dir/xp.exe"
  $cc "${xp_flags[@]}" "$work/vista.cpp" -o "$dir/vista.exe"
  $cc -O1 -D_WIN32_WINNT=$floor -static -Wl,--major-subsystem-version,6,--minor-subsystem-version,0 \
    "$work/xp.cpp" -o "$dir/vista-subsystem.exe"
  $cc -O1 "$work/dynamic.cpp" -o "$dir/dynamic.exe"
  $cc "${xp_flags[@]}" -shared "$work/emulated_tls.cpp" -o "$dir/emulated.dll"
  $cc "${xp_flags[@]}" -shared "$work/static_tls.cpp" -o "$dir/static.dll"

  if [ $processor = x86 ]; then
    case_ "$processor: a program XP runs" 0 "ok: xp.exe (x86, imports from 2 DLL(s) all in Windows XP)" "$dir/xp.exe"
  else
    case_ "$processor: a program XP runs" 0 "ok: xp.exe (x64, imports from 2 DLL(s) all in Windows XP)" "$dir/xp.exe"
  fi
  case_ "$processor: GetTickCount64" 1 "vista.exe: KERNEL32.dll!GetTickCount64" "$dir/vista.exe"
  if [ $processor = x86 ]; then
    case_ "$processor: subsystem 6.0" 1 \
      "vista-subsystem.exe: subsystem version 6.0 (Windows XP starts at most 5.1)" "$dir/vista-subsystem.exe"
  else
    case_ "$processor: subsystem 6.0" 1 \
      "vista-subsystem.exe: subsystem version 6.0 (Windows XP starts at most 5.2)" "$dir/vista-subsystem.exe"
  fi
  case_ "$processor: a DLL with thread_local data" 0 \
    "ok: emulated.dll ($processor, imports from 2 DLL(s) all in Windows XP)" "$dir/emulated.dll"
  got=$("$here/check_xp_imports.sh" "$dir/static.dll" 2>&1) && status=0 || status=$?
  if [ "$status" -eq 1 ] &&
    grep -qx 'static\.dll: [0-9]* bytes of static thread-local data (Windows XP sets up none for a DLL loaded with LoadLibrary)' <<<"$got"; then
    echo "ok: $processor: a DLL with static TLS data"
  else
    echo "FAILED: $processor: a DLL with static TLS data: status $status, said:"
    sed 's/^/  | /' <<<"$got"
    failures=$((failures + 1))
  fi
  # A runtime DLL is not part of Windows: its imports are faults, named.
  got=$("$here/check_xp_imports.sh" "$dir/dynamic.exe" 2>&1) && status=0 || status=$?
  if [ "$status" -eq 1 ] && grep -qx 'dynamic\.exe: libstdc++-6\.dll!_ZSt4cout' <<<"$got"; then
    echo "ok: $processor: libstdc++'s DLL"
  else
    echo "FAILED: $processor: libstdc++'s DLL: status $status, said:"
    sed 's/^/  | /' <<<"$got"
    failures=$((failures + 1))
  fi
done

# Every program is checked, and one fault does not hide the next program's.
got=$("$here/check_xp_imports.sh" "$work/x86/vista.exe" "$work/x64/xp.exe" "$work/x64/vista.exe" 2>&1) &&
  status=0 || status=$?
want="vista.exe: KERNEL32.dll!GetTickCount64
ok: xp.exe (x64, imports from 2 DLL(s) all in Windows XP)
vista.exe: KERNEL32.dll!GetTickCount64"
case_label="three programs at once"
if [ "$status" -eq 1 ] && [ "$got" = "$want" ]; then echo "ok: $case_label"; else
  echo "FAILED: $case_label: status $status, said:"
  sed 's/^/  | /' <<<"$got"
  failures=$((failures + 1))
fi

if [ "$failures" -eq 0 ]; then echo "the import check: every case as it should be"; else
  echo "the import check: $failures case(s) wrong"; fi
[ "$failures" -eq 0 ]
