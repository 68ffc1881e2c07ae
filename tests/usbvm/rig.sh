# Sourced by the scenarios inside the guest: emulated printers on dummy_hcd (configfs gadgets),
# the simulator serving each one's gadget end, checks, and the client run as an unprivileged user.
set -uo pipefail
client="$Z3MQ_BUILD/src/cli/z3mq"
simulator="$Z3MQ_BUILD/src/sim/z3mq-printer-sim"
gadgets=/sys/kernel/config/usb_gadget
state=/tmp/rig
mkdir -p "$state"
failures=0

# Milliseconds on the monotonic-enough wall clock.
now() { echo $(($(date +%s%N) / 1000000)); }
elapsed_ms() { echo $(($(now) - $1)); }

note() { echo "-- $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# check WHAT COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
  note "$failures failure(s)"
  [ "$failures" -eq 0 ]
}

# Waits up to $1 seconds for the command to succeed.
wait_for() {
  local deadline=$(($(now) + $1 * 1000))
  shift
  until "$@"; do
    [ "$(now)" -gt "$deadline" ] && return 1
    sleep 0.05
  done
}

# An unprivileged user who may use serial and printer nodes, as udev's default rules allow (root
# would pass over locks and permissions). With as_root=1 the command runs as root.
mkdir -p -m 1777 "$state/home"
as_root=0
as_user() { (as_user_exec "$@"); }
# The same in place of the calling shell: started in the background, $! is the command's own pid.
as_user_exec() {
  [ "$as_root" -eq 1 ] && exec "$@"
  HOME="$state/home" exec setpriv --reuid=65534 --regid=65534 \
    --groups="$(getent group dialout | cut -d: -f3),$(getent group lp | cut -d: -f3)" -- "$@"
}

# z3mq ARGS...: runs the client as the unprivileged user; its output goes to $state/out and
# $state/err, its status to $status and its wall time to $took_ms.
z3mq() {
  local start
  start=$(now)
  as_user "$client" "$@" >"$state/out" 2>"$state/err"
  status=$?
  took_ms=$(elapsed_ms "$start")
  note "z3mq $* -> $status in $took_ms ms"
  sed 's/^/   out: /' "$state/out" | head -n 20
  sed 's/^/   err: /' "$state/err" | head -n 20
}

printers_made=0
# printer_add NAME cdc|usb VID PID SERIAL: an emulated printer on the next free controller pair,
# not plugged in yet. Its gadget end is /dev/ttyGS<n> (CDC) or /dev/g_printer<n> (printer class).
printer_add() {
  local name=$1 kind=$2 vid=$3 pid=$4 serial=$5
  local dir="$gadgets/$name"
  mkdir "$dir"
  echo "0x$vid" >"$dir/idVendor"
  echo "0x$pid" >"$dir/idProduct"
  mkdir -p "$dir/strings/0x409" "$dir/configs/c.1"
  echo "$serial" >"$dir/strings/0x409/serialnumber"
  echo "z3mq rig" >"$dir/strings/0x409/manufacturer"
  echo "$name" >"$dir/strings/0x409/product"
  if [ "$kind" = cdc ]; then
    mkdir "$dir/functions/acm.0"
    ln -s "$dir/functions/acm.0" "$dir/configs/c.1/"
    echo "/dev/ttyGS$(cat "$dir/functions/acm.0/port_num")" >"$state/$name.end"
  else
    mkdir "$dir/functions/printer.0"
    echo "MFG:z3mq rig;MDL:$name;CMD:ESC;CLS:PRINTER;" >"$dir/functions/printer.0/pnp_string"
    ln -s "$dir/functions/printer.0" "$dir/configs/c.1/"
    echo "/dev/g_printer$(ls -d "$gadgets"/*/functions/printer.0 | wc -l | xargs expr -1 +)" \
      >"$state/$name.end"
  fi
  echo "dummy_udc.$printers_made" >"$state/$name.udc"
  echo "$serial" >"$state/$name.serial"
  printers_made=$((printers_made + 1))
}

