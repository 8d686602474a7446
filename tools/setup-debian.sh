#!/usr/bin/env bash
# Installs, on Debian 12, everything the build and the tests need: the host
# compiler and GoogleTest sources, the mingw-w64 cross compilers, Wine (32-bit,
# and 64-bit for machines that cannot run 32-bit programs), a virtual X
# display, the fonts that Chinese text needs, and OCR for reading it back.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

packages=(
  cmake make g++ googletest
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools
  # windres and windmc (the event log's message table)
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  xvfb xdotool imagemagick x11-apps
  # the end-to-end tests read the main window's labels from the screen
  tesseract-ocr tesseract-ocr-chi-sim
  fonts-wine fonts-wqy-microhei fonts-liberation
  # redrawing the skin pictures and the icon (tools/skins/draw_skins.py)
  python3 python3-cairo python3-pil icoutils
  nsis zip unzip
  # the Windows Installer package (tools/build-msi.sh) and its checks
  wixl msitools
  # 32-bit X libraries that Wine loads; without them it warns on every start
  libxrender1:i386 libxrandr2:i386 libxcursor1:i386 libxi6:i386
  libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386 libxxf86vm1:i386
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
as_root apt-get update -q
as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
