// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine takes what the photos say about themselves from the file the front end wrote beside
// the image list, which anything may have changed since: the file is taken whole, an entry for
// each image, or not at all, and every text is as clean and bounded as a photo's own.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PhotoMetadata.h"
#include "PhotoTextCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static fuzz::ScratchFile scratch("imgTitles.dat");
  static const std::vector<std::string> images = {"/p/a.jpg", "/p/tab\tand\\slash.jpg", "/p/c.jpg"};
  const std::string& path = scratch.Write(data, size);
  std::vector<TPhotoMetadata> metadata(1);  // left over from the caller
  if (ReadPhotoTitlesFile(path, images, metadata)) {
    FUZZ_CHECK(metadata.size() == images.size());
    for (const TPhotoMetadata& meta : metadata) fuzz::CheckPhotoMetadata(meta);
  } else {
    FUZZ_CHECK(metadata.empty());
  }
  return 0;
}