# The host's node of a plugged-in printer (/dev/ttyACM<n>, /dev/usb/lp<n>), found by its serial.
host_node() {
  local serial device node
  serial=$(cat "$state/$1.serial")
  for device in /sys/bus/usb/devices/*; do
    [ "$(cat "$device/serial" 2>/dev/null)" = "$serial" ] || continue
    node=$(find "$device"/ -maxdepth 4 \( -path '*/tty/ttyACM*' -o -path '*/usbmisc/lp*' \) \
      -printf '%f\n' 2>/dev/null | head -n 1)
    case "$node" in
      ttyACM*) [ -c "/dev/$node" ] && echo "/dev/$node" && return 0 ;;
      lp*) [ -c "/dev/usb/$node" ] && echo "/dev/usb/$node" && return 0 ;;
    esac
  done
  return 1
}
node_present() { host_node "$1" >/dev/null; }
node_gone() { ! node_present "$1"; }

# The relay between a printer's gadget end and its simulator; it ends at every unplug.
relay_start() {
  local name=$1 end pty
  end=$(cat "$state/$name.end")
  pty=$(cat "$state/$name.pty")
  wait_for 10 test -c "$end" || fail "$end did not appear"
  local options=""
  [[ "$end" == /dev/ttyGS* ]] && options=",raw,echo=0"
  socat "OPEN:$end$options" "OPEN:$pty,raw,echo=0" 2>>"$state/$name.relay.log" &
  echo $! >"$state/$name.relay"
}
relay_stop() {
  local pid
  pid=$(cat "$state/$1.relay" 2>/dev/null) || return 0
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -f "$state/$1.relay"
}

# plug NAME: connects the printer, waits for its node and starts its relay when it is served.
# A CDC printer's relay starts before it is connected, as a real printer is ready when its node
# appears: a client that opens the node at once (--wait) would otherwise write before the relay
# is there, and the gadget takes that in as socat opens its end, before socat has made it raw
# (echoed back, CR turned into LF). A printer-class end is opened once connected.
plug() {
  local name=$1 served=0 early=0
  [ -s "$state/$name.pty" ] && served=1
  [[ "$(cat "$state/$name.end")" == /dev/ttyGS* ]] && early=$served
  [ "$early" -eq 1 ] && relay_start "$name"
  cat "$state/$name.udc" >"$gadgets/$name/UDC"
  wait_for 20 node_present "$name" || fail "no node for $name after plugging it in"
  udevadm settle --timeout=20
  [ "$served" -eq 1 ] && [ "$early" -eq 0 ] && relay_start "$name"
  return 0
}
unplug() {
  echo "" >"$gadgets/$1/UDC"
  relay_stop "$1"
}

# Whether process $1 holds node $2 open, or has ended already.
opened_or_ended() {
  ls -l "/proc/$1/fd" 2>/dev/null | grep -q " -> $2\$" || ! kill -0 "$1" 2>/dev/null
}

# serve NAME SIMULATOR-ARGS...: starts a simulator for the printer (before plugging it in).
serve() {
  local name=$1
  shift
  # Gone before the start, so that only the new simulator's path can be read from it.
  rm -f "$state/$name.pty"
  "$simulator" "$@" >"$state/$name.pty" 2>"$state/$name.sim.log" &
  echo $! >"$state/$name.sim"
  wait_for 10 test -s "$state/$name.pty" || fail "the simulator for $name did not start"
}
sim_log() { cat "$state/$1.sim.log"; }
sim_signal() { kill "-$2" "$(cat "$state/$1.sim")"; }
# reserve NAME SIMULATOR-ARGS...: the printer's simulator started again with other options.
reserve() {
  local name=$1
  shift
  relay_stop "$name"
  kill "$(cat "$state/$name.sim")" 2>/dev/null
  wait "$(cat "$state/$name.sim")" 2>/dev/null
  serve "$name" "$@"
  node_present "$name" && relay_start "$name"
  return 0
}

