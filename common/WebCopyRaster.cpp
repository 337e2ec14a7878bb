// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebCopyRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace pictalon {
namespace {


// Weights are fixed point with 14 fractional bits, so 1 << 14 = 16384 stands for a weight of one;
// an int16 weight can then reach just under 2.0, and a 3-channel sum of many taps times 255 still
// fits an int.
constexpr int kWeightBits = 14;

// Lanczos3 is sinc(x) times sinc(x / 3), folded into 3 sin(πx) sin(πx/3) / (πx)²; near zero it
// answers the limit 1 rather than dividing by zero, and it is zero from 3 on.
double Lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-8) return 1.0;
  if (x >= 3.0) return 0.0;
  const double px = M_PI * x;
  return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// For each output position along one axis: the first input position and the fixed-point weights
// of the inputs it mixes (summing to exactly 1 << kWeightBits).
struct TTaps {
  int taps = 0;
  std::vector<int> first;
  std::vector<std::int16_t> weights;  // taps per output position
};

// When shrinking, the kernel is stretched by the scale so each output mixes every input it covers:
// for in 4000 and out 1000, scale is 4, support 12, stretch 0.25 and taps 25.
TTaps MakeTaps(int in, int out) {
  TTaps t;
  const double scale = double(in) / out;
  const double support = 3.0 * std::max(scale, 1.0);
  const double stretch = 1.0 / std::max(scale, 1.0);
  t.taps = int(std::ceil(support)) * 2 + 1;
  t.first.resize(std::size_t(out));
  t.weights.assign(std::size_t(out) * std::size_t(t.taps), 0);
  std::vector<double> w(std::size_t(t.taps)), folded(std::size_t(t.taps));
  for (int o = 0; o < out; ++o) {
    // Maps the output pixel's centre into input coordinates; with scale 4, output 0 centres at
    // input 1.5.
    const double centre = (o + 0.5) * scale - 0.5;
    const int first = int(std::floor(centre - support)) + 1;
    double sum = 0;
    // Summing the raw weights lets them be normalised to a total of exactly one before folding.
    for (int k = 0; k < t.taps; ++k) sum += w[std::size_t(k)] = Lanczos3((first + k - centre) * stretch);
    // Inputs beyond the edges take the edge's weight, so the edge is not darkened.
    std::fill(folded.begin(), folded.end(), 0.0);
    const int lo = std::clamp(first, 0, in - 1), hi = std::clamp(first + t.taps - 1, 0, in - 1);
    // Positions outside 0..in-1 are clamped to the edge, so folded is indexed from lo and an edge
    // pixel gathers the weights of every position beyond it.
    for (int k = 0; k < t.taps; ++k) folded[std::size_t(std::clamp(first + k, 0, in - 1) - lo)] += w[std::size_t(k)] / sum;
    t.first[std::size_t(o)] = lo;
    int total = 0, biggest = 0;
    std::int16_t* out16 = &t.weights[std::size_t(o) * std::size_t(t.taps)];
    // Only positions lo..hi exist in the input; later weights keep the zero they were assigned.
    for (int k = 0; k <= hi - lo && k < t.taps; ++k) {
      out16[k] = std::int16_t(std::lround(folded[std::size_t(k)] * (1 << kWeightBits)));
      total += out16[k];
      if (out16[k] > out16[biggest]) biggest = k;
    }
    // The total after rounding can differ from 16384 by a few units; putting the remainder on the
    // largest weight changes it least.
    out16[biggest] = std::int16_t(out16[biggest] + ((1 << kWeightBits) - total));  // rounding
  }
  return t;
}

