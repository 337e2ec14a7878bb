// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureInfo.h"

#include <utility>

#include "GalleryList.h"

namespace pictalon {

// Fills run.photoMetadata lazily, sized to the image list on first use, so each photo's metadata
// is read once per run. An index outside the list gets one shared empty record.
const TPhotoMetadata& PhotoOwnMetadata(const TRunState& run, std::int64_t index) {
  static const TPhotoMetadata none;
  if (index < 0 || std::size_t(index) >= run.imageList.size()) return none;
  if (run.photoMetadata.empty()) run.photoMetadata.resize(run.imageList.size());
  std::optional<TPhotoMetadata>& meta = run.photoMetadata[std::size_t(index)];
  if (!meta) meta = PhotoMetadata(run.imageList[std::size_t(index)]);
  return *meta;
}

// Fields without text are left out, and "taken" keeps only its first 16 characters: "2024-05-11
// 14:30:05" becomes "2024-05-11 14:30".
std::string PictureInfoJson(const TRunState& run, std::int64_t index) {
  const TPhotoMetadata& meta = PhotoOwnMetadata(run, index);
  // The minute is enough for a visitor; the seconds stay in the photo.
  const std::pair<const char*, std::string> fields[] = {
      {"description", meta.description}, {"taken", meta.taken.substr(0, 16)}, {"camera", meta.camera},
      {"lens", meta.lens},               {"exposure", meta.exposure},       {"length", meta.length},
  };
  std::string json;
  // The first present field opens the object with "{" and each later one adds ",".
  for (const auto& [name, text] : fields)
    if (!text.empty()) json += std::string(json.empty() ? "{" : ",") + "\"" + name + "\":" + JsonString(text);
  // A photo with no fields yields "{}".
  return json.empty() ? "{}" : json + "}";
}

}  // namespace pictalon
