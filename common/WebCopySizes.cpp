// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sizes of web copies, cell pictures and candidates, and what making a copy takes: plain
// arithmetic over the settings, apart from the resizer itself.
#include <algorithm>
#include <climits>
#include <cmath>

#include "WebCopy.h"

namespace pictalon {

std::int32_t ShownWidth(const GallerySettings& settings, TPixelSize upright) {
  const std::int32_t thumb = settings.ThumbSize.get();
  if (thumb <= 0 || thumb > 100000 || upright.empty()) return std::max(upright.width, 0);
  switch (settings.ScalingMode) {
    case 0: return thumb >= 100 ? upright.width : std::int32_t(std::int64_t(upright.width) * thumb / 100);
    case 1: return std::int32_t(std::lround(double(upright.width) * thumb / upright.height));
    case 2: return thumb;
    default: return upright.width;
  }
}

std::vector<std::int32_t> PictureWidths(std::int32_t shownWidth, std::int32_t copyWidth) {
  std::vector<std::int32_t> widths;
  if (shownWidth <= 0) return widths;
  // A picture shown at 1x may take a candidate a little narrower than it shows. The largest
  // covers the densest desktop screens (2.5x) and a phone's column at 3x; a screen denser still
  // takes the web copy.
  const std::int64_t least = std::int64_t(shownWidth) * 9 / 10;
  const std::int64_t most = std::max<std::int64_t>(std::int64_t(shownWidth) * 5 / 2,
                                                   3 * std::int64_t(std::min(shownWidth, kPhoneColumn)));
  for (const std::int32_t width : kPictureWidths) {
    if (width >= copyWidth) break;
    if (width < least) continue;
    widths.push_back(width);
    if (width >= most) break;
  }
  return widths;
}

TPixelSize FitLongestSide(TPixelSize size, std::int32_t longest) {
  const std::int32_t side = std::max(size.width, size.height);
  if (side <= longest || longest <= 0) return size;
  const auto scaled = [&](std::int32_t v) {
    return std::max<std::int32_t>(1, std::int32_t(std::lround(double(v) * longest / side)));
  };
  return {scaled(size.width), scaled(size.height)};
}

TPixelSize ShrinkTo(TPixelSize size, std::int32_t width, std::int32_t height) {
  if (size.empty()) return {};
  if (width > 0) {
    if (width >= size.width) return {};
    return {width, std::max<std::int32_t>(1, std::int32_t(std::lround(double(size.height) * width / size.width)))};
  }
  if (height <= 0 || height >= size.height) return {};
  return {std::max<std::int32_t>(1, std::int32_t(std::lround(double(size.width) * height / size.height))), height};
}

TPixelSize CellPictureSize(const GallerySettings& settings, TPixelSize shown, TPixelSize copy) {
  const std::int32_t thumb = settings.ThumbSize.get();
  if (thumb <= 0 || thumb > 100000 || shown.empty()) return {};
  switch (settings.ScalingMode) {
    case 0: {  // the page shows a share of the picture's width, the height following
      const std::int64_t width = std::int64_t(shown.width) * thumb / 100;
      return ShrinkTo(copy, std::int32_t(std::min<std::int64_t>(2 * width, INT32_MAX)), 0);
    }
    case 1: return ShrinkTo(copy, 0, 2 * thumb);
    case 2: return ShrinkTo(copy, 2 * thumb, 0);
    default: return {};  // no size given: the page shows the web copy as it is
  }
}

std::size_t WebCopyWorkMemory(TPixelSize stored, std::int32_t longest) {
  const TPixelSize copy = FitLongestSide(stored, longest);
  // The smallest eighth that covers the copy, as ScaleToCover picks it (libjpeg rounds up).
  std::size_t decoded = std::size_t(stored.width) * std::size_t(stored.height);
  for (std::size_t n = 1; n <= 8; ++n) {
    const std::size_t w = (std::size_t(stored.width) * n + 7) / 8, h = (std::size_t(stored.height) * n + 7) / 8;
    if (w >= std::size_t(copy.width) && h >= std::size_t(copy.height)) {
      decoded = w * h;
      break;
    }
  }
  decoded = std::min(decoded, kMaxDecodedPixels);
  const std::size_t copyPixels = std::size_t(copy.width) * std::size_t(copy.height);
  // The decoded raster, the rows resized across (copy's width, decoded height: at most decoded),
  // the resized and the upright copy, at three bytes a pixel; the file and the encoded copy on top.
  return 3 * (2 * decoded + 2 * copyPixels) + (std::size_t(16) << 20);
}

}  // namespace pictalon
