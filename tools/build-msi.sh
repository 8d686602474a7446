#!/usr/bin/env bash
# Builds Sundrevel's Windows Installer package with wixl (Debian's wixl):
#
#   build-msi.sh SUNDREVEL_EXE SUNDREVEL_COM VERSION x86|x64 OUT.msi
#
# The package takes the program and sundrevel.com beside it, and the
# administrative templates of resources/policy. A 64-bit build of the
# program (the tests' where 32-bit programs cannot run) goes into the
# 64-bit Program Files, and its Run value into the 64-bit registry.
set -euo pipefail

usage="usage: build-msi.sh SUNDREVEL_EXE SUNDREVEL_COM VERSION x86|x64 OUT.msi"
exe=$(realpath "${1:?$usage}")
companion=$(realpath "${2:?$usage}")
version=${3:?$usage}
arch=${4:?$usage}
out=$(realpath -m "${5:?$usage}")
root=$(cd "$(dirname "$0")/.." && pwd)

case "$arch" in
  x86) folder=ProgramFilesFolder win64=no ;;
  x64) folder=ProgramFiles64Folder win64=yes ;;
  *) echo "$usage" >&2; exit 2 ;;
esac

# wixl takes its sources by paths relative to where it runs.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/dist"
cp "$exe" "$stage/dist/sundrevel.exe"
cp "$companion" "$stage/dist/sundrevel.com"
cp "$root/resources/sundrevel.ico" "$stage/dist/sundrevel.ico"
cp -r "$root/resources/policy" "$stage/dist/policy"
(cd "$stage" && wixl -a "$arch" -D Version="$version" -D Dist=dist -D Resources=dist -D ProgramFiles="$folder" \
  -D Win64="$win64" -o "$out" "$root/resources/sundrevel.wxs")
