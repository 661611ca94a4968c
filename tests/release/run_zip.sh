#!/usr/bin/env bash
# The 32-bit zip as shipped: unpacked into a folder of its own, checked for
# what it must hold, and run from there in a Wine prefix made for it,
# reporting Windows XP, for one round of the demo.
#
#   tests/release/run_zip.sh [RELEASE_DIR]     (default build/release, made by scripts/release)
set -euo pipefail
cd "$(dirname "$0")/../.."
release=${1:-build/release}

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
zip="$release/brix-idler-$version-windows-x86.zip"
[ -f "$zip" ] || { echo "no $zip: run scripts/release first" >&2; exit 2; }
unpacked=build/release-check
rm -rf "$unpacked"
mkdir -p "$unpacked/programs"
unzip -q "$zip" -d "$unpacked/programs"
listed=$(cd "$unpacked/programs" && find . -type f | LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "./README.txt ./aol-substitute.exe ./brix/brixkit.h ./brixidler.exe ./brixkit.def ./brixkit.dll ./brixkit.exe ./libbrixkit.dll.a " ] ||
  { echo "the 32-bit zip holds $listed" >&2; exit 1; }
# The DLL as shipped (stripped) still exports every function under its plain
# name, and its header is the one in the tree.
exported=$(i686-w64-mingw32-objdump -p "$unpacked/programs/brixkit.dll" |
  awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 } on { print $NF }' |
  LC_ALL=C sort | tr '\n' ' ')
[ "$exported" = "BrixCallUtf8 BrixCallW BrixLastAnswerUtf8 BrixLastAnswerW BrixRoutinesUtf8 BrixRoutinesW BrixVersionUtf8 BrixVersionW " ] ||
  { echo "the 32-bit zip's brixkit.dll exports $exported" >&2; exit 1; }
cmp -s library/brix/brixkit.h "$unpacked/programs/brix/brixkit.h" ||
  { echo "the 32-bit zip's brix/brixkit.h is not library/brix/brixkit.h" >&2; exit 1; }
readme="$unpacked/programs/README.txt"
if [ "$(grep -c $'\r$' "$readme")" -ne "$(wc -l <"$readme")" ] || [ -n "$(tail -c 1 "$readme" | tr -d '\n')" ]; then
  echo "README.txt has lines without CRLF ends" >&2
  exit 1
fi
(cd "$release" && sha256sum -c --quiet SHA256SUMS)
echo "the 32-bit zip holds what it should"
tests/e2e/demo_round.sh release-x86 --build build/windows-x86 --idler "$unpacked/programs/brixidler.exe" \
  --client "$unpacked/programs/aol-substitute.exe" --wine win32 --dir "$unpacked"
