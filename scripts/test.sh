#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets the machine up and builds, every build with warnings as errors: the
# ordinary build, a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, a Release build (the program and the tests,
# compiled only) and the Debian packages, built with Debian's own flags
# (scripts/package.sh, which also compiles the tests with them, checks what
# the packages hold and runs lintian on them). Then runs every test of the
# first two builds, each under its own Xvfb display with Mesa's GL, first by
# CTest (one process per test), then the whole test binary as one process in
# shuffled order for three seeds (SHUFFLE_SEEDS), then the fuzz targets for a
# bounded time; then checks that nothing was left in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
# Tests and benchmarks on, whatever an earlier scripts/play.sh left in the cache.
scripts/setup.sh -DVALDORAN_TESTS=ON -DVALDORAN_BENCHMARKS=ON -DVALDORAN_WERROR=ON

jobs=$(nproc)
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Asan -DVALDORAN_BENCHMARKS=OFF -DVALDORAN_WERROR=ON > /dev/null
cmake --build build-asan -j "$jobs"

# The optimisations of a Release build (-O3) see code that others do not:
# the program and the tests must compile there too.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DVALDORAN_BENCHMARKS=OFF -DVALDORAN_WERROR=ON > /dev/null
cmake --build build-release -j "$jobs" --target valdoran3d valdoran_tests

# The Debian packages, into build-debian/package/, checked and linted.
scripts/package.sh -DVALDORAN_TESTS=ON -DVALDORAN_WERROR=ON

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX")

# Every test removes what it makes: the tests run with a temporary folder of
# their own, which must be as empty afterwards as before (each test process
# also checks the folder it makes inside it).
system_tmp=${TMPDIR:-/tmp}
TMPDIR=$(mktemp -d "$system_tmp/valdoran-test-run-XXXXXX")
export TMPDIR

# A test that fails fails the run; none is run again. (LeakSanitizer's tracer
# no longer dies at the exit of a process that passed: the sanitizer build
# turns off the runtime's misreading of dynamic TLS, see
# src/platform/sanitizer_options.cpp.)
status=0
for dir in build build-asan; do
  echo "== tests in $dir"
  "${xvfb[@]}" ctest --test-dir "$dir" -j "$jobs" --output-on-failure || status=1
done

# Every test must hold whatever ran before it in the same process.
for dir in build build-asan; do
  for seed in ${SHUFFLE_SEEDS:-1 2 3}; do
    echo "== one process, shuffled with seed $seed, in $dir"
    (cd "$dir" && "${xvfb[@]}" tests/valdoran_tests --gtest_shuffle --gtest_random_seed="$seed" \
      --gtest_brief=1) || status=1
  done
done

if [[ -x scripts/fuzz.sh ]]; then
  scripts/fuzz.sh || status=1
fi

if [[ -n "$(ls -A "$TMPDIR")" ]]; then
  echo "== the tests left behind in the temporary folder:"
  ls -A "$TMPDIR"
  status=1
fi
rm -rf "$TMPDIR"
exit $status
