#!/usr/bin/env bash
# Takes the README's screenshots from the real program under Wine, on a
# virtual display, as the end-to-end tests use it, and puts them in docs/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup-debian.sh"
if /usr/lib/wine/wine --version >/dev/null 2>&1; then arch=i686 wine_arch=win32; else arch=x86_64 wine_arch=win64; fi
build=${SUNDREVEL_BUILD_DIR:-$root/build}/windows-tests-$arch
cmake -S "$root" -B "$build" -DSUNDREVEL_BUILD_TESTS=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch-posix.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target sundrevel probe

export SUNDREVEL_WINE_DIR=$build/wine
"$root/tools/wine-session.sh" start "$SUNDREVEL_WINE_DIR" "$wine_arch"
trap '"$root/tools/wine-session.sh" stop "$SUNDREVEL_WINE_DIR"' EXIT
shots=$build/screenshots
/usr/bin/python3 "$root/tests/e2e/e2e.py" "$build/windows/sundrevel.exe" "$build/tests/probe.exe" "$shots" \
  road_of test_outside_chinese test_at_144_dpi warning_window_comes test_the_list_shows_every_task
for name in main-window settings-window tray-menu warning-window; do
  cp "$shots/$name.png" "$root/docs/$name.png"
done
cp "$shots/english-main-window.png" "$root/docs/main-window-english.png"
cp "$shots/high-dpi-main-window.png" "$root/docs/main-window-150.png"
cp "$shots/task-list.png" "$root/docs/task-list.png"
echo "docs/: main-window.png settings-window.png tray-menu.png warning-window.png main-window-english.png main-window-150.png task-list.png"
