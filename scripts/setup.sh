#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing and builds the program into
# build/. Run as root or as a user who may use sudo.
set -euo pipefail
cd "$(dirname "$0")/.."

# The tests' servers only for a build with the tests.
lists=(scripts/debian-packages.txt)
for argument in "$@"; do
  [[ "$argument" == -DVALDORAN_TESTS=ON ]] && lists+=(scripts/test-packages.txt)
done

packages=()
while read -r name; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  if ! dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed"; then
    packages+=("$name")
  fi
done < <(cat "${lists[@]}")

if ((${#packages[@]})); then
  sudo=()
  [[ $(id -u) -ne 0 ]] && sudo=(sudo)
  echo "Installing: ${packages[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
cmake --build build -j "$jobs"
