#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the lobby (Prosody) and STUN/TURN (coturn) for a LAN party or a
# test, from the configurations in data/server/, with everything they write
# in one folder of their own.
#
#   scripts/lobby-server.sh run FOLDER     in the foreground: prints "ready"
#                                          once both listen, stops both on
#                                          SIGTERM or SIGINT
#   scripts/lobby-server.sh start FOLDER   the same in the background
#   scripts/lobby-server.sh stop FOLDER    stops what start started
#
# Settings, from the environment:
#   LOBBY_ADDRESS  the address both listen on (127.0.0.1)
#   LOBBY_DOMAIN   the XMPP domain (localhost); players with an account log
#                  in at it, anonymous ones at guest.DOMAIN, the room is
#                  lobby@lobby.DOMAIN
#   XMPP_PORT      the lobby's port (5222)
#   TURN_PORT      the STUN/TURN port (3478), relays on RELAY_MIN_PORT to
#                  RELAY_MAX_PORT (49160 to 49200)
#   TURN_SECRET    the secret TURN credentials are made from (a random one,
#                  kept in FOLDER/turn-secret)
#   LOBBY_CERT, LOBBY_KEY  the server's certificate and key; without them a
#                  self-signed pair is made in FOLDER (lobby.crt is then the
#                  certificate a game names to trust this server)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

command=${1:-}
run=${2:-}
if [[ -z "$command" || -z "$run" ]]; then
  sed -n '3,25p' "$0" >&2
  exit 2
fi
mkdir -p "$run"
run=$(cd "$run" && pwd)

address=${LOBBY_ADDRESS:-127.0.0.1}
domain=${LOBBY_DOMAIN:-localhost}
xmpp_port=${XMPP_PORT:-5222}
turn_port=${TURN_PORT:-3478}
relay_min=${RELAY_MIN_PORT:-49160}
relay_max=${RELAY_MAX_PORT:-49200}

# The configurations with their @WORDS@ filled in.
render() {
  sed -e "s|@RUN@|$run|g" -e "s|@ADDRESS@|$address|g" -e "s|@DOMAIN@|$domain|g" \
      -e "s|@XMPP_PORT@|$xmpp_port|g" -e "s|@TURN_PORT@|$turn_port|g" \
      -e "s|@RELAY_MIN_PORT@|$relay_min|g" -e "s|@RELAY_MAX_PORT@|$relay_max|g" \
      -e "s|@SECRET@|$secret|g" "$1" > "$2"
}

prepare() {
  mkdir -p "$run/data"
  chmod 700 "$run/data"
  if [[ -n "${TURN_SECRET:-}" ]]; then
    secret=$TURN_SECRET
  else
    [[ -f "$run/turn-secret" ]] || (umask 077; openssl rand -hex 24 > "$run/turn-secret")
    secret=$(cat "$run/turn-secret")
  fi
  if [[ -n "${LOBBY_CERT:-}" ]]; then
    cp "$LOBBY_CERT" "$run/lobby.crt"
    (umask 077; cp "$LOBBY_KEY" "$run/lobby.key")
  elif [[ ! -f "$run/lobby.crt" ]]; then
    (umask 077
     openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=$domain" \
       -addext "subjectAltName=DNS:$domain,DNS:guest.$domain,DNS:lobby.$domain" \
       -keyout "$run/lobby.key" -out "$run/lobby.crt" 2>/dev/null)
    chmod 644 "$run/lobby.crt"
  fi
  (umask 077
   render "$here/data/server/prosody.cfg.lua.in" "$run/prosody.cfg.lua"
   render "$here/data/server/turnserver.conf.in" "$run/turnserver.conf"
   # On loopback (a test) the games' relayed ends are loopback addresses too,
   # which coturn refuses as peers unless told.
   if [[ "$address" == 127.* ]]; then echo allow-loopback-peers >> "$run/turnserver.conf"; fi)
}

# Whether something listens on TCP port $1, or UDP port $2.
listening_tcp() { [[ -n "$(ss -Hltn "sport = :$1")" ]]; }
listening_udp() { [[ -n "$(ss -Hlun "sport = :$1")" ]]; }

run_both() {
  prepare
  prosody --config "$run/prosody.cfg.lua" -F >"$run/prosody.out" 2>&1 &
  prosody_pid=$!
  turnserver -c "$run/turnserver.conf" >"$run/turnserver.out" 2>&1 &
  turn_pid=$!
  # Each server gets 10 s to end on SIGTERM, then SIGKILL: Debian 12's
  # Prosody can hang in its shutdown when a client disconnects at the same
  # moment (mod_c2s calls a closed connection's close), and a stop must
  # always end.
  stop_both() {
    kill "$prosody_pid" "$turn_pid" 2>/dev/null || true
    local until=$((SECONDS + 10))
    while kill -0 "$prosody_pid" 2>/dev/null || kill -0 "$turn_pid" 2>/dev/null; do
      if ((SECONDS >= until)); then
        kill -KILL "$prosody_pid" "$turn_pid" 2>/dev/null || true
        break
      fi
      sleep 0.05
    done
    wait "$prosody_pid" "$turn_pid" 2>/dev/null || true
  }
  trap 'stop_both; exit 0' TERM INT
  # Both are ready once their ports listen; either ending first is a fault.
  deadline=$((SECONDS + 30))
  until listening_tcp "$xmpp_port" && listening_udp "$turn_port"; do
    if ! kill -0 "$prosody_pid" 2>/dev/null || ! kill -0 "$turn_pid" 2>/dev/null ||
       ((SECONDS > deadline)); then
      echo "the lobby servers did not start; see $run/*.out and $run/*.log" >&2
      stop_both
      exit 1
    fi
    sleep 0.05
  done
  echo ready
  # Wait until a signal comes or a server ends.
  wait -n "$prosody_pid" "$turn_pid" || true
  echo "a lobby server ended; see $run/*.out and $run/*.log" >&2
  stop_both
  exit 1
}

case "$command" in
run)
  run_both
  ;;
start)
  if [[ -f "$run/script.pid" ]] && kill -0 "$(cat "$run/script.pid")" 2>/dev/null; then
    echo "already running (process $(cat "$run/script.pid"))" >&2
    exit 1
  fi
  fifo="$run/ready"
  rm -f "$fifo"
  mkfifo "$fifo"
  setsid "$0" run "$run" >"$fifo" 2>"$run/script.err" </dev/null &
  echo $! > "$run/script.pid"
  if read -r line <"$fifo" && [[ "$line" == ready ]]; then
    rm -f "$fifo"
    echo "Lobby on $address:$xmpp_port (domain $domain, room lobby@lobby.$domain), STUN/TURN on $address:$turn_port"
  else
    rm -f "$fifo"
    cat "$run/script.err" >&2
    exit 1
  fi
  ;;
stop)
  [[ -f "$run/script.pid" ]] || exit 0
  pid=$(cat "$run/script.pid")
  rm -f "$run/script.pid"
  kill "$pid" 2>/dev/null || exit 0
  while kill -0 "$pid" 2>/dev/null; do
    [[ "$(ps -o stat= -p "$pid" | cut -c1)" == Z ]] && break
    sleep 0.05
  done
  ;;
*)
  sed -n '3,25p' "$0" >&2
  exit 2
  ;;
esac
