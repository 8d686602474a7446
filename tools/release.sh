#!/usr/bin/env bash
# Builds the release into dist/: sundrevel.exe and sundrevel.com beside it
# (32-bit, static, only system DLLs and functions Windows XP has), an
# installer (per user, or per machine with /ALLUSERS), a Windows Installer
# package for deployment to many computers (per machine), a portable zip,
# and the administrative templates for Group Policy in policy/
# (sundrevel.admx, en-US/ and zh-CN/sundrevel.adml).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${SUNDREVEL_BUILD_DIR:-$root/build}/windows
dist=$root/dist
version=$(sed -n 's/^project(Sundrevel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")

"$root/tools/setup-debian.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686-win32.cmake"
cmake --build "$build" -j "$(nproc)" --target sundrevel sundrevel_companion
ctest --test-dir "$build" --output-on-failure -R xp_imports

rm -rf "$dist"
mkdir -p "$dist"
cp "$build/windows/sundrevel.exe" "$build/windows/sundrevel.com" "$dist/"
makensis -V2 -DEXE="$dist/sundrevel.exe" -DCOMPANION="$dist/sundrevel.com" -DVERSION="$version" \
  -DOUTFILE="$dist/sundrevel-$version-setup.exe" "$root/resources/installer.nsi"
"$root/tools/build-msi.sh" "$dist/sundrevel.exe" "$dist/sundrevel.com" "$version" x86 "$dist/sundrevel-$version.msi"
/usr/bin/python3 "$root/tests/resources/check_msi.py" "$dist/sundrevel-$version.msi"
cat >"$dist/README.txt" <<TEXT
Sundrevel $version

Start sundrevel.exe; nothing needs installing. It shuts the computer down,
restarts it, puts it to sleep or turns the display off at the moment you
choose: the gear in its window opens the settings. It starts with Windows
(the Run value "SundrevelCN"); its task is kept under
HKEY_CURRENT_USER\\Software\\MORVANTEKA\\SUNDREVEL. From a command prompt or
a batch file, "sundrevel /?" (sundrevel.com, kept beside sundrevel.exe)
tells how to set the task.
TEXT
(cd "$dist" && zip -q -9 "sundrevel-$version.zip" sundrevel.exe sundrevel.com README.txt)
rm "$dist/README.txt"
cp -r "$root/resources/policy" "$dist/policy"
ls -l "$dist"
# What each program may weigh, and what is left of it.
for budget in sundrevel.exe:640 sundrevel.com:64; do
  file=${budget%:*} most=${budget#*:}
  size=$(( ($(stat -c %s "$dist/$file") + 1023) / 1024 ))
  echo "$file: $size KiB of $most KiB, $((most - size)) KiB left"
  [ "$size" -le "$most" ] || { echo "release: $file is over its budget" >&2; exit 1; }
done
