#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets the machine up, builds, and starts the game; arguments go to the game
# (valdoran3d --help lists them). A compiler's warning does not stop the
# build here (scripts/test.sh makes warnings errors).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DVALDORAN_TESTS=OFF -DVALDORAN_BENCHMARKS=OFF -DVALDORAN_WERROR=OFF
exec build/valdoran3d "$@"
