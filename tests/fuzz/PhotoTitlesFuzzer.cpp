// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine takes the photos' titles from the file the front end wrote beside the image list,
// which anything may have changed since: the file is taken whole, a title for each image, or not
// at all, and every title is as clean and bounded as a photo's own.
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
  std::vector<std::string> titles{"left over from the caller"};
  if (ReadPhotoTitlesFile(path, images, titles)) {
    FUZZ_CHECK(titles.size() == images.size());
    for (const std::string& title : titles) fuzz::CheckPhotoText(title);
  } else {
    FUZZ_CHECK(titles.empty());
  }
  return 0;
}
