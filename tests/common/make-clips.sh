#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pictalon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the video clips the clip tests read, small and short, from FFmpeg's test sources: a
# clip with sound as phones make it, a portrait clip kept sideways with a rotation and a
# location, one without sound, and damaged ones. Usage: make-clips.sh OUTPUT_FOLDER
set -euo pipefail
out=$1
rm -rf "$out"
mkdir -p "$out"
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

# 3 s, 320 x 240, H.264 with AAC sound: already what a browser plays, yet with its index at the end.
ff -f lavfi -i testsrc=size=320x240:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac -b:a 64k -shortest "$out/sound.mp4"
# A phone's portrait clip: stored 240 x 160 landscape, shown turned by 90 degrees (a display
# matrix), HEVC with sound, with the place it was taken in its metadata.
ff -f lavfi -i testsrc2=size=240x160:rate=25:duration=2 -f lavfi -i sine=frequency=660:duration=2 \
  -c:v libx265 -x265-params log-level=none -preset ultrafast -pix_fmt yuv420p -tag:v hvc1 -c:a aac -b:a 64k \
  -metadata location=+52.5200+013.4050/ -shortest "$out/portrait.mov"
exiftool -q -overwrite_original -Rotation=90 "-Keys:GPSCoordinates=52.52, 13.405, 0" "$out/portrait.mov"
# Without sound; as a .m4v, with a black first second (the poster is taken later).
ff -f lavfi -i "color=black:size=160x120:rate=25:duration=1[b];testsrc=size=160x120:rate=25:duration=2[t];[b][t]concat=n=2:v=1:a=0" \
  -c:v libx264 -preset ultrafast -pix_fmt yuv420p "$out/silent.m4v"
# Cut short: the first half of the clip with sound, its index (at the end) lost.
head -c "$(( $(stat -c %s "$out/sound.mp4") / 2 ))" "$out/sound.mp4" >"$out/cut.mp4"
# Not a clip at all, named as one.
printf 'not a video' >"$out/text.mov"