unsigned char Clamp8(int v) {
  // Adding half before the shift rounds to nearest; the clamp is needed because the negative lobes
  // can push a value below 0 or above 255.
  v = (v + (1 << (kWeightBits - 1))) >> kWeightBits;
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

const TRaster& Resize(const TRaster& r, int width, int height, TRaster& wide, TRaster& out) {
  // The caller must use the returned reference, which is r itself and not out when no resizing is
  // needed.
  if (r.width == width && r.height == height) return r;
  const int ch = r.channels;
  const TTaps across = MakeTaps(r.width, width), down = MakeTaps(r.height, height);
  wide.Reset(width, r.height, ch);
  for (int y = 0; y < r.height; ++y) {
    const unsigned char* in = r.Row(y);
    unsigned char* row = wide.Row(y);
    for (int x = 0; x < width; ++x) {
      const int first = across.first[std::size_t(x)];
      // A position near the right edge has fewer inputs than taps after folding.
      const int n = std::min(across.taps, r.width - first);
      const std::int16_t* w = &across.weights[std::size_t(x) * std::size_t(across.taps)];
      int acc[3] = {0, 0, 0};
      for (int k = 0; k < n; ++k) {
        const unsigned char* p = in + std::size_t(first + k) * std::size_t(ch);
        for (int c = 0; c < ch; ++c) acc[c] += w[k] * p[c];
      }
      for (int c = 0; c < ch; ++c) row[std::size_t(x) * std::size_t(ch) + std::size_t(c)] = Clamp8(acc[c]);
    }
  }
  out.Reset(width, height, ch);
  const std::size_t rowSize = std::size_t(width) * std::size_t(ch);
  std::vector<int> acc(rowSize);
  for (int y = 0; y < height; ++y) {
    const int first = down.first[std::size_t(y)];
    const int n = std::min(down.taps, r.height - first);
    const std::int16_t* w = &down.weights[std::size_t(y) * std::size_t(down.taps)];
    std::fill(acc.begin(), acc.end(), 0);
    for (int k = 0; k < n; ++k) {
      const int weight = w[k];
      // A zero weight would only add nothing, so its whole row pass is skipped.
      if (weight == 0) continue;
      const unsigned char* in = wide.Row(first + k);
      for (std::size_t i = 0; i < rowSize; ++i) acc[i] += weight * in[i];
    }
    unsigned char* row = out.Row(y);
    for (std::size_t i = 0; i < rowSize; ++i) row[i] = Clamp8(acc[i]);
  }
  return out;
}

void BoxShrink(const unsigned char* pixels, std::size_t stride, int width, int height, int factor, TRaster& out) {
  // A factor that would leave no output pixel, or does nothing, falls back to a plain copy.
  if (factor < 2 || width < factor || height < factor) factor = 1;
  constexpr std::size_t ch = 3;
  out.Reset(width / factor, height / factor, ch);
  const std::size_t rowSize = std::size_t(out.width) * std::size_t(ch);
  if (factor == 1) {
    // Only width pixels of each row are copied; any padding up to stride is left behind.
    for (int y = 0; y < out.height; ++y) std::memcpy(out.Row(y), pixels + std::size_t(y) * stride, rowSize);
    return;
  }
  std::vector<std::uint32_t> sum(rowSize);
  const std::uint32_t area = std::uint32_t(factor * factor);
  for (int y = 0; y < out.height; ++y) {
    std::fill(sum.begin(), sum.end(), 0u);
    for (int dy = 0; dy < factor; ++dy) {
      const unsigned char* in = pixels + std::size_t(y * factor + dy) * stride;
      for (std::size_t x = 0; x < rowSize; x += ch)
        for (int dx = 0; dx < factor; ++dx, in += ch) sum[x] += in[0], sum[x + 1] += in[1], sum[x + 2] += in[2];
    }
    unsigned char* row = out.Row(y);
    // Adding half the area rounds the mean to nearest; with factor 2 the area is 4, so a sum of 10
    // gives 3.
    for (std::size_t i = 0; i < rowSize; ++i) row[i] = static_cast<unsigned char>((sum[i] + area / 2) / area);
  }
}

}  // namespace pictalon
