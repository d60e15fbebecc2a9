#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, seeded from
# the test fixture builder, from the generated art in build/ when present,
# and from the kept corpus in fuzz/corpus/<target>/ (grown by
# scripts/fuzz-campaign.sh). FUZZ_SECONDS sets the time per target
# (default 60); arguments, when given, name the targets to run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-common.sh

targets=("${FUZZ_TARGETS[@]}")
if [[ $# -gt 0 ]]; then
  targets=("$@")
fi
seconds=${FUZZ_SECONDS:-60}

fuzz_build
fuzz_seed
mkdir -p "$FUZZ_OUT/artifacts"
status=0
for target in "${targets[@]}"; do
  echo "== fuzzing $target for ${seconds}s"
  log=$FUZZ_OUT/fuzz_$target.log
  # New units go into the first directory, the build's; the kept corpus is
  # only read.
  # shellcheck disable=SC2046
  if ! "$FUZZ_OUT/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$FUZZ_OUT/artifacts/$target-" "$FUZZ_SEEDS/$target" \
      $(fuzz_kept "$target") > "$log" 2>&1; then
    echo "fuzz_$target failed; see $log and $FUZZ_OUT/artifacts/"
    tail -n 40 "$log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$log" || true
  fi
done
exit $status
