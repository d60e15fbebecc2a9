#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the two Debian packages into build-debian/package/: valdoran3d (the
# program in /usr/games) and valdoran3d-data (its data, the same on every
# architecture). The build uses Debian's own flags (build type None, the
# flags of dpkg-buildflags with every hardening feature) and the layout of a
# Debian package; arguments go to CMake (scripts/test.sh adds warnings as
# errors and the tests, to compile them with these flags too). Then checks
# what the packages hold (tests/package/check_package.sh) and runs lintian
# on both, which fails on any error or warning. Run scripts/setup.sh first
# on a fresh machine: it installs the tools.
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build-debian
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_FLAGS="$cppflags $(dpkg-buildflags --get CFLAGS)" \
  -DCMAKE_CXX_FLAGS="$cppflags $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DVALDORAN_PACKAGE_DOCS=ON \
  -DVALDORAN_TESTS=OFF -DVALDORAN_BENCHMARKS=OFF "$@" > /dev/null
cmake --build "$dir" -j "$(nproc)"

rm -f "$dir"/package/*.deb
(cd "$dir" && cpack -G DEB > /dev/null)
debs=("$dir"/package/*.deb)
echo "== packages: ${debs[*]}"
app_id=$(basename "$dir"/data/*.desktop .desktop)
tests/package/check_package.sh "$dir/package" "$app_id"
# Errors and warnings fail; informational tags are shown too, not counted.
lintian --fail-on error,warning --display-info "${debs[@]}"
echo "== lintian: no error or warning in ${debs[*]##*/}"
