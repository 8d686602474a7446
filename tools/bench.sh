#!/usr/bin/env bash
# A benchmark, not a test: Sundrevel against two floors of its kind (a plain
# Win32 window with a tray icon and a one-second timer, and the same drawing
# one PNG with GDI+ on each paint; tests/bench/floor.cpp), run by turns under
# Wine RUNS times each (default 10). Prints the medians and the ratios of
# start to first paint, private memory, CPU and context switches while
# counting down, the forced full repaint and the shipped exe's size, with
# the method of each figure. Where the machine cannot run 32-bit programs it
# measures 64-bit builds of the same configuration; sizes are always those
# of the 32-bit builds.
#
#   tools/bench.sh [RUNS]
#   tools/bench.sh timing [RUNS]    the timing benchmark (tools/bench-timing.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = timing ]; then
  shift
  exec "$root/tools/bench-timing.sh" "$@"
fi
runs=${1:-10}
builds=${SUNDREVEL_BUILD_DIR:-$root/build}
bench=$builds/bench

"$root/tools/setup-debian.sh" >/dev/null
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  arch=i686 wine_arch=win32
else
  arch=x86_64 wine_arch=win64
  echo "note: this machine cannot run 32-bit programs; measuring 64-bit builds"
fi

build_sundrevel() {  # ARCH DIR
  cmake -S "$root" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$1-win32.cmake" >/dev/null
  cmake --build "$2" -j "$(nproc)" --target sundrevel >/dev/null
}

# The floors get the flags of Sundrevel's release build (CMakeLists.txt and
# windows/CMakeLists.txt), its sections' alignment in the file included.
build_floors() {  # ARCH
  local cxx=/usr/bin/$1-w64-mingw32-g++-win32
  local flags=(-std=c++20 -Os -s -ffunction-sections -fdata-sections -Wl,--gc-sections -Wl,--file-alignment,4096
               -static -municode -mwindows)
  "/usr/bin/$1-w64-mingw32-windres" -I "$root/resources/skin" -O coff -o "$bench/floor-$1.res" "$root/tests/bench/floor.rc"
  "$cxx" "${flags[@]}" -o "$bench/floor-plain-$1.exe" "$root/tests/bench/floor.cpp"
  "$cxx" "${flags[@]}" -DBENCH_GDIPLUS -o "$bench/floor-gdiplus-$1.exe" "$root/tests/bench/floor.cpp" \
    "$bench/floor-$1.res" -lgdiplus -lole32
}

mkdir -p "$bench"
build_sundrevel i686 "$builds/windows"
build_floors i686
if [ "$arch" = x86_64 ]; then
  build_sundrevel x86_64 "$bench/build-x86_64"
  build_floors x86_64
  program=$bench/build-x86_64/windows/sundrevel.exe
else
  program=$builds/windows/windows/sundrevel.exe
fi
"/usr/bin/$arch-w64-mingw32-g++-win32" -O2 -municode -static -o "$bench/bench_helper.exe" \
  "$root/tests/bench/bench_helper.cpp"
# A program's pages read from a file that is not yet written back to the
# disk count as its own dirty memory: the programs just built would weigh
# what they take on disk.
sync

export SUNDREVEL_WINE_DIR=$bench/wine
"$root/tools/wine-session.sh" start "$SUNDREVEL_WINE_DIR" "$wine_arch"
trap '"$root/tools/wine-session.sh" stop "$SUNDREVEL_WINE_DIR"' EXIT
/usr/bin/python3 "$root/tools/bench/bench.py" "$runs" "$bench/runs" "$bench/bench_helper.exe" \
  "sundrevel=$program,$builds/windows/windows/sundrevel.exe" \
  "plain=$bench/floor-plain-$arch.exe,$bench/floor-plain-i686.exe" \
  "gdiplus=$bench/floor-gdiplus-$arch.exe,$bench/floor-gdiplus-i686.exe"
