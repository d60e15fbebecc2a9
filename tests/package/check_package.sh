#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the newest valdoran3d .deb in the folder $1 with dpkg-deb and checks
# that it holds the program, its data, the desktop entry, the icons and the
# software-centre entry for the application id $2, and that its dependencies
# were computed. Exit 77 (skipped) when no package was built.
set -euo pipefail
folder=$1
app_id=$2
deb=$(ls -t "$folder"/valdoran3d_*.deb 2> /dev/null | head -n 1 || true)
if [[ -z $deb ]]; then
  echo "no package in $folder: run cpack -G DEB in the build folder (scripts/test.sh does)"
  exit 77
fi
contents=$(dpkg-deb --contents "$deb")
status=0
for path in \
  ./usr/bin/valdoran3d \
  ./usr/share/valdoran3d/Assets/mainmenu.tga \
  ./usr/share/valdoran3d/Assets/board.3ds \
  ./usr/share/valdoran3d/Shaders/phong.vert \
  ./usr/share/valdoran3d/Avatars/quirro.tga \
  ./usr/share/valdoran3d/Sounds/knock_dark.wav \
  ./usr/share/valdoran3d/Sounds/win.wav \
  "./usr/share/applications/$app_id.desktop" \
  "./usr/share/metainfo/$app_id.metainfo.xml" \
  "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "./usr/share/icons/hicolor/64x64/apps/$app_id.png" \
  "./usr/share/icons/hicolor/128x128/apps/$app_id.png" \
  "./usr/share/icons/hicolor/256x256/apps/$app_id.png"; do
  if ! grep -qE " ${path//./\\.}\$" <<< "$contents"; then
    echo "missing from $deb: $path"
    status=1
  fi
done
depends=$(dpkg-deb --field "$deb" Depends)
for library in libsdl2 libsdl2-mixer libgtk-3 libfreetype libc6; do
  if ! grep -q "$library" <<< "$depends"; then
    echo "the computed dependencies name no $library: $depends"
    status=1
  fi
done
# The packed program runs from the unpacked tree and finds its data there.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
version=$("$unpacked/usr/bin/valdoran3d" --version) || status=1
if [[ $version != "Valdoran3D "* ]]; then
  echo "the packed program's --version says: $version"
  status=1
fi
[[ $status -eq 0 ]] && echo "$deb holds the game ($version); Depends: $depends"
exit $status
