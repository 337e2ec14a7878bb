// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the viewer's information panel tells of a picture: what the photo says about itself, as
// its owner and camera wrote it, never where it was taken.
#include <cstdint>
#include <string>

#include "GenerationRun.h"
#include "PhotoMetadata.h"

namespace pictalon {

// What the photo of image-list entry index says about itself (nothing for an index outside the
// list), read once per photo and run: handed over by the front end, else from the metadata
// cache file or the photo.
const TPhotoMetadata& PhotoOwnMetadata(const TRunState& run, std::int64_t index);

// The information of image-list entry index as a JSON object, for the viewer's list of pictures:
// {"description":"…","taken":"2024-05-11 14:30","camera":"…","lens":"…","exposure":"…"}, each
// field only where the photo has it ("{}" for none). The texts are the photo's own, never markup;
// the object may stand inside a <script> element as it is (no "<", no line separator unescaped).
std::string PictureInfoJson(const TRunState& run, std::int64_t index);

}  // namespace pictalon
