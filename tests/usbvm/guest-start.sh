#!/bin/bash
# Starts udev, with the devices present so far announced.
set -euo pipefail
mount -t configfs none /sys/kernel/config
/lib/systemd/systemd-udevd --daemon
# The printers come later; only the USB devices present now (the root hubs) are announced.
udevadm trigger --action=add --subsystem-match=usb
udevadm settle --timeout=30
