#!/usr/bin/env bash
# Installs z3mq-<version>-setup.exe silently into a Wine prefix, runs the installed client, starts
# the installed window in demo mode (WINDOW_CHECK waits for its printer to come online, then
# closes it), looks for the Start-menu entry and the uninstaller's registration, then uninstalls
# silently and checks that nothing is left. The window needs a display: without one the script
# runs itself again on a virtual one, and ends the prefix's Wine server with it.
# Usage: test-installer.sh SETUP VERSION WINEPREFIX WINDOW_CHECK
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
setup=$1 version=$2 window_check=$4
export Z3MQ_WINEPREFIX=$3
trap 'WINEPREFIX="$Z3MQ_WINEPREFIX" wineserver -k 2>/dev/null || true' EXIT
run=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\z3mq'
target='C:\z3mq-installer-test'
dir=$Z3MQ_WINEPREFIX/drive_c/z3mq-installer-test
shortcut="$Z3MQ_WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Z3M Q470 Setting Tool.lnk"

fail() {
  echo "test-installer: $*" >&2
  exit 1
}
registered() { "$run" reg query "$key" /v UninstallString 2>/dev/null | grep -q uninstall.exe; }

rm -rf "$dir"
"$run" "$setup" /S "/D=$target" || fail "the installer failed ($?)"
for file in z3mq.exe z3mq-setting-tool.exe uninstall.exe; do
  [ -f "$dir/$file" ] || fail "$file was not installed"
done
[ -f "$shortcut" ] || fail "no Start-menu entry for the window"
installed_version=$("$run" "$target\\z3mq.exe" --version | tr -d '\r')
[ "$installed_version" = "$version" ] || fail "the installed z3mq.exe says '$installed_version'"
registered || fail "no uninstaller registered in Add/Remove Programs"
"$run" "$window_check" "$target\\z3mq-setting-tool.exe" || fail "the installed window failed"

# The uninstaller runs on from a copy of itself and returns at once: wait, bounded, for it.
"$run" "$target\\uninstall.exe" /S || fail "the uninstaller failed ($?)"
for _ in $(seq 300); do
  [ ! -e "$dir" ] && ! registered && break
  sleep 0.1
done
[ ! -e "$dir" ] || fail "left behind: $(ls "$dir")"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left behind"
! registered || fail "the uninstaller is still registered"
echo "test-installer: installed, ran z3mq.exe $installed_version and the window in demo mode, uninstalled"
