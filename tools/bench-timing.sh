#!/usr/bin/env bash
# A benchmark, not a test: how soon after the due moment Sundrevel carries
# out the action, and how soon after each whole second of the time left its
# countdown changes. Runs the program as shipped (32-bit, or a 64-bit build
# of the same configuration where the machine cannot run 32-bit programs)
# under Wine with every-day display-off tasks, RUNS times (default 12), and
# prints min/median/max of both from relay traces with timestamps.
#
#   tools/bench-timing.sh [RUNS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bench=${SUNDREVEL_BUILD_DIR:-$root/build}/bench-timing
runs=${1:-12}

"$root/tools/setup-debian.sh" >/dev/null
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  arch=i686 wine_arch=win32 build=${SUNDREVEL_BUILD_DIR:-$root/build}/windows
else
  arch=x86_64 wine_arch=win64 build=$bench/build-x86_64
  echo "note: this machine cannot run 32-bit programs; measuring a 64-bit build"
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch-win32.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target sundrevel >/dev/null
mkdir -p "$bench"
"/usr/bin/$arch-w64-mingw32-g++-win32" -O2 -municode -static -o "$bench/bench_helper.exe" \
  "$root/tests/bench/bench_helper.cpp"

export SUNDREVEL_WINE_DIR=$bench/wine
"$root/tools/wine-session.sh" start "$SUNDREVEL_WINE_DIR" "$wine_arch"
trap '"$root/tools/wine-session.sh" stop "$SUNDREVEL_WINE_DIR"' EXIT
/usr/bin/python3 "$root/tools/bench/timing.py" "$build/windows/sundrevel.exe" "$bench/bench_helper.exe" \
  "$runs" "$bench/runs"
