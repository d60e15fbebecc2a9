#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Two home networks behind routers that translate addresses, and a public
# network between them, made of network namespaces for the tests of games
# that meet in the lobby and connect through the routers. Needs root.
#
#   PREFIX-pub  the public network (a bridge "hub", 203.0.113.0/24) where the
#               lobby and STUN/TURN servers listen on 203.0.113.1; the
#               routers' way to everything else
#   PREFIX-ra   router A: 203.0.113.2 outside, 10.0.1.1 inside
#   PREFIX-rb   router B: 203.0.113.3 outside, 10.0.2.1 inside
#   PREFIX-a    a home computer behind A at 10.0.1.2
#   PREFIX-b    a home computer behind B at 10.0.2.2
#
#   nat_network.sh up PREFIX keeping|symmetric
#   nat_network.sh down PREFIX
#
# "keeping" routers keep one outside port for an inside address and port
# whatever the destination (endpoint-independent mapping), as most home
# routers do, so that the address a STUN server saw reaches the game once
# the game has sent towards its peer. "symmetric" routers pick a random
# outside port for every destination, so that only a relay helps. Both
# let in only replies to what went out.
set -eu

prefix=$2
case "$1" in
up)
  case "$3" in
  keeping) flags= ;;
  symmetric) flags=fully-random ;;
  *) echo "$0: keeping or symmetric, not $3" >&2; exit 2 ;;
  esac
  for name in pub ra rb a b; do
    ip netns add "$prefix-$name"
    ip -n "$prefix-$name" link set lo up
  done
  ip -n "$prefix-pub" link add name hub type bridge
  ip -n "$prefix-pub" addr add 203.0.113.1/24 dev hub
  ip -n "$prefix-pub" link set hub up
  # Packets to addresses nobody has here (a peer's home address) go to a
  # gateway whose hardware address no one has and vanish, as on the
  # internet, instead of failing to send: coturn ends a relay whose send to
  # a peer fails.
  ip -n "$prefix-pub" neigh add 203.0.113.254 lladdr 02:00:00:00:00:fe dev hub nud permanent
  ip -n "$prefix-pub" route add default via 203.0.113.254
  n=2
  for side in a b; do
    router=$prefix-r$side
    home=$prefix-$side
    net=$([ "$side" = a ] && echo 1 || echo 2)
    ip -n "$prefix-pub" link add name "w$side" type veth peer name wan netns "$router"
    ip -n "$prefix-pub" link set "w$side" master hub up
    ip -n "$router" addr add "203.0.113.$n/24" dev wan
    ip -n "$router" link set wan up
    ip -n "$router" route add default via 203.0.113.1
    ip -n "$router" link add name lan type veth peer name eth0 netns "$home"
    ip -n "$router" addr add "10.0.$net.1/24" dev lan
    ip -n "$router" link set lan up
    ip -n "$home" addr add "10.0.$net.2/24" dev eth0
    ip -n "$home" link set eth0 up
    ip -n "$home" route add default via "10.0.$net.1"
    ip netns exec "$router" sh -c 'echo 1 > /proc/sys/net/ipv4/ip_forward'
    ip netns exec "$router" nft -f - <<NFT
table ip home {
  chain outward {
    type nat hook postrouting priority srcnat; policy accept;
    oifname "wan" masquerade $flags
  }
  # What comes unasked from outside to the router itself is dropped before
  # the connection tracking keeps it: a kept entry for a peer's first
  # packet would take the very address and port pair that the reply from
  # inside then needs, and the router would move that reply to another port.
  chain towards {
    type filter hook input priority filter; policy accept;
    iifname "wan" ct state new drop
  }
  chain through {
    type filter hook forward priority filter; policy drop;
    iifname "lan" oifname "wan" accept
    ct state established,related accept
  }
}
NFT
    n=$((n + 1))
  done
  ;;
down)
  for name in a b ra rb pub; do
    ip netns del "$prefix-$name" 2>/dev/null || true
  done
  ;;
*)
  echo "usage: $0 up PREFIX keeping|symmetric | down PREFIX" >&2
  exit 2
  ;;
esac
