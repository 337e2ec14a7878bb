// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A video clip as the windows show it: its poster, the frame its pages show.
#include "ClipPicture.h"

#include "Error.h"
#include "Picture.h"
#include "VideoCopy.h"

namespace pictalon {

TDecodedPicture LoadClipPoster(const std::string& path, const std::function<QSize(QSize)>& atLeastFor) {
  std::string jpeg;
  TMessage reason;
  if (!ClipPosterJpeg(path, jpeg, reason)) throw Error(reason);
  TDecodedPicture picture;
  picture.image = DecodeJpeg(jpeg);
  picture.fullSize = picture.image.size();
  if (atLeastFor) atLeastFor(picture.fullSize);  // the caller learns the size as with a photo
  return picture;
}

QSize ClipSize(const std::string& path) {
  TClipInfo info;
  TMessage reason;
  if (!ProbeClip(path, info, reason)) throw Error(reason);
  const TPixelSize upright = info.Upright();
  return {upright.width, upright.height};
}

}  // namespace pictalon
