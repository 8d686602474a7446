#!/usr/bin/env bash
# Sets up this Debian machine, builds Sundrevel and runs every test: the core
# natively, and the Windows side under Wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${SUNDREVEL_BUILD_DIR:-$root/build}
jobs=$(nproc)

step() { printf '\n== %s\n' "$*"; }

configure_and_build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@"
  cmake --build "$dir" -j "$jobs"
}

step "set-up"
"$root/tools/setup-debian.sh"

step "native: the core and its tests"
configure_and_build "$build/native" -DSUNDREVEL_BUILD_TESTS=ON
ctest --test-dir "$build/native" --output-on-failure

step "Windows, 32-bit: the program as shipped, and its imports"
configure_and_build "$build/windows" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686-win32.cmake"
ctest --test-dir "$build/windows" --output-on-failure

# 32-bit Wine needs a kernel that runs 32-bit programs. Where it cannot (some
# virtual machines), the Windows tests run as 64-bit code under 64-bit Wine,
# and the end-to-end tests drive a 64-bit build of the shipped configuration.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  arch=i686
  shipped=$build/windows
else
  arch=x86_64
  shipped=$build/windows-x86_64
  echo "note: this machine cannot run 32-bit programs; the Windows tests run as 64-bit code"
  step "native: the core's tests with x87 arithmetic, as the 32-bit program computes"
  configure_and_build "$build/native-x87" -DSUNDREVEL_BUILD_TESTS=ON -DCMAKE_CXX_FLAGS=-mfpmath=387
  ctest --test-dir "$build/native-x87" --output-on-failure

  step "Windows, 64-bit: the shipped configuration, for the end-to-end tests"
  configure_and_build "$shipped" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64-win32.cmake"
fi

step "Windows tests ($arch) under Wine; the end-to-end tests drive $shipped"
configure_and_build "$build/windows-tests-$arch" -DSUNDREVEL_BUILD_TESTS=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch-posix.cmake" \
  -DSUNDREVEL_PROGRAM="$shipped/windows/sundrevel.exe"
# Five at a time: five groups of scenarios have sessions of their own.
ctest --test-dir "$build/windows-tests-$arch" --output-on-failure -j 5
