#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own: $Z3MQ_WINEPREFIX, or wineprefix/ in
# the current build tree. The prefix is made once (wineboot takes half a minute); a lock keeps
# test programs that start together from making it twice.
set -eu
prefix=${Z3MQ_WINEPREFIX:-}
if [ -z "$prefix" ]; then
  dir=$(pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" = / ] && dir=$(pwd)
  prefix="$dir/wineprefix"
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.z3mq-ready" ]; then
  mkdir -p "$prefix"
  (
    flock 9
    if [ ! -f "$prefix/.z3mq-ready" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      # Wine's own stand-ins for the Windows faces (Tahoma for "MS Shell Dlg", ...) where the
      # prefix finds them, so that dialog units come out as on Windows; "Microsoft Sans Serif"
      # has no stand-in of its own.
      if [ -d /usr/share/wine/fonts ]; then
        cp /usr/share/wine/fonts/*.ttf "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
          /v 'Microsoft Sans Serif' /d Tahoma /f >/dev/null 2>&1 || true
        wineserver -w
      fi
      touch "$prefix/.z3mq-ready"
    fi
  ) 9>"$prefix.lock"
fi
exec wine "$@"
