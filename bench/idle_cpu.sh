#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's processor time while it waits. Starts the built program in an
# 800 x 600 window (its own settings file: no display dialog, fixed-function
# shading), works it with xdotool as a player would, and samples the
# process's user and system time (all threads, /proc/PID/stat) for
# SAMPLE_SECONDS in each of these states:
#   menu, just shown     the main menu in its first seconds (the arrow swings)
#   menu, left alone     the main menu some seconds later
#   match, waiting       a match at one computer, red to move, nothing selected
#   match, sound on      the same with the sound through SDL's disk driver
#                        into /dev/null (the mixing thread running)
#   die just selected    the first seconds after a click selected a die
#   die selected, alone  the same some seconds later
#   fpson                the same with "fpson" typed in the console
#   network, waiting     a network match on loopback, the joiner waiting for
#                        the host's move
# With SAMPLE_SECONDS and REST_SECONDS at their defaults (10 and 5) the
# "alone" samples start 15 s after the last input. Prints, for each, the
# percentage of one core and the thread wake-ups a second (voluntary context
# switches of all threads). Run it pinned, e.g.
#   taskset -c 8,9 bench/idle_cpu.sh
# PROGRAMS may name several builds (each beside its data folders) to compare
# them in one run: PROGRAMS="old/valdoran3d build/valdoran3d".
# Needs xdotool; without DISPLAY it runs itself under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

programs=${PROGRAMS:-build/valdoran3d}
sample=${SAMPLE_SECONDS:-10}
# After a sample of the first seconds, until the ambient motion has come to rest.
rest=${REST_SECONDS:-5}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$0" "$@"
fi

scratch=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do
    kill "$p" 2> /dev/null || true
    wait "$p" 2> /dev/null || true
  done
  rm -rf "$scratch"
}
trap cleanup EXIT

ticks_per_second=$(getconf CLK_TCK)

# User plus system time of the whole process, in clock ticks.
cpu_ticks() {
  local stat
  stat=$(< "/proc/$1/stat")
  stat=${stat##*) }
  # utime and stime are fields 14 and 15; after the name, 12 and 13.
  awk '{print $12 + $13}' <<< "$stat"
}

# Voluntary context switches of all the process's threads.
wakeups() {
  cat /proc/"$1"/task/*/status 2> /dev/null |
    awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}

now() { date +%s.%N; }

# Prints one line: the state's name, % of one core, wake-ups a second.
measure() {
  local name=$1 pid=$2
  local t0 w0 c0 t1 w1 c1
  c0=$(cpu_ticks "$pid")
  w0=$(wakeups "$pid")
  t0=$(now)
  sleep "$sample"
  c1=$(cpu_ticks "$pid")
  w1=$(wakeups "$pid")
  t1=$(now)
  awk -v name="$name" -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v t0="$t0" -v t1="$t1" \
    -v hz="$ticks_per_second" \
    'BEGIN {s = t1 - t0; printf "%-20s %7.2f %% of one core %9.1f wake-ups/s\n", name, 100 * c / hz / s, w / s}'
}

# Starts the program with its own settings folder `$1` and further
# arguments; sets `started` to its process id.
start_program() {
  local home=$1
  shift
  mkdir -p "$scratch/$home/valdoran3d"
  cat > "$scratch/$home/valdoran3d/settings.ini" << EOF
ask_display_settings = false
fullscreen = false
screen_width = 800
screen_height = 600
shading = fixed
shadows = false
reflections = false
$EXTRA_SETTINGS
EOF
  # shellcheck disable=SC2086 # SOUND_ENV holds whole NAME=value words
  env XDG_CONFIG_HOME="$scratch/$home" ${SOUND_ENV:-} "$program" --log-file "$scratch/$home.log" "$@" &
  started=$!
  pids+=("$started")
}

# The main window of process `$1`.
main_window() {
  local id
  for _ in $(seq 100); do
    for id in $(xdotool search --all --onlyvisible --pid "$1" 2> /dev/null); do
      if [[ $(xdotool getwindowname "$id" 2> /dev/null) == Valdoran3D ]]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.2
  done
  echo "the main window of $1 did not appear" >&2
  return 1
}

keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" key --delay 50 "$@"
}

wait_for_log() {
  for _ in $(seq 150); do
    grep -q "$2" "$scratch/$1.log" 2> /dev/null && return 0
    sleep 0.2
  done
  echo "\"$2\" never appeared in the $1 log" >&2
  return 1
}

# Every state in turn for one build.
measure_program() {
  program=$1
  echo "== $program while it waits, ${sample} s samples"

  EXTRA_SETTINGS=""
  start_program local
  pid=$started
  window=$(main_window "$pid")
  sleep 0.5
  measure "menu, just shown" "$pid"
  sleep "$rest"
  measure "menu, left alone" "$pid"

  keys "$window" Return # Start Game: a match at one computer
  wait_for_log local "Starting game"
  sleep 2
  measure "match, waiting" "$pid"

  SOUND_ENV="SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null"
  start_program sound
  SOUND_ENV=""
  sounding=$started
  sound_window=$(main_window "$sounding")
  wait_for_log sound "Sound through the disk driver"
  keys "$sound_window" Return
  wait_for_log sound "Starting game"
  sleep 2
  measure "match, sound on" "$sounding"
  kill "$sounding"
  wait "$sounding" 2> /dev/null || true

  # The fourth red die from the left in the front row, as red sees the
  # board in an 800 x 600 window.
  xdotool mousemove --window "$window" 310 425 click 1
  sleep 0.5
  measure "die just selected" "$pid"
  sleep "$rest"
  measure "die selected, alone" "$pid"

  # The console takes typing once it has slid open.
  keys "$window" grave
  sleep 1
  keys "$window" f p s o n Return
  sleep 0.5
  keys "$window" grave
  sleep 1
  measure "fpson" "$pid"
  kill "$pid"
  wait "$pid" 2> /dev/null || true

  # A network match on loopback: the joiner waits while the host's side
  # moves.
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  EXTRA_SETTINGS=""
  start_program host --host "$port" --name Hoster
  host=$started
  EXTRA_SETTINGS=$'network_game = true\nlocal_colour = green'
  start_program join --join "127.0.0.1:$port" --name Joiner
  joiner=$started
  wait_for_log host "Starting game"
  wait_for_log join "Starting game"
  sleep "$rest"
  measure "network, waiting" "$joiner"
  kill "$host" "$joiner"
  wait "$host" "$joiner" 2> /dev/null || true
}

for p in $programs; do
  measure_program "$p"
done
