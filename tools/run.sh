#!/usr/bin/env bash
# Sets up this Debian machine, builds Sundrevel and starts it under Wine, in
# a Wine prefix of its own (build/run/wine). On a display ($DISPLAY) the
# window opens there; without one it runs on a virtual display and this
# saves screenshots of the main window and of the tray.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
run=${SUNDREVEL_BUILD_DIR:-$root/build}/run
shots=$run/screenshots

"$root/tools/setup-debian.sh"

# Like the tests: 32-bit where the machine runs 32-bit programs, else 64-bit.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  arch=i686 wine_arch=win32
else
  arch=x86_64 wine_arch=win64
  echo "note: this machine cannot run 32-bit programs; starting a 64-bit build"
fi
cmake -S "$root" -B "$run/build-$arch" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch-win32.cmake" >/dev/null
cmake --build "$run/build-$arch" -j "$(nproc)" --target sundrevel
exe=$run/build-$arch/windows/sundrevel.exe

export SUNDREVEL_WINE_DIR=$run/wine
SUNDREVEL_DISPLAY=${DISPLAY:-} "$root/tools/wine-session.sh" start "$SUNDREVEL_WINE_DIR" "$wine_arch"

if [ -n "${DISPLAY:-}" ]; then
  echo "Sundrevel runs; its tray icon is in the notification area (under Wine: the \"Wine System Tray\" window)."
  exec "$root/tools/wine-run.sh" "$exe"
fi

# No display: a virtual one, and pictures of what it shows.
. "$SUNDREVEL_WINE_DIR/session.env"
"$root/tools/wine-run.sh" "$exe" >"$run/sundrevel.log" 2>&1 &
sleep 4
mkdir -p "$shots"
import -window root -crop 340x190+342+288 +repage "$shots/main-window.png"
xdotool mousemove 12 32 sleep 0.2 click 3 sleep 0.8
import -window root -crop 240x140+0+0 +repage "$shots/tray-menu.png"
xdotool mousemove 900 700 click 1 sleep 0.5 mousemove 12 32 sleep 1.5
import -window root -crop 320x70+0+0 +repage "$shots/tray-hint.png"
echo "Sundrevel runs on the virtual display $DISPLAY. Screenshots:"
ls "$shots"/*.png
echo "To end it: tools/wine-session.sh stop $SUNDREVEL_WINE_DIR"
