# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/fuzz.sh and scripts/fuzz-campaign.sh (sourced, not run):
# the list of fuzz targets, the clang build of fuzz/, and the seed corpus.

# Every fuzz target, by the name after fuzz_; a new target joins this list.
FUZZ_TARGETS=(tga bmp 3ds message settings record)

# The build directory; the campaign keeps one of its own, so that the
# bounded run can build while a campaign runs.
FUZZ_OUT=${FUZZ_OUT:-build-fuzz}
FUZZ_SEEDS=$FUZZ_OUT/corpus

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Builds every target with AddressSanitizer and UndefinedBehaviorSanitizer.
fuzz_build() {
  cmake -S fuzz -B "$FUZZ_OUT" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    > /dev/null
  cmake --build "$FUZZ_OUT" -j "$(nproc)"
}

# Writes the seed corpus of every target into $FUZZ_SEEDS/<target>: files
# from the test fixture builder, the generated art in build/ when present,
# and fuzz/settings_seed.ini.
fuzz_seed() {
  "$FUZZ_OUT/make_corpus" "$FUZZ_SEEDS"
  local kind upper dir target
  for kind in tga bmp 3ds; do
    upper=$(tr '[:lower:]' '[:upper:]' <<< "$kind")
    for dir in build/Assets build/Avatars; do
      [[ -d $dir ]] || continue
      find "$dir" -maxdepth 1 -type f \( -name "*.$kind" -o -name "*.$upper" \) -size -2M \
        -exec cp -f {} "$FUZZ_SEEDS/$kind/" \;
    done
  done
  for target in "${FUZZ_TARGETS[@]}"; do
    mkdir -p "$FUZZ_SEEDS/$target"
  done
  cp -f fuzz/settings_seed.ini "$FUZZ_SEEDS/settings/"
}

# The kept corpus of a target (committed, grown by the campaign), if any.
fuzz_kept() {
  [[ -d fuzz/corpus/$1 ]] && echo "fuzz/corpus/$1"
  return 0
}
