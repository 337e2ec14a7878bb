// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipMarkup.h"

#include "GalleryList.h"
#include "ModernPage.h"
#include "PictureInfo.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

std::string ClipLinkAttributes(const TRunState& run, std::int64_t index) {
  const std::string& length = PhotoOwnMetadata(run, index).length;
  const std::string name = PictureText(run, index, ExtractFileName(run.imageList[std::size_t(index)])) + " (video" +
                           (length.empty() ? "" : ", " + length) + ")";
  return " data-pswp-type=\"video\" aria-label=\"" + HtmlText(name) + "\"";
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
