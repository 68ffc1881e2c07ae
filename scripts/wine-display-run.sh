#!/bin/sh
# Runs a Windows program that shows windows under Wine, on a virtual X display of its own and in
# a prefix of its own ($Z3MQ_WINEPREFIX, or wineprefix-display/ in the build tree). A Wine desktop
# belongs to the display it was started on: programs without a display must not be the ones to
# start it, and it is ended with its display. $Z3MQ_WINE_DPI (144, say) draws the program at that
# many dots per inch (Wine's LogPixels), for this run only.
set -eu
dir=$(pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
[ "$dir" = / ] && dir=$(pwd)
Z3MQ_WINEPREFIX=${Z3MQ_WINEPREFIX:-$dir/wineprefix-display}
export Z3MQ_WINEPREFIX
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  desktop="HKCU\\Control Panel\\Desktop"
  if [ -n "${Z3MQ_WINE_DPI:-}" ]; then
    "$0" reg add "$desktop" /v LogPixels /t REG_DWORD /d "$Z3MQ_WINE_DPI" /f >/dev/null 2>&1
  fi
  "$0" "$@"; status=$?
  if [ -n "${Z3MQ_WINE_DPI:-}" ]; then
    "$0" reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1
  fi
  WINEPREFIX="$Z3MQ_WINEPREFIX" wineserver -k 2>/dev/null; exit $status' \
  "$(dirname "$0")/wine-run.sh" "$@"