# The link's own view of an unplug: unplugs the printer while usbvm_hangup_probe holds its node
# and checks that the link reports the hang-up within the bound (milliseconds).
check_hangup_noticed() {
  local name=$1 bound=$2 node start probe
  node=$(host_node "$name")
  as_user_exec "$Z3MQ_BUILD/tests/usbvm/usbvm_hangup_probe" "$node" >"$state/probe.out" 2>&1 &
  probe=$!
  wait_for 10 grep -q '^open$' "$state/probe.out" || fail "the probe could not open $node"
  start=$(now)
  unplug "$name"
  wait "$probe"
  local probe_status=$? took
  took=$(elapsed_ms "$start")
  note "probe on $node: $(tail -n 1 "$state/probe.out") ($probe_status, $took ms)"
  check "$name: the link reports the unplug as a hang-up" test "$probe_status" -eq 0
  check "$name: within $bound ms of the unplug (took $took ms)" test "$took" -le "$bound"
  plug "$name"
}

# A command ended by an unplug: started in the background with the client's arguments on the
# printer's node; the printer is unplugged the given milliseconds after the client has opened
# the node. Sets $status, $took_ms (from the unplug).
unplug_during() {
  local name=$1 after_ms=$2 node
  shift 2
  node=$(host_node "$name")
  as_user_exec "$client" --device "$node" "$@" >"$state/out" 2>"$state/err" &
  local command=$!
  wait_for 30 opened_or_ended "$command" "$node" || fail "the client did not open $node"
  sleep "$(printf '%d.%03d' $((after_ms / 1000)) $((after_ms % 1000)))"
  local start
  start=$(now)
  unplug "$name"
  wait "$command"
  status=$?
  took_ms=$(elapsed_ms "$start")
  note "z3mq $* unplugged after $after_ms ms -> $status, $took_ms ms after the unplug"
  sed 's/^/   err: /' "$state/err" | head -n 5
}

# How a command ended by an unplug must end: at once and not as a success; with exit code 8 the
# message names the step.
check_ended_by_unplug() {
  local what=$1 bound=$2
  check "$what: exits 8 (status $status)" test "$status" -eq 8
  check "$what: says the printer went away" grep -q "the printer went away while" "$state/err"
  check "$what: at once ($took_ms ms after the unplug)" test "$took_ms" -le "$bound"
}

# Scenario steps shared by both drivers. NAME is a served printer of the family q470 unless
# said otherwise; SIM-ARGS are the arguments its simulator was started with.

# The project's udev rule, as the package installs it (in the guest's RAM overlay only).
install_udev_rule() {
  cp "$Z3MQ_RIG/../../packaging/60-z3mq-printers.rules" /etc/udev/rules.d/
  udevadm control --reload
}

# check_doctor DRIVER: as the unprivileged user, the doctor finds the driver bound and a printer
# that answers.
check_doctor() {
  z3mq doctor
  check "doctor: a printer answers" test "$status" -eq 0
  check "doctor names the $1 driver" grep -q "$1" "$state/out"
}

# check_identity NAME ID (VID:PID as list prints it)
check_identity() {
  z3mq list
  check "list names $1 ($2) on its node" grep -q "^$(host_node "$1") *$2 " "$state/out"
  z3mq --device "$(host_node "$1")" info
  check "$1 answers info" test "$status" -eq 0
}

