// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every photo in a gallery has its metadata read, so the reader meets whatever a photo's Exif,
// XMP and IPTC blocks hold: it must never end the process, and what it gives must be clean,
// bounded text and a well-formed time, the same on a second read.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "PhotoMetadata.h"
#include "PhotoTextCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static fuzz::ScratchFile scratch("photo.jpg");
  static const bool prepared = (PreparePhotoMetadata(), true);
  (void)prepared;
  const std::string& path = scratch.Write(data, size);
  const TPhotoMetadata meta = ReadPhotoMetadata(path, "de");
  fuzz::CheckPhotoMetadata(meta);
  FUZZ_CHECK(ReadPhotoMetadata(path, "de") == meta);
  return 0;
}
