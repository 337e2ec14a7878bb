// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Video clips in the windows: the review window's thumbnail, preview and size of a clip.
#include <functional>
#include <string>

#include "Picture.h"

namespace pictalon {

// The clip's poster, upright at the clip's size, as LoadPictureFor gives a photo. Throws Error
// with the reason (naming the file) when the clip cannot be read.
TDecodedPicture LoadClipPoster(const std::string& path, const std::function<QSize(QSize)>& atLeastFor);
// The clip's upright size. Throws Error as above.
QSize ClipSize(const std::string& path);

}  // namespace pictalon
