// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaFiles.h"

#include "TextUtil.h"

namespace pictalon {

TMediaKind MediaKindOf(std::string_view name) {
  // A name must be longer than the extension, so a bare ".jpg" gives None; the letter case is
  // ignored, so "A.JPG" counts as Jpeg.
  auto is = [name](std::string_view ext) { return name.size() > ext.size() && EndsWithIgnoringCase(name, ext); };
  if (is(".jpg")) return TMediaKind::Jpeg;
  if (is(".heic") || is(".heif")) return TMediaKind::Heic;
  if (is(".mp4") || is(".mov") || is(".m4v")) return TMediaKind::Video;
  return TMediaKind::None;
}

std::string PictureCopyName(const std::string& name) {
  const TMediaKind kind = MediaKindOf(name);
  // A JPEG, or a file of no known kind, keeps its own name; "x.heic" gives "x.heic.jpg".
  return kind == TMediaKind::Heic || kind == TMediaKind::Video ? name + ".jpg" : name;
}

std::string VideoCopyName(const std::string& name) {
  // "clip.MP4" is kept as it is; "clip.mov" gives "clip.mov.mp4".
  return EndsWithIgnoringCase(name, ".mp4") ? name : name + ".mp4";
}

}  // namespace pictalon
