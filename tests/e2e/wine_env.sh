# Sourced by the scripts that run Windows programs: a display and a private
# Wine prefix of their own.
#
#   wine_env_start DIR   starts Xvfb when no display answers, makes the prefix
#   wine_env_stop        ends the Wine server and our Xvfb
#
# BRIX_WINEARCH chooses the prefix, as the users' machines are:
#   win64 (the default)  DIR/wineprefix: 64-bit Windows that also runs 32-bit
#                        programs, as Windows 7 to 11 do
#   win32                DIR/wineprefix-xp: 32-bit only, reporting Windows XP
# A prefix is made afresh when it was made for the other kind or by another
# Wine: a 64-bit prefix made before Wine's 32-bit half was installed cannot
# even load kernel32.dll afterwards.

wine_env_start() {
  local dir=$1
  local fonts=/usr/share/wine/fonts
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
  own_xvfb=""
  if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
    local n=90
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    own_xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.1
    done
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
    mkdir -p "$dir"
    WINEARCH=$arch wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    if [ "$arch" = win32 ]; then
      wine winecfg -v winxp >/dev/null 2>&1 || true
      wineserver -w
    fi
    echo "$made_by" >"$WINEPREFIX/.brix-made-by"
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

wine_env_stop() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${own_xvfb:-}" ]; then kill "$own_xvfb" 2>/dev/null || true; fi
}
