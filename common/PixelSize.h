// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture's or a clip's size in pixels.
#include <cstdint>

namespace pictalon {

struct TPixelSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(TPixelSize a, TPixelSize b) { return a.width == b.width && a.height == b.height; }
  friend bool operator!=(TPixelSize a, TPixelSize b) { return !(a == b); }
};

}  // namespace pictalon