# keep_recording FILE NAME NODE FIELDS...: the client's recording of its last run, private as the
# client made it, handed to the host as NAME with that run's output (NODE as {device}) and the
# header fields the host must find in it (check-recordings.sh).
keep_recording() {
  local file=$1 name=$2 node=$3
  shift 3
  check "$name: the recording is private ($(stat -c %a "$file"))" test "$(stat -c %a "$file")" = 600
  cp "$file" "$Z3MQ_RECORDINGS/$name.jsonl"
  sed "s|$node|{device}|g" "$state/out" >"$Z3MQ_RECORDINGS/$name.out"
  printf '%s\n' "$@" >"$Z3MQ_RECORDINGS/$name.header"
}

# check_round_trips NAME FAMILY LINK ID: the document read through the driver is the one read
# from the same simulated printer on a pseudo-terminal, and writing it back is verified. The read
# through the driver is recorded as FAMILY-DRIVER-read, its header naming the link and ID.
check_round_trips() {
  local name=$1 family=$2 link=$3 id=$4 direct node driver
  node=$(host_node "$name")
  driver=$([ "$link" = cdc ] && echo cdc_acm || echo usblp)
  rm -f "$state/direct.pty" "$state/home/$name.jsonl"
  z3mq --device "$node" --settle 200 --record "$state/home/$name.jsonl" read
  check "$name: read" test "$status" -eq 0
  cp "$state/out" "$state/home/$name.json"
  keep_recording "$state/home/$name.jsonl" "$family-$driver-read" "$node" \
    "\"link\":\"$link\"" "\"family\":\"$family\"" "\"device\":\"$node\"" "\"usbId\":\"$id\""
  as_user_exec "$simulator" --family "$family" --link "$link" --serial "$(cat "$state/$name.serial")" \
    >"$state/direct.pty" 2>/dev/null &
  direct=$!
  wait_for 10 test -s "$state/direct.pty"
  z3mq --device "$(cat "$state/direct.pty")" --family "$family" --link "$link" --settle 0 \
    read -o "$state/home/$name.pty.json"
  kill "$direct"
  wait "$direct"
  check "$name: the document read through the driver equals the one read on a pseudo-terminal" \
    cmp "$state/home/$name.json" "$state/home/$name.pty.json"
  z3mq --device "$node" --settle 200 write --force "$state/home/$name.json"
  check "$name: write, verified by reading back" test "$status" -eq 0
}

