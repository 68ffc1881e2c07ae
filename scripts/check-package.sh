#!/usr/bin/env bash
# Installs the package built by scripts/package.sh as a user would, checks that the installed
# client runs and that its doctor reports the missing printer, and removes the package again.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

deb=$(ls dist/z3mq_*.deb)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "./$deb"
trap 'DEBIAN_FRONTEND=noninteractive $sudo apt-get remove -y -qq z3mq' EXIT

/usr/bin/z3mq --version
test -f /usr/lib/udev/rules.d/60-z3mq-printers.rules
test -f /usr/share/z3mq/ansible/provision.yml
test -f /usr/share/z3mq/ansible/library/z3mq_printers.py
status=0
report=$(/usr/bin/z3mq doctor) || status=$?
echo "$report"
if [ "$status" -ne 4 ] || ! grep -q "no printer is attached" <<<"$report"; then
  echo "z3mq doctor without a printer: expected exit 4 and the no-printer finding, got $status" >&2
  exit 1
fi
echo "installed package checked: $deb"
