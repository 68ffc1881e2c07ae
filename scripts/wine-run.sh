#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own: $Z3MQ_WINEPREFIX, or wineprefix/ in
# the current build tree. The prefix is made once (wineboot takes half a minute), and each set-up
# step below runs once per prefix, older prefixes included; a lock keeps test programs that start
# together from running a step twice.
set -eu
prefix=${Z3MQ_WINEPREFIX:-}
if [ -z "$prefix" ]; then
  dir=$(pwd)
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
  [ "$dir" = / ] && dir=$(pwd)
  prefix="$dir/wineprefix"
fi
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# once STEP: runs the function STEP unless the prefix has had it.
once() {
  if [ ! -f "$prefix/.z3mq-$1" ]; then
    (
      flock 9
      if [ ! -f "$prefix/.z3mq-$1" ]; then
        "$1"
        touch "$prefix/.z3mq-$1"
      fi
    ) 9>"$prefix.lock"
  fi
}

ready() {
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
}

# Wine's dialog font (Tahoma, behind MS Shell Dlg) has no Hangul: link Noto Sans CJK (Debian's
# fonts-noto-cjk) to it so that the window's Korean texts are drawn.
fonts() {
  key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    wine reg add "$key" /v "$face" /t REG_MULTI_SZ /d "NotoSansCJK-Regular.ttc,Noto Sans CJK KR" \
      /f >/dev/null 2>&1
  done
}

# The tests' X displays have no window manager: a window Wine leaves to one is waited for (about
# two seconds for each window that is made hidden), so Wine manages the windows itself.
unmanaged() {
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
}

mkdir -p "$prefix"
once ready
once fonts
once unmanaged
exec wine "$@"