# The milliseconds between a trace's "opened" and "closed" notes: the command's own time, without
# the client's start, which alone takes 2-7 s in a busy guest.
ms_of_day() {
  local h m s ms
  IFS=:. read -r h m s ms <<<"$1"
  echo $((((10#$h * 60 + 10#$m) * 60 + 10#$s) * 1000 + 10#$ms))
}
traced_ms() {
  local opened closed
  opened=$(sed -n 's/^[0-9-]* \([0-9:.]*\) *opened .*/\1/p' "$1")
  closed=$(sed -n 's/^[0-9-]* \([0-9:.]*\) *closed .*/\1/p' "$1")
  echo $(($(ms_of_day "$closed") - $(ms_of_day "$opened")))
}

# check_unanswered_requests: the requests whose answer nobody awaits (print-ascii, the same line
# for both families, and each family's print-setting-page) count as sent only once the printer
# took them. The served printers q470 and z3m take them: "sent", as fast as any request (well
# within the write bound of 500 ms). The plugged-in printer mute, whose end nobody reads, does
# not: exit 1 within the write bound plus a second, the request named, never "sent".
check_unanswered_requests() {
  local request family command trace=$state/home/trace.txt
  for request in "q470 print-ascii" "q470 print-setting-page" "z3m print-setting-page"; do
    read -r family command <<<"$request"
    rm -f "$trace"
    z3mq --device "$(host_node "$family")" --family "$family" --settle 0 --trace "$trace" "$command"
    check "$request on a printer that reads: exits 0 (status $status)" test "$status" -eq 0
    check "$request on a printer that reads: sent" grep -q "^sent the " "$state/out"
    check "$request on a printer that reads: in $(traced_ms "$trace") ms, under 500" \
      test "$(traced_ms "$trace")" -lt 500
    rm -f "$trace"
    z3mq --device "$(host_node mute)" --family "$family" --settle 0 --trace "$trace" "$command"
    check "$request on a printer that takes no data: exits 1 (status $status)" \
      test "$status" -eq 1
    check "$request on a printer that takes no data: names the request" \
      grep -q "did not take the " "$state/err"
    check "$request on a printer that takes no data: never sent" \
      bash -c "! grep -q 'sent' '$state/out'"
    check "$request on a printer that takes no data: in $(traced_ms "$trace") ms, at most 1500" \
      test "$(traced_ms "$trace")" -le 1500
  done
}

# check_unplug_ends_commands NAME SIM-ARGS...: an unplug while the client waits for an answer,
# during --settle and at a random point of a read chain ends the command; the printer answers
# again once it is back.
check_unplug_ends_commands() {
  local name=$1 try after
  shift
  reserve "$name" "$@" --mute-all
  unplug_during "$name" 500 --settle 0 --timeout 10000 info
  check_ended_by_unplug "$name: unplugged while waiting for an answer" 8000
  plug "$name"
  unplug_during "$name" 0 --settle 10000 info
  check_ended_by_unplug "$name: unplugged during --settle" 8000
  plug "$name"
  reserve "$name" "$@"
  for try in 1 2; do
    after=$((RANDOM % 400))
    unplug_during "$name" "$after" --settle 0 --timeout 10000 read
    if [ "$status" -eq 0 ]; then
      check "$name: finished before the unplug at $after ms, with the whole document" \
        cmp "$state/out" "$state/home/$name.json"
    else
      check_ended_by_unplug "$name: unplugged $after ms into a read" 8000
    fi
    plug "$name"
    z3mq --device "$(host_node "$name")" info
    check "$name: answers again once plugged back in" test "$status" -eq 0
  done
}

# check_monitor NAME ID (as in the interface name, VID_28E9&PID_018A): monitor across an unplug
# and a plug says the printer went away, lets go of its node, watches it again under the same
# node and name, and prints the reports sent before and after.
check_monitor() {
  local name=$1 id=$2 node monitor arrival removal
  node=$(host_node "$name")
  as_user_exec "$client" monitor >"$state/monitor.out" 2>"$state/monitor.err" &
  monitor=$!
  wait_for 10 grep -q "watching $node" "$state/monitor.err"
  sim_signal "$name" USR1
  check "monitor prints a report" wait_for 10 grep -q "^report " "$state/monitor.out"
  unplug "$name"
  check "monitor says the printer went away" wait_for 10 grep -q "went away" "$state/monitor.err"
  check "monitor prints the removal" wait_for 10 grep -q "^removal .*$id" "$state/monitor.out"
  plug "$name"
  check "the printer comes back under its old node" test "$(host_node "$name")" = "$node"
  check "monitor prints the arrival" wait_for 10 grep -q "^arrival .*$id" "$state/monitor.out"
  check "monitor watches the printer again" wait_for 10 \
    bash -c "[ \$(grep -c 'watching $node' '$state/monitor.err') -eq 2 ]"
  sim_signal "$name" USR1
  check "monitor prints the report sent after the plug" wait_for 10 \
    bash -c "[ \$(grep -c '^report ' '$state/monitor.out') -eq 2 ]"
  kill -INT "$monitor"
  wait "$monitor"
  check "monitor ends on Ctrl-C with 0" test $? -eq 0
  sed 's/^/   monitor: /' "$state/monitor.out" "$state/monitor.err"
  arrival=$(sed -n "s/^arrival \(.*$id.*\)/\1/p" "$state/monitor.out" | head -n 1)
  removal=$(sed -n "s/^removal \(.*$id.*\)/\1/p" "$state/monitor.out" | head -n 1)
  check "one printer, one name: removal $removal, arrival $arrival" test "$removal" = "$arrival"
}
