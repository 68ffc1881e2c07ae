#!/usr/bin/env bash
# Checks on the host what the guest recorded through the kernel's drivers: each NAME.jsonl's
# header holds every field of NAME.header (written by the rig from what it knows of the printer),
# and the recording replayed through the client gives the live run's status and NAME.out.
#
#   tests/usbvm/check-recordings.sh BUILD_DIR RECORDINGS_DIR
set -uo pipefail
replay="$1/tests/cli/cli_recorded_conversation"
failures=0
found=0
for recording in "$2"/*.jsonl; do
  [ -e "$recording" ] || break
  found=$((found + 1))
  name=$(basename "$recording" .jsonl)
  while IFS= read -r field; do
    if head -n 1 "$recording" | grep -qF -- "$field"; then
      echo "ok: $name: the header holds $field"
    else
      echo "FAIL: $name: the header lacks $field: $(head -n 1 "$recording")"
      failures=$((failures + 1))
    fi
  done <"${recording%.jsonl}.header"
  if "$replay" "$recording"; then
    echo "ok: $name: replayed on the host, same status and output as live"
  else
    echo "FAIL: $name: the replay on the host differs from the live run"
    failures=$((failures + 1))
  fi
done
[ "$found" -gt 0 ] || {
  echo "FAIL: the guest left no recording in $2"
  exit 1
}
echo "-- recordings: $found checked, $failures failure(s)"
[ "$failures" -eq 0 ]
