// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The web copy resizer's rasters and its filter, internal to it: the decoders of every picture
// kind fill a raster, and the one resizer shapes it.
#include <cstddef>
#include <memory>

namespace pictalon {

// Pixels, rows one after another, channels interleaved (1 grey or 3 RGB). The storage only grows
// and is never cleared (every pixel is written before it is read): each worker thread keeps its
// rasters from one picture to the next, as fresh buffers of this size cost page faults that
// threads of one process wait for each other to take.
struct TRaster {
  int width = 0, height = 0, channels = 3;
  std::unique_ptr<unsigned char[]> pixels;
  std::size_t capacity = 0;

  void Reset(int w, int h, int ch) {
    width = w, height = h, channels = ch;
    const std::size_t size = std::size_t(w) * std::size_t(h) * std::size_t(ch);
    if (capacity >= size) return;
    pixels.reset();
    capacity = 0;
    pixels.reset(new unsigned char[size]);
    capacity = size;
  }
  unsigned char* Row(int y) { return &pixels[std::size_t(y) * std::size_t(width) * std::size_t(channels)]; }
  const unsigned char* Row(int y) const {
    return &pixels[std::size_t(y) * std::size_t(width) * std::size_t(channels)];
  }
};

// r resampled to width x height (r itself when it has that size already) with a separable Lanczos
// filter of three lobes, widened by the scale when shrinking: across each row into wide first,
// then down each column into out.
const TRaster& Resize(const TRaster& r, int width, int height, TRaster& wide, TRaster& out);

// The width x height RGB pixels at pixels (rows stride bytes apart) shrunk into out by the whole
// factor in both directions, each output pixel the mean of the factor x factor pixels it covers
// (a remainder at the right and bottom edges is dropped); copied as they are for a factor below
// 2. What libjpeg's DCT scaling does for a JPEG, for a picture decoded whole: it takes most of
// the work off the filter.
void BoxShrink(const unsigned char* pixels, std::size_t stride, int width, int height, int factor, TRaster& out);

}  // namespace pictalon
