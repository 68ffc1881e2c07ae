#!/bin/bash
# The guest's first process, inside the shared root: the kernel's file systems, udev; then the
# scenario, its status as the last line on the console, and power off.
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
export HOME=/root LANG=C.UTF-8 TERM=dumb
# udev refuses to trigger or settle when it believes it runs in a chroot.
export SYSTEMD_IGNORE_CHROOT=1

mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts -o ptmxmode=0666,mode=0620 devpts /dev/pts
mount -t tmpfs tmp /dev/shm
# The host's /run and /tmp show through the share: the guest gets its own, unless the tree under
# test lives in /tmp (a checkout there); the overlay keeps the host's copy unchanged anyway.
mount -t tmpfs run /run
case "$Z3MQ_RIG $Z3MQ_BUILD" in
  /tmp/* | *" /tmp/"*) ;;
  *) mount -t tmpfs -o mode=1777 tmp /tmp ;;
esac
# Where the rig leaves recordings for the host (usbvm.sh checks them there).
export Z3MQ_RECORDINGS=/run/recordings
mkdir -p "$Z3MQ_RECORDINGS"
mount -t 9p -o trans=virtio,version=9p2000.L recordings "$Z3MQ_RECORDINGS" ||
  echo "z3mq-usbvm: cannot mount the recordings share"

echo "z3mq-usbvm: root mounted at $(cut -d" " -f1 /proc/uptime) s"
status=1
if bash "$Z3MQ_RIG/guest-start.sh"; then
  echo "z3mq-usbvm: udev started at $(cut -d" " -f1 /proc/uptime) s"
  cd /tmp
  timeout "$Z3MQ_USBVM_TIMEOUT" bash "$Z3MQ_SCENARIO"
  status=$?
fi
echo "z3mq-usbvm: status $status"
sync
echo o >/proc/sysrq-trigger
sleep 10
