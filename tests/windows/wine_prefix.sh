#!/usr/bin/env bash
# The Wine prefix of one test run of the Windows build.
#   wine_prefix.sh start PREFIX   a fresh prefix, booted once for every suite
#   wine_prefix.sh stop PREFIX    its wine server ended
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $1 in
  start)
    rm -rf "$WINEPREFIX"
    wineboot -i
    # Without a window manager, Wine draws the windows' frames itself.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null
    ;;
  stop) wineserver -k || true ;;
esac
