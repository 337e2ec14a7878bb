// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any ".heic" file ends up in a phone's gallery, so the HEIC reader meets every kind of damaged or
// foreign file. It must decode a picture within the resizer's limits or give a reason, read its
// size, thumbnail and metadata blocks within their bounds, and never end the process.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "HeicDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static fuzz::ScratchFile scratch("image.heic");
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string& path = scratch.Write(data, size);

  TPixelSize given;
  std::uint64_t sum = 0;  // every pixel handed over is read (ASan checks the rows are there)
  const auto rowsFor = [&](const THeicRows& rows) {
    FUZZ_CHECK(!rows.size.empty());
    FUZZ_CHECK(std::size_t(rows.size.width) * std::size_t(rows.size.height) <= kMaxDecodedPixels);
    FUZZ_CHECK(rows.stride >= std::size_t(rows.size.width) * 3);
    given = rows.size;
    sum = 0;
    for (int y = 0; y < rows.size.height; ++y)
      for (std::size_t x = 0; x < std::size_t(rows.size.width) * 3; ++x)
        sum += rows.pixels[std::size_t(y) * rows.stride + x];
    FUZZ_CHECK(sum <= std::uint64_t(255) * 3 * std::uint64_t(rows.size.width) * std::uint64_t(rows.size.height));
  };
  const THeicDecoded decoded = DecodeHeic(bytes, rowsFor);
  FUZZ_CHECK((decoded.why == TNotResized::None) == !decoded.size.empty());
  if (decoded.why == TNotResized::None) FUZZ_CHECK(decoded.size == given);
  if (decoded.why != TNotResized::None) FUZZ_CHECK(decoded.icc.empty());

  // The other readers keep their bounds.
  HeicSize(path);
  std::int32_t height = 0, width = 0;
  GetPictureSize(path, height, width);
  FUZZ_CHECK((height == -1) == (width == -1));
  TPixelSize primary;
  const THeicDecoded thumbnail = DecodeHeicThumbnail(path, rowsFor, primary);
  if (thumbnail.why == TNotResized::None) FUZZ_CHECK(!primary.empty());
  const THeicMetadata meta = HeicMetadata(path);
  FUZZ_CHECK(meta.exif.size() <= 0xFFFF - 2 && meta.xmp.size() <= 0xFFFF - 2 - 29);
  FUZZ_CHECK(meta.exif.empty() || meta.exif.compare(0, 6, std::string("Exif\0\0", 6)) == 0);
  HeicHasGps(path);
  return 0;
}
