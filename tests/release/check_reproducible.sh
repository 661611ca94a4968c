#!/usr/bin/env bash
# Holds the release zips to what makes them the same from the same sources,
# whoever builds them, wherever and whenever: every entry in the fixed order,
# with the last commit's time and the same attributes, no extra fields;
# every program's PE timestamp (and the DLL's export table's) the last
# commit's time; and no path of the machine that built them (the source
# folder, the home folder, a build folder), no user or machine name, in any
# file.
#
#   tests/release/check_reproducible.sh [RELEASE_DIR] [STAMP]
#   tests/release/check_reproducible.sh --self-test [RELEASE_DIR]
#
# STAMP is the time the zips must carry (default: the last commit's). The
# self-test spoils copies of the zips in each of those ways and checks that
# each is caught.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

self_test=""
if [ "${1:-}" = --self-test ]; then
  self_test=yes
  shift
fi
release=${1:-build/release}
stamp=${2:-${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}}
entries="brixidler.exe brixkit.exe aol-substitute.exe brixkit.dll brix/brixkit.h brixkit.def libbrixkit.dll.a README.txt"

u32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }  # FILE OFFSET
u16() { od -An -tu2 -j"$2" -N2 "$1" | tr -d ' '; }

# What would tell of the machine, the folder or the person that made a zip.
leaks=("$root" "build/windows" "build/release")
[ -z "${HOME:-}" ] || [ "$HOME" = / ] || leaks+=("$HOME")
user=$(id -un 2>/dev/null || true)
[ -z "$user" ] || [ "$user" = root ] || leaks+=("$user")  # "root" is also a word in the README
machine=$(hostname 2>/dev/null || cat /proc/sys/kernel/hostname)
[ ${#machine} -lt 4 ] || leaks+=("$machine")

problems=()
problem() { problems+=("$1"); }

check_zip() {  # ZIP
  local zip=$1 name dir listed want_time line
  name=$(basename "$zip")
  listed=$(zipinfo -1 "$zip" | tr '\n' ' ')
  [ "$listed" = "$entries " ] || problem "$name: its entries are, in order: $listed"
  # DOS times count in 2 s steps and have no time zone: the zips are made
  # in UTC.
  want_time=$(TZ=UTC date -d "@$stamp" +%Y%m%d.%H%M%S)
  while read -r line; do
    # -rw-r--r--  3.0 unx   123 tx   45 defN 20261213.221640 README.txt
    read -r mode _ system _ _ _ _ when file <<<"$line"
    [ "$mode" = -rw-r--r-- ] || problem "$name: $file has mode $mode"
    [ "$system" = unx ] || problem "$name: $file was made on $system"
    local got_s want_s
    got_s=$(TZ=UTC date -d "${when:0:8} ${when:9:2}:${when:11:2}:${when:13:2}" +%s 2>/dev/null || echo 0)
    want_s=$(TZ=UTC date -d "${want_time:0:8} ${want_time:9:2}:${want_time:11:2}:${want_time:13:2}" +%s)
    [ $((got_s - want_s)) -ge -2 ] && [ $((got_s - want_s)) -le 2 ] ||
      problem "$name: $file carries the time $when, not the last commit's ($want_time UTC)"
  done < <(zipinfo -l -T "$zip" | grep -E '^[-d][-rwxsStT]{9} ')
  local extra
  extra=$(zipinfo -v "$zip" | grep -E 'length of extra field:' | grep -cv ': *0 bytes' || true)
  [ "$extra" -eq 0 ] || problem "$name: $extra entries carry extra fields (times, owners)"

  dir=$(mktemp -d)
  unzip -q "$zip" -d "$dir"
  local file header
  for file in "$dir"/*.exe "$dir"/*.dll; do
    [ -f "$file" ] || continue
    header=$(u32 "$file" 60)
    local when
    when=$(u32 "$file" $((header + 8)))
    [ "$when" = "$stamp" ] || problem "$name: ${file##*/}'s PE timestamp is $when, not $stamp"
    if [[ $file == *.dll ]]; then
      # The export directory's own time: optional header, data directory 0.
      local optional=$((header + 24)) magic export_rva
      magic=$(u16 "$file" "$optional")
      if [ "$magic" = 267 ]; then export_rva=$(u32 "$file" $((optional + 96))); else
        export_rva=$(u32 "$file" $((optional + 112))); fi
      local stamped
      stamped=$(objdump -p "$file" 2>/dev/null | sed -n 's/^Time\/Date stamp[[:space:]]*//p' | head -n 1)
      [ -n "$export_rva" ] && [ "$export_rva" != 0 ] || problem "$name: ${file##*/} exports nothing"
      case $stamped in
        0 | "$(printf '%x' "$stamp")") ;;
        *) problem "$name: ${file##*/}'s export table carries the time 0x$stamped" ;;
      esac
    fi
  done
  local leak hits
  for leak in "${leaks[@]}"; do
    hits=$(cd "$dir" && grep -rlaF -- "$leak" . || true)
    [ -z "$hits" ] || problem "$name: \"$leak\" stands in $(echo "$hits" | tr '\n' ' ')"
    # Wide strings too, as Windows programs keep them.
    hits=$(cd "$dir" && LC_ALL=C grep -rlaP -- "$(printf '%s' "$leak" | od -An -v -tx1 |
      tr -d ' \n' | sed 's/\([0-9a-f][0-9a-f]\)/\\x\1\\x00/g')" . 2>/dev/null || true)
    [ -z "$hits" ] || problem "$name: \"$leak\" (UTF-16) stands in $(echo "$hits" | tr '\n' ' ')"
  done
  rm -rf "$dir"
}

