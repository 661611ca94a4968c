# Sourced by the scripts that run Windows programs: a display and a private
# Wine prefix of their own.
#
#   wine_env_start DIR [--reuse-display]
#                        starts an X server of our own (Xvfb, its output in
#                        DIR/xvfb.log), makes the prefix; with --reuse-display
#                        a display that already answers is used instead (the
#                        demo on a desktop), and Xvfb starts only when none does
#   x_check              fails the script with one line when our X server has
#                        gone or refuses connections; call it before each step
#   wine_env_stop        ends the Wine server and our X server
#
# A test owns its X server: nothing else connects to it, and it outlives
# every client. Xvfb runs with -noreset: by default an X server resets when
# its last client disconnects, and closes the connections that arrive while
# it does, so a client starting just as Wine's last program ends (its
# desktop process goes about a second after a killed program) was refused
# with "Can't open display". Xvfb picks a free display number itself
# (-displayfd), so a test starting while the last test's server still exits
# never shares its number.
#
# BRIX_WINEARCH chooses the prefix, as the users' machines are:
#   win64 (the default)  DIR/wineprefix: 64-bit Windows that also runs 32-bit
#                        programs, as Windows 7 to 11 do
#   win32                DIR/wineprefix-xp: 32-bit only, reporting Windows XP
# A prefix is made afresh when it was made for the other kind or by another
# Wine: a 64-bit prefix made before Wine's 32-bit half was installed cannot
# even load kernel32.dll afterwards.
#
# Making a prefix (wineboot) costs half a minute of processor time, and a
# full run of the tests needs a dozen. So one prefix of each kind is made
# once, under build/wine-templates (BRIX_WINE_TEMPLATES), and every test's
# prefix is a copy of it: Wine's program and library files are hard links
# (Wine only maps them), every other file (the registry, win.ini, ...) a
# copy of the test's own, so no test writes into another's prefix.

# shellcheck source=tests/e2e/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

