#!/bin/sh
# Runs a Windows program in the test Wine session that wine-session.sh
# started in $SUNDREVEL_WINE_DIR. Its exit code passes through.
set -eu
env_file="${SUNDREVEL_WINE_DIR:?run through ctest, or set SUNDREVEL_WINE_DIR}/session.env"
if [ ! -f "$env_file" ]; then
  echo "wine-run: no Wine session in $SUNDREVEL_WINE_DIR (tools/wine-session.sh start)" >&2
  exit 1
fi
. "$env_file"
exec "$WINELOADER" "$@"
