#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The match record's MIME type as shared-mime-info builds it: the database
# made from the installed XML alone names the type for the glob and for a
# record's first line, and the desktop entry offers the program for it.
# Usage: check_mime.sh MIME_XML DESKTOP_FILE TYPE WORK_DIR
set -euo pipefail
xml=$1 desktop=$2 type=$3 work=$4
mkdir -p "$work"
database=$(mktemp -d "$work/mime.XXXXXX")
trap 'rm -rf "$database"' EXIT
mkdir -p "$database/packages"
cp "$xml" "$database/packages/"
update-mime-database "$database"
grep -qxF "80:$type:*.valdoran" "$database/globs2" ||
  grep -qE "^[0-9]+:$type:\*\.valdoran$" "$database/globs2" ||
  { echo "globs2 has no *.valdoran for $type:"; cat "$database/globs2"; exit 1; }
grep -qaF "Valdoran3D match record" "$database/magic" ||
  { echo "the magic does not know a record's first line"; exit 1; }
grep -qxF "$type" "$database/types" || { echo "types lacks $type"; exit 1; }
grep -qxF "MimeType=$type;" "$desktop" || { echo "$desktop does not name $type"; exit 1; }
grep -qE '^Exec=.* %f$' "$desktop" || { echo "$desktop does not take the file as %f"; exit 1; }
echo "$type: glob, magic and desktop entry agree"
