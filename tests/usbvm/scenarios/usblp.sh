#!/bin/bash
# Printer-class printers (Z3M 045B:5311, Q470 0FE6:8121) through the kernel's usblp, one boot.
source "$Z3MQ_RIG/rig.sh"

printer_add q470 usb 0fe6 8121 USBVM0011
printer_add z3m usb 045b 5311 USBVM0012
# Takes no data: nothing ever reads its gadget end.
printer_add mute usb 0fe6 8121 USBVM0013
q470_sim=(--family q470 --link usb --serial USBVM0011)
serve q470 "${q470_sim[@]}"
serve z3m --family z3m --link usb --serial USBVM0012
install_udev_rule
plug q470
plug z3m

note "identity and byte-exact round trips through usblp"
check_identity q470 0FE6:8121
check_identity z3m 045B:5311
check_doctor usblp
check_round_trips q470 q470 usb 0FE6:8121
check_round_trips z3m z3m usb 045B:5311

note "a printer that takes no data"
plug mute
z3mq --device "$(host_node mute)" --timeout 1000 info
check "info on a printer that takes no data: no answer" test "$status" -eq 1
check "and ends in time ($took_ms ms)" test "$took_ms" -le 15000
check_unanswered_requests
unplug mute

note "unplugs"
check_hangup_noticed q470 8000
check_hangup_noticed z3m 8000
check_unplug_ends_commands q470 "${q470_sim[@]}"
check_monitor q470 'VID_0FE6&PID_8121'

finish