check_all() {  # DIR
  local zip zips=0
  for zip in "$1"/brix-idler-*-windows-*.zip; do
    [ -f "$zip" ] || continue
    zips=$((zips + 1))
    check_zip "$zip"
  done
  [ "$zips" -eq 2 ] || problem "$1 holds $zips zips, not 2"
}

if [ -z "$self_test" ]; then
  check_all "$release"
  if [ ${#problems[@]} -gt 0 ]; then
    echo "the release zips would not be the same from the same sources:" >&2
    printf '  %s\n' "${problems[@]}" >&2
    exit 1
  fi
  echo "the release zips carry no time but the last commit's, and no path, user or machine name"
  exit 0
fi

# The self-test: each spoiled copy must be caught, the untouched one pass.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
spoil() {  # WHAT: a copy of the release, spoiled so, in $work/WHAT
  local what=$1 copy="$work/$1" zip
  mkdir -p "$copy"
  cp "$release"/brix-idler-*-windows-*.zip "$copy/"
  zip=$(ls "$copy"/*-windows-x86.zip)
  local dir="$work/unpacked-$what"
  mkdir -p "$dir"
  (cd "$dir" && unzip -q "$zip")
  case $what in
    time) touch -d "@$((stamp + 3600))" "$dir/README.txt" ;;
    path) printf 'built in %s\r\n' "$root/build/windows-x86" >>"$dir/README.txt"; touch -d "@$stamp" "$dir/README.txt" ;;
    wide-path) printf '%s' "$root" | iconv -t UTF-16LE >>"$dir/brixkit.def"; touch -d "@$stamp" "$dir/brixkit.def" ;;
    pe-time) printf '\x01\x02\x03\x04' |
      dd of="$dir/brixkit.exe" bs=1 seek=$(($(u32 "$dir/brixkit.exe" 60) + 8)) conv=notrunc status=none
      touch -d "@$stamp" "$dir/brixkit.exe" ;;
    order) ;;
  esac
  rm "$zip"
  if [ "$what" = order ]; then
    (cd "$dir" && TZ=UTC zip -q -X -D "$zip" README.txt brixidler.exe brixkit.exe aol-substitute.exe \
      brixkit.dll brix/brixkit.h brixkit.def libbrixkit.dll.a)
  else
    (cd "$dir" && TZ=UTC zip -q -X -D "$zip" $entries)
  fi
}
failed=0
problems=()
check_all "$release"
if [ ${#problems[@]} -gt 0 ]; then
  echo "self-test: the release itself does not pass:" >&2
  printf '  %s\n' "${problems[@]}" >&2
  exit 1
fi
for what in time path wide-path pe-time order; do
  spoil "$what"
  problems=()
  check_all "$work/$what"
  if [ ${#problems[@]} -eq 0 ]; then
    echo "self-test: a zip spoiled by \"$what\" was not caught" >&2
    failed=1
  else
    echo "self-test: \"$what\" caught: ${problems[0]}"
  fi
done
exit "$failed"
