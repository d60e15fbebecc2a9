#!/usr/bin/env bash
# Builds the asset readers' and the settings file reader's libFuzzer targets
# with clang (AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# for a bounded time, seeded from the test fixture builder, from the generated
# art in build/ when present, and from fuzz/settings_seed.ini.
# FUZZ_SECONDS sets the time per target (default 60).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
out=build-fuzz
cmake -S fuzz -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$out" -j "$(nproc)"

corpus=$out/corpus
"$out/make_corpus" "$corpus"
for kind in tga bmp 3ds; do
  upper=$(tr '[:lower:]' '[:upper:]' <<< "$kind")
  for dir in build/Assets build/Avatars; do
    [[ -d $dir ]] || continue
    find "$dir" -maxdepth 1 -type f \( -name "*.$kind" -o -name "*.$upper" \) -size -2M \
      -exec cp -f {} "$corpus/$kind/" \;
  done
done

mkdir -p "$corpus/settings"
cp -f fuzz/settings_seed.ini "$corpus/settings/"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for kind in tga bmp 3ds settings; do
  echo "== fuzzing the $kind reader for ${seconds}s"
  mkdir -p "$out/artifacts"
  if ! "$out/fuzz_$kind" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$out/artifacts/$kind-" "$corpus/$kind" > "$out/fuzz_$kind.log" 2>&1; then
    echo "fuzz_$kind failed; see $out/fuzz_$kind.log and $out/artifacts/"
    tail -n 40 "$out/fuzz_$kind.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$out/fuzz_$kind.log" || true
  fi
done
exit $status
