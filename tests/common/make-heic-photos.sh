#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pictalon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the HEIC photos the tests read, the way phones write them, with Debian's tools:
#   portrait.heic  200 x 300, its pixels upright, yet its Exif says "rotate 90" (phones write
#                  both; a HEIF reader takes the container's word), with a title, a time, a GPS
#                  position and a stored thumbnail;
#   plain.heic     300 x 200 without metadata or thumbnail;
#   cut.heic       portrait.heic cut short in its picture data.
# Usage: make-heic-photos.sh OUTPUT_FOLDER
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"
# A white block in the top left corner shows which way the picture stands.
convert -size 200x300 gradient:red-blue -fill white -draw 'rectangle 0,0 59,39' -alpha off "PNG24:$out/portrait.png"
convert -size 300x200 gradient:green-yellow -alpha off "PNG24:$out/plain.png"
heif-enc -q 60 -t 64 -o "$out/portrait.heic" "$out/portrait.png" >/dev/null
heif-enc -q 60 -o "$out/plain.heic" "$out/plain.png" >/dev/null
exiftool -q -overwrite_original -Orientation#=6 '-XMP-dc:Title=Harbour at dusk' \
  '-XMP-dc:Description=Boats coming home' '-EXIF:DateTimeOriginal=2024:05:11 14:30:00' \
  -GPSLatitude=48.858370 -GPSLatitudeRef=N -GPSLongitude=2.294481 -GPSLongitudeRef=E \
  -XMP-exif:GPSLatitude=48.858370 -XMP-exif:GPSLongitude=2.294481 "$out/portrait.heic"
size=$(stat -c %s "$out/portrait.heic")
head -c $((size - 400)) "$out/portrait.heic" >"$out/cut.heic"
rm "$out/portrait.png" "$out/plain.png"
