#!/usr/bin/env bash
# Builds the Debian package dist/z3mq_<version>_<arch>.deb from the default build tree (CPack:
# the install rules are the package's contents, so nothing is listed twice) and checks it with
# lintian, which must report no errors.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target z3mq z3mq-setting-tool z3mq-printer-sim package_docs
rm -rf dist
mkdir -p dist
cpack --config build/default/CPackConfig.cmake -B "$PWD/dist"
rm -rf dist/_CPack_Packages
deb=$(ls dist/z3mq_*.deb)
dpkg-deb --contents "$deb"
lintian --fail-on error "$deb"
echo "package: $deb"
