// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files a gallery takes, and the names of the copies its pages show in place of files a
// browser cannot show: a HEIC photo's JPEG, a clip's MP4 and its poster picture. A copy's name
// is the original's with an extension added, so no two originals of one folder share a copy.
#include <string>
#include <string_view>

namespace pictalon {

enum class TMediaKind { None, Jpeg, Heic, Video };

// By the name's extension in any letter case: ".jpg"; ".heic" and ".heif"; ".mp4", ".mov" and ".m4v".
TMediaKind MediaKindOf(std::string_view name);

// The picture a page shows for the file named name: a JPEG's own name, name + ".jpg" for a HEIC
// photo's copy and for a clip's poster.
std::string PictureCopyName(const std::string& name);
// A clip's copy that plays in browsers: name itself for an ".mp4", otherwise name + ".mp4".
std::string VideoCopyName(const std::string& name);

}  // namespace pictalon
