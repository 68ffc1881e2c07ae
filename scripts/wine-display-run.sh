#!/bin/sh
# Runs a Windows program that shows windows under Wine, on a virtual X display of its own and in
# a prefix of its own ($Z3MQ_WINEPREFIX, or wineprefix-display/ in the build tree). A Wine desktop
# belongs to the display it was started on: programs without a display must not be the ones to
# start it, and it is ended with its display.
set -eu
dir=$(pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
[ "$dir" = / ] && dir=$(pwd)
Z3MQ_WINEPREFIX=${Z3MQ_WINEPREFIX:-$dir/wineprefix-display}
export Z3MQ_WINEPREFIX
exec xvfb-run -a -s "-screen 0 1280x1024x24" sh -c \
  '"$0" "$@"; status=$?; WINEPREFIX="$Z3MQ_WINEPREFIX" wineserver -k 2>/dev/null; exit $status' \
  "$(dirname "$0")/wine-run.sh" "$@"
