#!/usr/bin/env bash
# Runs one scenario against the kernel's own USB printer drivers: boots Debian's kernel in QEMU
# with this machine's root filesystem shared read-only under a RAM overlay (so the guest sees the
# build tree and the installed packages as they are), emulated printers on dummy_hcd, real udev,
# and the scenario as the guest's first process. Exits with the scenario's status; 77 when the
# rig cannot run here.
#
#   tests/usbvm/usbvm.sh BUILD_DIR SCENARIO
#
# The kernel: Z3MQ_USBVM_KERNEL (a directory holding boot/vmlinuz-* and lib/modules/, such as
# scripts/deps.sh usbvm unpacks into build/usbvm-kernel when /boot has none), otherwise the one
# installed in /boot.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
scenario=$(realpath "$2")
work="$build/usbvm"
mkdir -p "$work"

skip() {
  echo "usbvm: skipped: $*"
  exit 77
}

command -v qemu-system-x86_64 >/dev/null || skip "qemu-system-x86_64 is not installed"
command -v busybox >/dev/null || skip "busybox is not installed"
root="${Z3MQ_USBVM_KERNEL:-}"
[ -n "$root" ] || [ -n "$(compgen -G '/boot/vmlinuz-*')" ] || root="$here/../../build/usbvm-kernel"
kernel=$(ls -1 "$root"/boot/vmlinuz-* 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$kernel" ] || skip "no kernel (scripts/deps.sh usbvm fetches one)"
version=${kernel##*/vmlinuz-}
modules="$root/lib/modules/$version"
[ -d "$modules" ] || skip "no modules for $version"
[ -r "$kernel" ] || skip "$kernel is not readable"

# The initramfs: static busybox and the modules, those that mount the shared root and the USB host
# and gadget drivers. Made once per kernel.
initramfs="$work/initramfs-$version.cpio"
if [ ! -s "$initramfs" ] || [ "$here/initramfs-init" -nt "$initramfs" ]; then
  tree=$(mktemp -d "$work/initramfs.XXXXXX")
  mkdir -p "$tree/bin" "$tree/modules"
  cp "$(command -v busybox)" "$tree/bin/busybox"
  cp "$here/initramfs-init" "$tree/init"
  for module in $(sed -n 's/^modules="\(.*\)"$/\1/p' "$here/initramfs-init"); do
    file=$(find "$modules/kernel" -name "$module.ko*" | head -n 1)
    [ -n "$file" ] || skip "module $module is missing from $modules"
    case "$file" in
      *.xz) xz -dc "$file" >"$tree/modules/$module.ko" ;;
      *.zst) zstd -qdc "$file" >"$tree/modules/$module.ko" ;;
      *) cp "$file" "$tree/modules/$module.ko" ;;
    esac
  done
  (cd "$tree" && find . | busybox cpio -o -H newc >"$initramfs.tmp" 2>/dev/null)
  mv "$initramfs.tmp" "$initramfs"
  rm -rf "$tree"
fi

# KVM only where the processor offers virtualisation: a /dev/kvm without it (as in some sandboxes)
# opens, but the guest never boots. Z3MQ_USBVM_ACCEL chooses.
accel=tcg
[ -w /dev/kvm ] && grep -qwE 'vmx|svm' /proc/cpuinfo && accel=kvm
accel=${Z3MQ_USBVM_ACCEL:-$accel}
log="$work/$(basename "$scenario" .sh).log"
# The guest's recordings come out through a writable share: the root it sees is read-only.
recordings="$work/recordings-$(basename "$scenario" .sh)"
rm -rf "$recordings"
mkdir -p "$recordings"
# The guest prints the scenario's status as its last word; QEMU ends when the guest powers off.
set +e
# Z3MQ_USBVM_TIMEOUT bounds the scenario (seconds); the default suits CI's two cores.
limit=${Z3MQ_USBVM_TIMEOUT:-500}
timeout $((limit + 120)) qemu-system-x86_64 -accel "$accel" -m 1024 -smp 2 -nodefaults -no-reboot \
  -display none -serial stdio -monitor none \
  -kernel "$kernel" -initrd "$initramfs" \
  -append "console=ttyS0 loglevel=${Z3MQ_USBVM_LOGLEVEL:-3} panic=-1 rdinit=/init Z3MQ_BUILD=$build Z3MQ_RIG=$here Z3MQ_SCENARIO=$scenario Z3MQ_USBVM_TIMEOUT=$limit" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -virtfs local,path="$recordings",mount_tag=recordings,security_model=none \
  </dev/null | tee "$log"
set -e
status=$(sed -n 's/^z3mq-usbvm: status \([0-9]*\).*/\1/p' "$log" | tail -n 1)
[ -n "$status" ] || {
  echo "usbvm: the guest ended without a status"
  exit 1
}
# What the guest recorded through the real drivers must replay on this side, without them.
"$here/check-recordings.sh" "$build" "$recordings" || status=1
exit "$status"
