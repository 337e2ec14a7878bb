// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a video clip says about itself, for the pages and the review window.
#include "PhotoMetadata.h"
#include "VideoCopy.h"

namespace pictalon {

TPhotoMetadata ReadClipMetadata(const std::string& path) {
  TPhotoMetadata meta;
  TClipInfo info;
  TMessage reason;
  if (ProbeClip(path, info, reason)) meta.length = ClipLengthText(info.seconds);
  return meta;
}

}  // namespace pictalon
