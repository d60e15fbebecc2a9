#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A local network of its own for the tests of games found on the network:
# a network namespace with a veth pair (multicast-capable interfaces), a
# D-Bus system bus of its own in a folder, and an Avahi daemon in the
# namespace on that bus. Nothing reaches the machine's own network or its
# system bus. Needs root.
#
#   mdns_network.sh up NAME          makes namespace NAME
#   mdns_network.sh down NAME        removes it
#   mdns_network.sh bus DIR          becomes the bus at DIR/bus; prints its
#                                    address once it listens
#   mdns_network.sh avahi DIR NAME   becomes the Avahi daemon in NAME on the
#                                    bus at DIR/bus
#
# `bus` and `avahi` replace the shell by the server, so that whoever started
# them ends them by that process id and collects them.
set -eu

case "$1" in
up)
  ip netns add "$2"
  ip -n "$2" link set lo up
  ip -n "$2" link add va type veth peer name vb
  ip -n "$2" addr add 10.87.0.1/24 dev va
  ip -n "$2" addr add 10.87.0.2/24 dev vb
  ip -n "$2" link set va multicast on up
  ip -n "$2" link set vb multicast on up
  ;;
down)
  ip netns del "$2"
  ;;
bus)
  cat > "$2/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$2/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
  exec dbus-daemon --config-file="$2/bus.conf" --nofork --nopidfile --print-address=1
  ;;
avahi)
  cat > "$2/avahi.conf" <<CONF
[server]
host-name=valdoran-$3
use-ipv4=yes
use-ipv6=no
allow-interfaces=va
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
  # `ip netns exec` gives the daemon a mount namespace of its own, where a
  # fresh /run holds its pid file and socket apart from any other daemon's.
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$2/bus"
  exec ip netns exec "$3" sh -c "mount -t tmpfs none /run && mkdir /run/avahi-daemon &&
    exec avahi-daemon -f '$2/avahi.conf' --no-drop-root --no-chroot --no-rlimits --no-proc-title"
  ;;
*)
  echo "usage: $0 up|down NAME | bus DIR | avahi DIR NAME" >&2
  exit 2
  ;;
esac