wine_env_start() {
  local dir=$1
  local fonts=/usr/share/wine/fonts
  mkdir -p "$dir"
  if [ ! -f "$fonts/marlett.ttf" ]; then
    echo "wine_env: $fonts/marlett.ttf is missing: install fonts-wine (scripts/install-deps does)" >&2
    return 1
  fi
  local arch=${BRIX_WINEARCH:-win64}
  export WINEDEBUG=-all
  case $arch in
    win64) export WINEPREFIX="$dir/wineprefix" ;;
    win32) export WINEPREFIX="$dir/wineprefix-xp" ;;
    *)
      echo "wine_env: BRIX_WINEARCH is win32 or win64, not $arch" >&2
      return 1
      ;;
  esac
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
  # Our `wine` first (tests/e2e/bin/wine): it starts a 64-bit program with
  # Wine's 64-bit loader, so the process we start is the program.
  local bin
  bin="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/bin"
  case ":$PATH:" in *":$bin:"*) ;; *) export PATH="$bin:$PATH" ;; esac
  export BRIX_KILL_LOG=${BRIX_KILL_LOG:-$dir/kills.log}
  own_xvfb=""
  xvfb_log=""
  if [ "${2:-}" != --reuse-display ] || [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    x_start "$dir" || return 1
  fi
  local made_by wine32=no
  [ -d /usr/lib/i386-linux-gnu/wine/i386-windows ] || [ -d /usr/lib/wine/i386-windows ] && wine32=yes
  made_by="$arch $(wine --version 2>/dev/null) wine32=$wine32"
  if [ -f "$WINEPREFIX/system.reg" ] && [ "$(cat "$WINEPREFIX/.brix-made-by" 2>/dev/null)" != "$made_by" ]; then
    rm -rf "$WINEPREFIX"
  fi
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if [ "$arch" = win32 ] && [ "$wine32" = no ]; then
      echo "wine_env: a 32-bit prefix needs wine32:i386 (scripts/install-deps installs it)" >&2
      return 1
    fi
    wine_prefix_from_template "$arch" "$made_by" "$WINEPREFIX" || return 1
  fi
  # The prefix must be what was asked for: a 32-bit-only one reports
  # Windows XP and has no 64-bit half; a 64-bit one runs 32-bit programs.
  if [ "$arch" = win32 ]; then
    local reported
    reported=$(wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion' /v CurrentVersion \
      2>/dev/null | tr -d '\r' || true)
    if [ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || ! [[ $reported =~ REG_SZ[[:space:]]+5\.1 ]]; then
      echo "wine_env: $WINEPREFIX is not a 32-bit Windows XP prefix" >&2
      return 1
    fi
  elif [ "$wine32" = yes ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
    echo "wine_env: $WINEPREFIX runs no 32-bit programs" >&2
    return 1
  fi
  # Debian's Wine leaves the prefix's font folder empty, and its own fonts
  # come in a package of their own (fonts-wine, only recommended by wine, so
  # an install without recommends lacks it). Without Marlett in the prefix
  # the title bars show "0 1 r" for their buttons.
  local into="$WINEPREFIX/drive_c/windows/Fonts" font
  mkdir -p "$into"
  for font in "$fonts"/*.ttf; do
    [ -e "$into/${font##*/}" ] || cp "$font" "$into/"
  done
  # Without a window manager Wine would wait for one on every hide and show.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
}

wine_templates=${BRIX_WINE_TEMPLATES:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/wine-templates}

# Makes PREFIX a copy of the template prefix of ARCH, making the template
# first when there is none made by this Wine (MADE_BY). Tests starting side
# by side take turns on the template's lock, so it is made once.
wine_prefix_from_template() {  # ARCH MADE_BY PREFIX
  local arch=$1 made_by=$2 prefix=$3
  local template="$wine_templates/$arch"
  mkdir -p "$wine_templates" "$(dirname "$prefix")"
  (
    flock 9
    if [ "$(cat "$template/.brix-made-by" 2>/dev/null)" != "$made_by" ]; then
      rm -rf "$template"
      # The template's own Wine server ends before it is copied: a copy
      # taken while the registry is still being written would be torn.
      WINEPREFIX=$template WINEARCH=$arch wineboot -i >/dev/null 2>&1 || true
      WINEPREFIX=$template wineserver -w
      if [ "$arch" = win32 ]; then
        WINEPREFIX=$template wine winecfg -v winxp >/dev/null 2>&1 || true
        WINEPREFIX=$template wineserver -w
      fi
      [ -f "$template/system.reg" ] || { echo "wine_env: wineboot made no prefix in $template" >&2; exit 1; }
      echo "$made_by" >"$template/.brix-made-by"
    fi
    rm -rf "$prefix" "$prefix.partial"
    cp -a --link "$template" "$prefix.partial" &&
      find "$prefix.partial" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
        -o -iname '*.sys' -o -iname '*.ocx' -o -iname '*.acm' -o -iname '*.cpl' -o -iname '*.tlb' \
        -o -iname '*.nls' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.msstyles' \) \
        -exec sh -c 'for f; do cp -p "$f" "$f.own" && mv -f "$f.own" "$f"; done' sh {} + &&
      mv "$prefix.partial" "$prefix"
  ) 9>"$wine_templates/$arch.lock"
}

# Our X server, on a display number of its own choosing. DISPLAY is set
# once it accepts connections.
x_start() {  # DIR
  local dir=$1 numbered="$1/xvfb.display" n=""
  mkdir -p "$dir"
  xvfb_log="$dir/xvfb.log"
  rm -f "$numbered"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$numbered" >"$xvfb_log" 2>&1 &
  own_xvfb=$!
  # Kept apart from the programs a script tracks, so that ending those
  # (proc_end_all) leaves the display to wine_env_stop.
  xvfb_stamp=$(proc_stamp "$own_xvfb")
  for _ in $(seq 100); do
    n=$(cat "$numbered" 2>/dev/null || true)
    [ -z "$n" ] || break
    proc_same_stamp "$xvfb_stamp" || break
    sleep 0.1
  done
  if [ -z "$n" ]; then
    echo "wine_env: Xvfb did not start (its log: $xvfb_log)" >&2
    sed 's/^/  /' "$xvfb_log" >&2
    return 1
  fi
  export DISPLAY=":$n"
  proc_log "X server $DISPLAY is pid $own_xvfb"
}

x_check() {
  [ -n "${own_xvfb:-}" ] || return 0
  if ! proc_same_stamp "$xvfb_stamp"; then
    echo "X server $DISPLAY is gone (its log: $xvfb_log)"
  elif ! xdpyinfo >/dev/null 2>&1; then
    echo "X server $DISPLAY refuses connections (its log: $xvfb_log)"
  else
    return 0
  fi
  exit 1
}

wine_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${own_xvfb:-}" ]; then
    proc_end_stamp "$xvfb_stamp" TERM
    own_xvfb=""
  fi
}
