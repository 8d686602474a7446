#!/usr/bin/env bash
# Starts or ends the Wine session that the Windows tests run in: a prefix of
# its own under DIR (created and set up on first use), a virtual X display of
# its own, and Wine's background services, detached from the caller's output
# so that CTest does not wait on them. ARCH is win32 or win64, as the tests
# were built. With SUNDREVEL_DISPLAY set (":0"), the session uses that
# display instead of a virtual one. The user interface language is Chinese
# (Wine takes it from LC_ALL), or SUNDREVEL_UI_LOCALE (en_US.UTF-8, say);
# the screen has 96 pixels per inch, or SUNDREVEL_DPI (144, say); it is
# 1024 x 768 at 96, and as large a screen at another density (1536 x 1152
# at 144), as a screen of that density would be.
#
#   wine-session.sh start DIR ARCH    (writes DIR/session.env for wine-run.sh)
#   wine-session.sh stop DIR
set -euo pipefail

usage="usage: wine-session.sh start DIR win32|win64, or wine-session.sh stop DIR"
action=${1:?$usage}
dir=$(realpath -m "${2:?$usage}")
prefix=$dir/prefix
arch=${3:-win32}
case "$arch" in
  win32) loader=/usr/lib/wine/wine ;;
  win64) loader=/usr/lib/wine/wine64 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
# The loader itself, not the wine script, which would pick the 32-bit one.
export WINEARCH=$arch WINEPREFIX=$prefix WINELOADER=$loader WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

quietly() { "$@" >/dev/null 2>&1 </dev/null; }

stop_session() {
  quietly wineserver -k || true
  if [ -f "$dir/xvfb.pid" ]; then
    kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    rm -f "$dir/xvfb.pid"
  fi
  rm -f "$dir/session.env"
}

# Starts Xvfb on the first free display number and prints that number.
start_display() {
  local dpi=${SUNDREVEL_DPI:-96}
  local size="$((1024 * dpi / 96))x$((768 * dpi / 96))"
  for n in $(seq 90 250); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 </dev/null &
    local pid=$!
    for _ in $(seq 50); do
      # Ours only when the lock names our server: another may have won it.
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" = "$pid" ]; then
        echo "$pid" >"$dir/xvfb.pid"
        echo "$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break  # lost the race for this number
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "wine-session: no free X display" >&2
  return 1
}

# The list of font files and families that a REG_MULTI_SZ FontLink entry
# holds, as the hex(7) bytes of a .reg file.
multi_string_hex() {
  printf '%s\0' "$@" | { cat; printf '\0'; } | iconv -f UTF-8 -t UTF-16LE |
    od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/,$//'
}

# Chinese text needs these: Debian's Wine does not find its own fonts, and
# the Chinese font names are mapped to WenQuanYi. A crash must not wait on a
# dialog. Without a window manager, Wine waits two seconds on every managed
# window that is hidden or destroyed, so no window is managed. Times show as
# a Chinese user's do: hours without a leading zero, no AM or PM. The system
# DPI is read from both LogPixels values. Wine sets the locale's own
# formats whenever the language changes, so the settings are imported again
# then, in that language.
write_settings() {
  local link dpi
  link=$(multi_string_hex wqy-microhei.ttc "WenQuanYi Micro Hei")
  dpi=$(printf '%08x' "${SUNDREVEL_DPI:-96}")
  {
    printf '\xff\xfe'
    iconv -f UTF-8 -t UTF-16LE <<REG
Windows Registry Editor Version 5.00
; for LC_ALL=$LC_ALL

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\\Control Panel\\International]
"sTimeFormat"="H:mm:ss"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"LogPixels"=dword:$dpi

[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]
"LogPixels"=dword:$dpi

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts]
"Path"="Z:\\\\usr\\\\share\\\\wine\\\\fonts"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"宋体"="WenQuanYi Micro Hei"
"新宋体"="WenQuanYi Micro Hei"
"微软雅黑"="WenQuanYi Micro Hei"
"黑体"="WenQuanYi Micro Hei"
"SimSun"="WenQuanYi Micro Hei"
"NSimSun"="WenQuanYi Micro Hei"
"SimHei"="WenQuanYi Micro Hei"
"Microsoft YaHei"="WenQuanYi Micro Hei"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=hex(7):$link
"Tahoma Bold"=hex(7):$link
"MS Shell Dlg"=hex(7):$link
"MS Shell Dlg 2"=hex(7):$link
REG
  } >"$dir/settings.reg"
  # Imported again whenever they change.
  if ! cmp -s "$dir/settings.reg" "$prefix/.sundrevel-settings"; then
    quietly "$loader" regedit /S 'Z:'"${dir//\//\\}"'\settings.reg'
    quietly wineserver -w
    cp "$dir/settings.reg" "$prefix/.sundrevel-settings"
  fi
}

create_prefix() {
  rm -rf "$prefix"
  quietly "$loader" wineboot -i
  quietly wineserver -w
  touch "$prefix/.sundrevel-ready"
}

start_session() {
  mkdir -p "$dir"
  stop_session
  if [ -n "${SUNDREVEL_DISPLAY:-}" ]; then
    export DISPLAY=$SUNDREVEL_DISPLAY
  else
    export DISPLAY=":$(start_display)"
  fi
  [ -f "$prefix/.sundrevel-ready" ] || create_prefix
  export LC_ALL=${SUNDREVEL_UI_LOCALE:-zh_CN.UTF-8}
  write_settings
  cat >"$dir/session.env" <<ENV
export WINEARCH=$arch WINEPREFIX='$prefix' WINELOADER=$loader WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY='$DISPLAY'
export WINEDEBUG="\${WINEDEBUG:--all}" LC_ALL='$LC_ALL'
ENV
  quietly wineserver -p
  quietly "$loader" wineboot -r
}

case "$action" in
  start) start_session ;;
  stop) stop_session ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
