#!/usr/bin/env bash
# Checks that Windows XP's loader would start each program: every function it
# imports is one the DLL exports on XP for the program's processor, and its
# subsystem version is one XP accepts (at most 5.1 for a 32-bit program, 5.2
# for a 64-bit one, XP x64 being NT 5.2). Prints one line per fault,
#
#   PROGRAM: DLL!function
#   PROGRAM: subsystem version 6.0 (Windows XP starts at most 5.1)
#
#   LIBRARY.dll: 400 bytes of static thread-local data (...)
#
# and exits 1 when there is any; 0 and one "ok" line per program otherwise.
#
# A DLL must keep no data in its static TLS directory: XP's loader sets that
# up only for the DLLs a program is started with, not for one loaded later
# with LoadLibrary, whose thread-local data then lands on other memory. The
# two pointers of TLS section mingw's runtime always adds (8 bytes on x86,
# 16 on x64) hold no data of ours; GCC here compiles thread_local to emulated
# TLS, which lives on the heap, so the section stays at that size.
#
#   tests/xp/check_xp_imports.sh PROGRAM.exe...
#
# What XP exports is listed in tests/xp/winxp-exports/DLL.PROCESSOR.txt (see
# the README there for where the lists come from). A DLL without a list is
# not part of Windows XP (a libstdc++ or winpthread DLL, say), so every
# import from it is a fault.
set -euo pipefail

lists=$(cd "$(dirname "$0")/winxp-exports" && pwd)
[ $# -gt 0 ] || { echo "usage: $0 PROGRAM.exe..." >&2; exit 2; }

objdump_for() {  # the binutils that read PE files of both processors
  local tool
  for tool in x86_64-w64-mingw32-objdump i686-w64-mingw32-objdump objdump; do
    if command -v "$tool" >/dev/null && "$tool" -f "$1" >/dev/null 2>&1; then
      echo "$tool"
      return 0
    fi
  done
  return 1
}

faults=0
for program in "$@"; do
  name=$(basename "$program")
  if [ ! -f "$program" ]; then
    echo "$name: missing ($program)"
    faults=$((faults + 1))
    continue
  fi
  objdump=$(objdump_for "$program") || {
    echo "$name: not a program objdump can read"
    faults=$((faults + 1))
    continue
  }
  case $("$objdump" -f "$program") in
    *"file format pei-i386"*) processor=x86 major=5 minor=1 runtime_tls=8 ;;
    *"file format pei-x86-64"*) processor=x64 major=5 minor=2 runtime_tls=16 ;;
    *)
      echo "$name: neither a 32-bit nor a 64-bit x86 Windows program"
      faults=$((faults + 1))
      continue
      ;;
  esac
  headers=$("$objdump" -p "$program")
  found=$(
    awk -v name="$name" -v lists="$lists" -v processor="$processor" \
        -v want_major="$major" -v want_minor="$minor" '
      function lower(s) { return tolower(s) }
      # Loads the export list of DLL (lower case) once; false when XP has no such DLL.
      function load(dll,    file, line) {
        if (dll in loaded) return loaded[dll]
        file = lists "/" dll "." processor ".txt"
        loaded[dll] = 0
        while ((getline line < file) > 0) { exports[dll, line] = 1; loaded[dll] = 1 }
        close(file)
        return loaded[dll]
      }
      /^MajorSubsystemVersion/ { got_major = $2 + 0 }
      /^MinorSubsystemVersion/ { got_minor = $2 + 0 }
      /^\tDLL Name: / { dll = $3; key = lower(dll); sub(/\.dll$/, "", key); in_dll = 1; next }
      in_dll && /^\tvma:/ { next }
      in_dll && /^[ \t]*$/ { in_dll = 0; next }
      in_dll {
        # "\tVMA\t  HINT  NAME", or an import by ordinal with no name.
        if (NF >= 3 && $2 ~ /^[0-9]+$/ && $3 != "<none>") function_name = $3
        else function_name = "#" $2
        if (!load(key) || !((key, function_name) in exports)) {
          print name ": " dll "!" function_name
          count++
        }
      }
      END {
        if (got_major > want_major || (got_major == want_major && got_minor > want_minor)) {
          printf "%s: subsystem version %d.%d (Windows XP starts at most %d.%d)\n",
                 name, got_major, got_minor, want_major, want_minor
          count++
        }
        exit count > 0
      }' <<<"$headers"
  ) && status=0 || status=$?
  if grep -q $'^\tDLL$' <<<"$headers"; then
    tls=$("$objdump" -h "$program" | awk '$2 == ".tls" { print $3 }')
    if [ -n "$tls" ] && [ "$((16#$tls))" -gt "$runtime_tls" ]; then
      tls=$((16#$tls))
      found+="${found:+$'\n'}$name: $tls bytes of static thread-local data (Windows XP sets up none for a DLL loaded with LoadLibrary)"
      status=1
    fi
  fi
  if [ "$status" -eq 0 ]; then
    imports=$(grep -c $'^\tDLL Name: ' <<<"$headers" || true)
    echo "ok: $name ($processor, imports from $imports DLL(s) all in Windows XP)"
  else
    echo "$found"
    faults=$((faults + 1))
  fi
done
[ "$faults" -eq 0 ]
