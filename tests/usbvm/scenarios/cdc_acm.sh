#!/bin/bash
# CDC printers (Z3M 045B:5310, Q470 28E9:018A) through the kernel's cdc_acm, one boot.
source "$Z3MQ_RIG/rig.sh"

note "nothing attached"
z3mq list
check "list without printers says so" grep -q "no printer found" "$state/err"
check "list without printers exits 0: an empty list is an answer" test "$status" -eq 0
z3mq --json list
check "the list is empty" grep -qx '\[\]' "$state/out"
z3mq info
check "info without a printer exits 4" test "$status" -eq 4

printer_add q470 cdc 28e9 018a USBVM0001
printer_add z3m cdc 045b 5310 USBVM0002
# Takes no data: nothing ever reads its gadget end.
printer_add mute cdc 28e9 018a USBVM0003
q470_sim=(--family q470 --link cdc --serial USBVM0001)
serve q470 "${q470_sim[@]}"
serve z3m --family z3m --link cdc --serial USBVM0002

note "a report queued before the first open of a new node is neither echoed nor taken as an answer"
queue_report() {
  local end
  end=$(cat "$state/$1.end")
  relay_stop "$1"
  stty -F "$end" raw -echo
  printf '7Y12\x1f34\x1f1\x1fAE1\x00' >"$end"
  relay_start "$1"
}
fresh_node_try() {
  local name=$1 node
  node=$(host_node "$name")
  queue_report "$name"
  z3mq --device "$node" --timeout 3000 --settle 200 info
  check "$name on new $node: info answers" test "$status" -eq 0
  check "$name on new $node: nothing echoed to the printer" \
    bash -c "! grep -a printed '$state/$name.sim.log'"
}
install_udev_rule
plug q470
plug z3m
fresh_node_try q470
fresh_node_try z3m
# Held open through the unplug, the dead node keeps its number: the printer comes back under a
# new one.
exec 7<>"$(host_node q470)"
unplug q470
plug q470
exec 7>&-
fresh_node_try q470

note "identity and byte-exact round trips through cdc_acm"
check_identity q470 28E9:018A
check_identity z3m 045B:5310
check_doctor cdc_acm
check_round_trips q470 q470 cdc 28E9:018A
check_round_trips z3m z3m cdc 045B:5310

note "closing a printer that takes no data does not wait for the kernel"
plug mute
# The kernel's closing wait is 30 s; unprivileged, the client cannot shorten it and bounds it
# itself.
for who in user root; do
  as_root=$([ "$who" = root ] && echo 1 || echo 0)
  z3mq --device "$(host_node mute)" --timeout 1000 info
  check "info on a printer that takes no data, as $who: no answer" test "$status" -eq 1
  check "and ends well before the closing wait, as $who ($took_ms ms)" test "$took_ms" -le 15000
done
as_root=0
z3mq --device "$(host_node mute)" --settle 0 print-ascii
check "print-ascii on a printer that takes no data ends well before the closing wait" \
  test "$took_ms" -le 15000
check_unanswered_requests
unplug mute

note "unplugs"
check_hangup_noticed q470 8000
check_hangup_noticed z3m 8000
check_unplug_ends_commands q470 "${q470_sim[@]}"

note "--wait across an unplug and a plug"
unplug q470
as_user_exec "$client" --wait --timeout 5000 info >"$state/wait.out" 2>"$state/wait.err" &
waiting=$!
wait_for 10 grep -q "waiting for the next printer" "$state/wait.err"
plug q470
wait_for 30 bash -c "! kill -0 $waiting 2>/dev/null"
wait "$waiting"
waited=$?
check "--wait answers with the printer plugged in (status $waited)" test "$waited" -eq 0
[ "$waited" -eq 0 ] || sed 's/^/   err: /' "$state/wait.err"
check "--wait names the printer's node" grep -q "== $(host_node q470)" "$state/wait.out"

check_monitor q470 'VID_28E9&PID_018A'

note "the window's search workflow with the real hot-plug monitor"
# It starts with no printer attached.
unplug q470
unplug z3m
Z3MQ_USBVM_PLUG="bash -c 'source $Z3MQ_RIG/rig.sh; plug z3m'" \
  Z3MQ_USBVM_UNPLUG="bash -c 'source $Z3MQ_RIG/rig.sh; unplug z3m'" \
  "$Z3MQ_BUILD/tests/usbvm/usbvm_window_search_test"
check "a node's arrival brings the printer online in the window; its removal closes it once" \
  test $? -eq 0

finish
