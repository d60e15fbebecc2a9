#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The newest entry of the Debian changelog $1 is of the version $2 (the
# project's own, in CMakeLists.txt), and the changelog parses.
set -euo pipefail
changelog=$1
expected=$2
version=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [[ $version != "$expected" ]]; then
  echo "$changelog names $version, the project is $expected: add an entry for $expected at its top"
  exit 1
fi
echo "$changelog names $version"
