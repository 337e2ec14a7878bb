#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Pictalon developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renews the guide's pictures of gallery pages, data/Guide/gallery-page.png (the sample gallery's
# first page), modern-phone.png (a Modern gallery on a phone, 390 x 844 at scale 3) and
# modern-viewer.png (its viewer open with the information panel of a photo that carries camera,
# time and exposure), album-index.png and album-page.png (a gallery of albums: the root page with
# its cards, an album's page with its trail), album-phone.png (that root page on a phone) and
# modern-clip.png (a Modern gallery with video clips on a phone): builds what the browser test
# needs as scripts/test.sh configures it and runs
# the browser test, which then also writes its screenshots there. The test alone never writes into
# the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test
build=${PICTALON_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DPICTALON_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2 --target pictgen Pictgen make-sample-gallery pictalon_data pictalon_sample_gallery
PICTALON_GUIDE_SCREENSHOT="$PWD/data/Guide/gallery-page.png" \
PICTALON_GUIDE_MODERN_SCREENSHOT="$PWD/data/Guide/modern-phone.png" \
PICTALON_GUIDE_VIEWER_SCREENSHOT="$PWD/data/Guide/modern-viewer.png" \
PICTALON_GUIDE_ALBUM_INDEX="$PWD/data/Guide/album-index.png" \
PICTALON_GUIDE_ALBUM_PAGE="$PWD/data/Guide/album-page.png" \
PICTALON_GUIDE_ALBUM_PHONE="$PWD/data/Guide/album-phone.png" \
PICTALON_GUIDE_CLIP_SCREENSHOT="$PWD/data/Guide/modern-clip.png" \
  ctest --test-dir "$build" -L browser --output-on-failure
echo "Wrote data/Guide/gallery-page.png, modern-phone.png, modern-viewer.png, album-*.png and modern-clip.png"
