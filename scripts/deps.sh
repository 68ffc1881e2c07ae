#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libudev-dev umockdev libumockdev-dev
  nlohmann-json3-dev libcli11-dev
  qt6-base-dev libgl-dev fonts-noto-cjk fonts-dejavu-extra
  clang libclang-rt-14-dev
  libacl1-dev help2man lintian dpkg-dev
  ansible-core strace
)
# scripts/deps.sh windows: only what the Windows cross-build and its Wine tests add.
if [ "${1:-}" = windows ]; then
  packages=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine fonts-noto-cjk nsis
    icoutils imagemagick xvfb xauth)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
