// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a video clip's cell and its entry in the viewer's list add to a picture's: the play mark
// and the length over the poster, the link's name that says it is a video, and the viewer's
// video slide with the web copy and the poster.
#include <cstdint>
#include <string>

#include "GalleryCell.h"
#include "GenerationRun.h"

namespace pictalon {

// The attribute a clip's link gains: the viewer's slide type (" data-pswp-type=\"video\"").
std::string ClipLinkAttributes();
// What a clip's poster's alt text gains, so that the link's name says it is a video and how long
// it is ("Beach (video, 0:03)"), as markup.
std::string ClipAltSuffix(const TRunState& run, std::int64_t index);
// The play mark and the length, shown over the poster inside the link (hidden from screen
// readers, which read the link's name).
std::string ClipOverlay(const TRunState& run, std::int64_t index);
// The fields a clip's entry in the gallery's list gains: ,"video":true,"poster":...,"length":...
std::string ClipListFields(const TRunState& run, std::int64_t index, const TCellPaths& paths);

}  // namespace pictalon
