#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the newest valdoran3d and valdoran3d-data .deb in the folder $1 with
# dpkg-deb and checks that the first holds the program in /usr/games, its
# manual page, the desktop entry naming it, the icons and the software-centre
# entry for the application id $2, with computed library dependencies and a
# dependency on the data of its own version; that the second, for every
# architecture, holds the data folders; that each has its copyright and
# changelog; and that the program, unpacked with its data, runs and looks for
# the data where the data package puts it. Exit 77 (skipped) when no package
# was built.
set -euo pipefail
folder=$1
app_id=$2
newest() {
  ls -t "$folder"/"$1"_*.deb 2> /dev/null | head -n 1 || true
}
deb=$(newest valdoran3d)
data_deb=$(newest valdoran3d-data)
if [[ -z $deb || -z $data_deb ]]; then
  echo "no packages in $folder: run scripts/package.sh (scripts/test.sh does)"
  exit 77
fi
status=0
fail() {
  echo "$*"
  status=1
}
# Every path of $2 is in the package $1.
holds() {
  local package=$1 contents path
  shift
  contents=$(dpkg-deb --contents "$package")
  for path in "$@"; do
    grep -qE " ${path//./\\.}\$" <<< "$contents" || fail "missing from $package: $path"
  done
}
holds "$deb" \
  ./usr/games/valdoran3d \
  ./usr/share/man/man6/valdoran3d.6.gz \
  ./usr/share/doc/valdoran3d/copyright \
  ./usr/share/doc/valdoran3d/changelog.gz \
  "./usr/share/applications/$app_id.desktop" \
  "./usr/share/metainfo/$app_id.metainfo.xml" \
  "./usr/share/mime/packages/$app_id.xml" \
  "./usr/share/icons/hicolor/48x48/apps/$app_id.png" \
  "./usr/share/icons/hicolor/64x64/apps/$app_id.png" \
  "./usr/share/icons/hicolor/128x128/apps/$app_id.png" \
  "./usr/share/icons/hicolor/256x256/apps/$app_id.png"
holds "$data_deb" \
  ./usr/share/games/valdoran3d/Assets/mainmenu.tga \
  ./usr/share/games/valdoran3d/Assets/board.3ds \
  ./usr/share/games/valdoran3d/Shaders/phong.vert \
  ./usr/share/games/valdoran3d/Avatars/quirro.tga \
  ./usr/share/games/valdoran3d/Sounds/knock_dark.wav \
  ./usr/share/games/valdoran3d/Sounds/win.wav \
  ./usr/share/locale/de/LC_MESSAGES/valdoran3d.mo \
  ./usr/share/locale/fr/LC_MESSAGES/valdoran3d.mo \
  ./usr/share/locale/es/LC_MESSAGES/valdoran3d.mo \
  ./usr/share/doc/valdoran3d-data/copyright \
  ./usr/share/doc/valdoran3d-data/changelog.gz
if dpkg-deb --contents "$deb" | grep -qE " \./usr/share/(games|locale)/"; then
  fail "$deb holds data that belongs in $data_deb"
fi
if dpkg-deb --contents "$data_deb" | grep -qE " \./usr/(games|bin)/"; then
  fail "$data_deb holds a program"
fi

depends=$(dpkg-deb --field "$deb" Depends)
version=$(dpkg-deb --field "$deb" Version)
for library in libsdl2 libsdl2-mixer libgtk-3 libfreetype libc6 "valdoran3d-data (= $version)"; do
  grep -qF "$library" <<< "$depends" || fail "the dependencies name no $library: $depends"
done
architecture=$(dpkg-deb --field "$data_deb" Architecture)
[[ $architecture == all ]] || fail "$data_deb is for $architecture, not all"
[[ $(dpkg-deb --field "$data_deb" Version) == "$version" ]] ||
  fail "$data_deb is not of version $version"

# The packed program runs from the unpacked tree; the data folder it looks
# for, relative to itself, is the one the data package fills.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
dpkg-deb -x "$data_deb" "$unpacked"
said=$("$unpacked/usr/games/valdoran3d" --version) || fail "the packed program's --version failed"
[[ $said == "Valdoran3D "* ]] || fail "the packed program's --version says: $said"
grep -qaF "../share/games/valdoran3d" "$unpacked/usr/games/valdoran3d" ||
  fail "the packed program does not look for its data in ../share/games/valdoran3d"
grep -qaF "../share/locale" "$unpacked/usr/games/valdoran3d" ||
  fail "the packed program does not look for its catalogues in ../share/locale"
exec_line=$(grep '^Exec=' "$unpacked/usr/share/applications/$app_id.desktop")
[[ $exec_line == "Exec=/usr/games/valdoran3d --open %f" ]] || fail "the desktop entry says $exec_line"

[[ $status -eq 0 ]] && echo "$deb and $data_deb hold the game ($said); Depends: $depends"
exit $status
