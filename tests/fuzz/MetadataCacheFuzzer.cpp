// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The photo metadata cache lives in the user data folder, where it may be damaged or replaced:
// whatever it holds, loading it must never end the process, and every text it gives must be as
// clean and bounded as a photo's own.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "PhotoMetadata.h"
#include "PhotoTextCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static fuzz::ScratchFile scratch("photo-metadata.cache");
  const std::string& path = scratch.Write(data, size);
  for (const TCachedPhotoMetadata& entry : ReadPhotoMetadataCache(path, ""))
    fuzz::CheckPhotoMetadata(entry.meta);
  return 0;
}
