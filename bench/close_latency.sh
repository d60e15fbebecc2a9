#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How soon the program ends after a close request (SIGTERM, which it takes as
# the window's close box): the time from the signal to the process's end,
# its exit code, for ROUNDS starts (default 20) at each of these moments:
#   dialog          the display dialog just shown
#   window appears  the main window just shown (the game still loading)
#   idle            the main menu left alone for IDLE_SECONDS (default 2),
#                   the loop asleep waiting for events
# Prints the median and the longest time of each, and the exit codes seen.
# The time includes the program's own ending (the settings saved, the window
# and the GL context let go). Run it pinned, e.g.
#   taskset -c 8,9 bench/close_latency.sh
# PROGRAM names another build (beside its data folders). Needs xdotool;
# without DISPLAY it runs itself under xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${PROGRAM:-build/valdoran3d}
rounds=${ROUNDS:-20}
idle=${IDLE_SECONDS:-2}

if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$0" "$@"
fi

scratch=$(mktemp -d)
pid=
cleanup() {
  if [[ -n "$pid" ]]; then
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT

now_us() {
  local t
  t=$(date +%s%N)
  echo $((t / 1000))
}

# Waits until the program shows a window titled $1 ("" for any); false after 60 s.
wait_for_window() {
  local deadline=$(($(date +%s) + 60))
  while (($(date +%s) < deadline)); do
    local id
    for id in $(xdotool search --all --onlyvisible --pid "$pid" 2> /dev/null); do
      if [[ -z "$1" || "$(xdotool getwindowname "$id" 2> /dev/null)" == "$1" ]]; then
        return 0
      fi
    done
    sleep 0.01
  done
  return 1
}

# One start: $1 "dialog", "appears" or "idle". Prints the milliseconds from
# the signal to the end, and the exit code.
one_start() {
  rm -rf "$scratch/config"
  mkdir -p "$scratch/config/valdoran3d"
  if [[ "$1" != dialog ]]; then
    echo "ask_display_settings = false" > "$scratch/config/valdoran3d/settings.ini"
  fi
  # Its temporary folder too, which the sound library writes to when no
  # runtime folder is set, goes with the scratch folder.
  XDG_CONFIG_HOME=$scratch/config TMPDIR=$scratch NO_AT_BRIDGE=1 "$program" > /dev/null 2>&1 &
  pid=$!
  if [[ "$1" == dialog ]]; then
    wait_for_window Valdoran || true
  else
    wait_for_window Valdoran3D || true
  fi
  if [[ "$1" == idle ]]; then
    sleep "$idle"
  fi
  local from
  from=$(now_us)
  kill -TERM "$pid"
  while [[ -e /proc/$pid/stat ]] && [[ "$(cut -d' ' -f3 /proc/$pid/stat 2> /dev/null)" != Z ]]; do
    sleep 0.001
  done
  local to code=0
  to=$(now_us)
  wait "$pid" || code=$?
  pid=
  echo "$(((to - from + 500) / 1000)) $code"
}

printf "%-16s %8s %8s  %s\n" moment "median" "longest" "exit codes"
for moment in dialog appears idle; do
  results=()
  for ((round = 0; round < rounds; ++round)); do
    results+=("$(one_start "$moment")")
  done
  times=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | sort -n)
  median=$(sed -n "$(((rounds + 1) / 2))p" <<< "$times")
  longest=$(tail -n 1 <<< "$times")
  codes=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | sort | uniq -c | awk '{printf "%s x%s ", $2, $1}')
  label=$moment
  [[ $moment == appears ]] && label="window appears"
  printf "%-16s %6s ms %6s ms  %s\n" "$label" "$median" "$longest" "$codes"
done
