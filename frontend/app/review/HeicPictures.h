// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A HEIC photo's pictures for the review window's thumbnails, upright as libheif turns them.
#include <QImage>
#include <QSize>

#include <string>

namespace pictalon {

struct THeicPicture {
  QImage image;
  QSize fullSize;  // the photo's upright size
};

// The thumbnail the HEIC at path stores beside its photo; false when it has none that can be
// decoded. Never throws.
bool LoadHeicThumbnail(const std::string& path, THeicPicture& picture);
// The photo itself, decoded whole. Throws Error with the reason when it cannot be read or decoded.
void LoadHeicPicture(const std::string& path, THeicPicture& picture);

}  // namespace pictalon
