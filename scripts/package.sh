#!/usr/bin/env bash
# Builds the Debian package dist/z3mq_<version>_<arch>.deb from the default build tree (CPack:
# the install rules are the package's contents, so nothing is listed twice) and checks it with
# lintian, which must report no errors; dist/SHA256SUMS holds its checksum. File dates in the
# package are the commit's time (SOURCE_DATE_EPOCH), so that two builds of a commit are the same.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
  export SOURCE_DATE_EPOCH
fi
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target z3mq z3mq-setting-tool z3mq-printer-sim package_docs
rm -rf dist
mkdir -p dist
cpack --config build/default/CPackConfig.cmake -B "$PWD/dist"
rm -rf dist/_CPack_Packages
deb=$(ls dist/z3mq_*.deb)
(cd dist && sha256sum -- *.deb >SHA256SUMS)
dpkg-deb --contents "$deb"
lintian --fail-on error "$deb"
echo "package: $deb"
