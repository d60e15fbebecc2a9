#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The long fuzzing campaign beside the bounded run of scripts/fuzz.sh:
#
#   scripts/fuzz-campaign.sh SECONDS CORES [TARGET...]
#
# runs each target (all of them by default) for SECONDS on CORES cores
# (one libFuzzer process per core, sharing their finds), starting from the seed corpus and the kept corpus
# in fuzz/corpus/<target>/, then merges what the run found into the kept
# corpus: only inputs that add coverage beyond the seeds stay, so the kept
# corpus stays small enough to commit. Prints each target's executions (all
# processes together) and the coverage that the seeds and the kept corpus
# reach (edges and features, as libFuzzer counts them); a crash leaves its
# input in build-fuzz-campaign/artifacts/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_OUT=${FUZZ_OUT:-build-fuzz-campaign}
source scripts/fuzz-common.sh

if [[ $# -lt 2 ]]; then
  echo "usage: $0 SECONDS CORES [TARGET...]" >&2
  exit 2
fi
seconds=$1
cores=$2
shift 2
targets=("${FUZZ_TARGETS[@]}")
if [[ $# -gt 0 ]]; then
  targets=("$@")
fi

fuzz_build
fuzz_seed
root=$PWD
mkdir -p "$FUZZ_OUT/artifacts"
status=0
summary=()
for target in "${targets[@]}"; do
  work=$root/$FUZZ_OUT/campaign/$target
  rm -rf "$work" "$work.merged" "$work.logs"
  mkdir -p "$work" "$work.merged" "$work.logs" "fuzz/corpus/$target"
  echo "== fuzzing $target for ${seconds}s on $cores cores"
  # One fuzzing process per core, each reloading the others' finds from the
  # first corpus directory; each writes its log into the logs directory.
  # A process that finds a crash stops and leaves its input in artifacts/;
  # the others go on, and what they found is still kept below.
  outcome=ok
  if ! (cd "$work.logs" && "$root/$FUZZ_OUT/fuzz_$target" -jobs="$cores" -workers="$cores" \
      -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$root/$FUZZ_OUT/artifacts/$target-" \
      "$work" "$root/$FUZZ_SEEDS/$target" "$root/fuzz/corpus/$target" > /dev/null 2>&1); then
    echo "fuzz_$target found a fault; see $work.logs and $FUZZ_OUT/artifacts/"
    grep -h -A12 -E "ERROR|deadly signal" "$work.logs"/fuzz-*.log | head -n 40
    outcome="FAULT FOUND"
    status=1
  fi
  executions=$(cat "$work.logs"/fuzz-*.log |
    awk '/stat::number_of_executed_units/ { sum += $2 } END { print sum + 0 }')

  # Keep what adds coverage beyond the seeds: merge the seeds first, then
  # the old kept corpus and the run's finds; what the merge added is kept.
  cp "$FUZZ_SEEDS/$target"/* "$work.merged/" 2> /dev/null || true
  "$FUZZ_OUT/fuzz_$target" -merge=1 "$work.merged" "fuzz/corpus/$target" "$work" \
    > "$FUZZ_OUT/merge_$target.log" 2>&1
  rm -f "fuzz/corpus/$target"/*
  for file in "$work.merged"/*; do
    [[ -e $FUZZ_SEEDS/$target/$(basename "$file") ]] || cp "$file" "fuzz/corpus/$target/"
  done
  # The coverage that the seeds and the kept corpus reach together.
  coverage=$("$FUZZ_OUT/fuzz_$target" -runs=0 "$work.merged" 2>&1 |
    grep -oE 'INITED cov: [0-9]+ ft: [0-9]+' | sed 's/INITED //')
  kept=$(find "fuzz/corpus/$target" -type f | wc -l)
  size=$(du -sh --apparent-size "fuzz/corpus/$target" | cut -f1)
  summary+=("$target: $executions executions, $coverage, kept corpus $kept files ($size): $outcome")
done

echo "== campaign of ${seconds}s on $cores cores (cov: edges, ft: features)"
printf '%s\n' "${summary[@]}"
exit $status
