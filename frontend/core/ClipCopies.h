// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gallery's video clips in the output folder's "gallimgs/": for each, its poster picture under
// PictureCopyName (resized with its cell picture or candidates as a photo's web copy is, or at the
// clip's size with plain copies) and its web copy under VideoCopyName. The copies record keeps
// their stamps beside the pictures', so an unchanged clip is not made again.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "GalleryFile.h"
#include "Message.h"
#include "TypeDef.h"
#include "WebCopies.h"

namespace pictalon {

class TClipCopies {
public:
  // Takes the clips out of images, which keeps the pictures, and reads the copies record as it is
  // before the pictures' copies are made (their step writes it anew without the clips).
  TClipCopies(const GallerySettings& settings, std::vector<std::string>& images);
  std::size_t Count() const { return clips_.size(); }
  // Makes what is not current, one clip at a time (each on every usable core), and adds the
  // clips' entries to the record. progress(done, total) counts from done, of total; it and
  // cancelled run on the calling thread at least every 100 ms. A clip that cannot be made is
  // left out, with the reason. False when cancelled.
  bool Make(const TGalleryTail& tail, std::size_t done, std::size_t total,
            const std::function<void(std::size_t, std::size_t)>& progress, const std::function<bool()>& cancelled,
            std::vector<TLeftOutFile>& leftOut);

private:
  const GallerySettings& settings_;
  std::string target_;
  std::vector<std::string> clips_;
  TCopiesRecord before_;
};

}  // namespace pictalon
