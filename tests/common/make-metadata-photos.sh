#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pictalon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the photos the metadata tests read: one small JPEG per case, tagged with exiftool the way
# photo managers and cameras tag them. Usage: make-metadata-photos.sh OUTPUT_FOLDER
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"
convert -size 16x12 xc:grey "$out/plain.jpg"

# One exiftool run makes them all: each case is a group of arguments ended by -execute.
args=()
tag() {  # tag NAME exiftool-arguments...
  local name=$1
  shift
  args+=(-o "$out/$name.jpg" "$@" "$out/plain.jpg" -execute)
}
tag xmp-title -XMP-dc:Title='Beach at dawn' -XMP-dc:Description='The long walk'
tag xmp-languages '-XMP-dc:Title-de=Strand am Morgen' '-XMP-dc:Title=Beach at dawn'
tag iptc-utf8 -IPTC:CodedCharacterSet=UTF8 -charset iptc=UTF8 '-IPTC:ObjectName=Grüße aus Köln' \
  '-IPTC:Caption-Abstract=Dom'
tag iptc-utf8-unmarked -charset iptc=UTF8 '-IPTC:ObjectName=Grüße aus Köln'
tag iptc-latin1 -charset iptc=Latin '-IPTC:ObjectName=Grüße aus Köln'
tag exif-description '-EXIF:ImageDescription=Harbour lights'
tag xptitle '-XPTitle=Sommer 2024 ☀'
# Control characters as a careless tool leaves them: dropped, a tab read as a blank.
tag exif-control $'-EXIF:ImageDescription=Harbour\x01\x7f lights\x1b'
tag xptitle-control $'-XPTitle=Sommer\t2024\x01'
tag camera-text '-EXIF:ImageDescription=OLYMPUS DIGITAL CAMERA         ' '-XPTitle=Kept'
tag blank-title '-XMP-dc:Title=   ' '-IPTC:ObjectName=From IPTC'
tag markup '-XMP-dc:Title=<b>Tom & "Jerry"</b>'
tag taken-exif '-EXIF:DateTimeOriginal=2024:05:11 14:30:00' '-XMP-photoshop:DateCreated=2020-01-01T00:00:00'
tag taken-xmp '-XMP-photoshop:DateCreated=2023-12-24T18:05:00+01:00'
tag taken-early '-EXIF:DateTimeOriginal=2024:05:11 09:00:00'
# Camera, lens and exposure as cameras write them, some of it, none of it, or written carelessly.
tag camera-full -EXIF:Make=Canon '-EXIF:Model=Canon EOS R6' '-EXIF:LensModel=RF24-105mm F4 L IS USM' \
  -EXIF:ExposureTime=1/250 -EXIF:FNumber=2.8 -EXIF:ISO=200 -EXIF:FocalLength=35 \
  '-EXIF:DateTimeOriginal=2024:05:11 14:30:00'
tag camera-long-exposure '-EXIF:Make=NIKON CORPORATION' '-EXIF:Model=NIKON D750' -EXIF:ExposureTime=2 \
  -EXIF:FNumber=8 -EXIF:FocalLength=4.2
tag camera-xmp-lens -EXIF:Make=SONY -EXIF:Model=ILCE-7M3 '-XMP-aux:Lens=FE 50mm F1.8' -EXIF:ExposureTime=0.5
tag camera-model-only '-EXIF:Model=Pixel 7' -EXIF:ISO=64
tag exposure-impossible -EXIF:ExposureTime=inf -EXIF:FNumber=0 -EXIF:ISO=0 -EXIF:FocalLength=4294967295
tag camera-hostile $'-EXIF:Make=Acme\x01\x1b[31m' "-EXIF:Model=$(printf 'M%.0s' {1..3000})" \
  '-EXIF:LensModel=</script><img src=x onerror=alert(1)>'
# Where a photo was taken, in Exif and XMP: never read.
tag gps '-EXIF:Model=Pixel 7' -GPSLatitude=48.858370 -GPSLatitudeRef=N -GPSLongitude=2.294481 \
  -GPSLongitudeRef=E -GPSAltitude=35 -XMP-exif:GPSLatitude=48.858370 -XMP-exif:GPSLongitude=2.294481 \
  '-XMP-iptcCore:Location=Eiffel Tower' '-XMP-photoshop:City=Paris' -XMP-dc:Description=Evening
exiftool "${args[@]}" -common_args -q -q
cp "$out/taken-exif.jpg" "$out/a-same-time.jpg"
