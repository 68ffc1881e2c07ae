#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libudev-dev umockdev libumockdev-dev
  nlohmann-json3-dev libcli11-dev
  qt6-base-dev libgl-dev fonts-noto-cjk fonts-dejavu-extra
  clang libclang-rt-14-dev
  libacl1-dev help2man lintian dpkg-dev appstream desktop-file-utils
  ansible-core strace
)
# scripts/deps.sh windows: only what the Windows cross-build, its Wine tests and the signing
# check add.
if [ "${1:-}" = windows ]; then
  packages=(g++-mingw-w64-x86-64-posix googletest wine wine64 fonts-wine fonts-noto-cjk nsis
    icoutils imagemagick xvfb xauth osslsigncode openssl p7zip-full)
fi

# scripts/deps.sh usbvm: the real-driver rig of tests/usbvm. Debian's kernel is fetched and its
# image and the few modules the rig loads are unpacked into build/usbvm-kernel, unless one is
# installed in /boot already: installing linux-image-amd64 would also build an initramfs we do
# not use, which takes minutes.
if [ "${1:-}" = usbvm ]; then
  packages=(qemu-system-x86 busybox-static socat udev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = usbvm ] && [ -z "$(compgen -G '/boot/vmlinuz-*')" ]; then
  kernel_dir="$(cd "$(dirname "$0")/.." && pwd)/build/usbvm-kernel"
  if [ -z "$(compgen -G "$kernel_dir/boot/vmlinuz-*")" ]; then
    image=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-.*\)$/\1/p' |
      head -n 1)
    download=$(mktemp -d)
    (cd "$download" && apt-get download "$image")
    mkdir -p "$kernel_dir"
    dpkg-deb --fsys-tarfile "$download"/*.deb | tar -x -C "$kernel_dir" --wildcards \
      './boot/vmlinuz-*' './lib/modules/*/kernel/drivers/virtio/*' \
      './lib/modules/*/kernel/drivers/usb/*' './lib/modules/*/kernel/fs/9p/*' \
      './lib/modules/*/kernel/fs/netfs/*' './lib/modules/*/kernel/fs/fscache/*' \
      './lib/modules/*/kernel/fs/overlayfs/*' './lib/modules/*/kernel/fs/configfs/*' \
      './lib/modules/*/kernel/net/9p/*'
    rm -rf "$download"
  fi
fi
