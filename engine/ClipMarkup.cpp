// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipMarkup.h"

#include "GalleryList.h"
#include "PictureInfo.h"
#include "TextUtil.h"

namespace pictalon {

std::string ClipLinkAttributes() { return " data-pswp-type=\"video\""; }

std::string ClipAltSuffix(const TRunState& run, std::int64_t index) {
  const std::string& length = PhotoOwnMetadata(run, index).length;
  return HtmlText(" (video" + (length.empty() ? "" : ", " + length) + ")");
}

std::string ClipOverlay(const TRunState& run, std::int64_t index) {
  const std::string& length = PhotoOwnMetadata(run, index).length;
  return "<span class=\"md-play\" aria-hidden=\"true\"></span>" +
         (length.empty() ? std::string() : "<span class=\"md-length\" aria-hidden=\"true\">" + HtmlText(length) + "</span>");
}

std::string ClipListFields(const TRunState& run, std::int64_t index, const TCellPaths& paths) {
  // The poster's address as a browser reads it from the page: the same address, unescaped.
  return ",\"video\":true,\"poster\":" + JsonString(MarkupToText(UrlAttribute(paths.poster))) +
         ",\"length\":" + JsonString(PhotoOwnMetadata(run, index).length);
}

}  // namespace pictalon
