// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryList.h"

#include <algorithm>

#include "ClipMarkup.h"
#include "Error.h"
#include "GalleryCell.h"
#include "Helpers.h"
#include "ModernPage.h"
#include "PictureInfo.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = NextUtf8(text, at);
    if (code == kInvalidUtf8) code = 0xFFFD;
    if (code == '"' || code == '\\') {
      out += '\\';
      out += char(code);
    } else if (code < 0x20 || code == '<' || code == '>' || code == '&' || code == 0x2028 || code == 0x2029) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += "0123456789abcdef"[(code >> shift) & 0xF];
    } else {
      AppendUtf8(out, code);
    }
  }
  return out + "\"";
}

std::string GalleryListEntry(const TRunState& run, std::int64_t place) {
  const std::int64_t index = run.album.Photo(place);
  const TCellPaths paths = CellPaths(run, run.imageList[static_cast<std::size_t>(index)]);
  const auto [picture, linked] = MeasuredSizes(run, index, paths);
  // A picture whose size could not be measured gets no entry; WriteGalleryList then skips the
  // empty string.
  if (picture.empty()) return {};
  // The link's attribute read back as a browser reads it: the same address, unescaped.
  const std::string src = MarkupToText(LinkAddress(run.settings, paths));
  // Clamped to at least 1, so the division below never fails, even when rows or columns are 0.
  // Pages count from 1: place 13 at 3 x 4 = 12 per page gives page 2.
  const std::int64_t perPage = std::max<std::int64_t>(1, std::int64_t(run.rows) * run.columns);
  return "{\"src\":" + JsonString(src) + ",\"w\":" + std::to_string(linked.width) +
         ",\"h\":" + std::to_string(linked.height) + ",\"page\":" + std::to_string(place / perPage + 1) +
         ",\"anchor\":" + JsonString(PictureAnchor(place)) +
         ",\"alt\":" + JsonString(PictureText(run, index, paths.fileName)) +
         ",\"caption\":" + JsonString(CaptionText(run, index, paths.fileName)) + ",\"download\":" + JsonString(src) +
         ",\"info\":" + PictureInfoJson(run, index) + (paths.poster.empty() ? "" : ClipListFields(run, index, paths)) +
         "}";
}

void WriteGalleryList(const TRunState& run, const std::string& outputFolder) {
  std::string entries;
  if (run.settings.HyperlinkImages.get()) {
    // Goes by place within the current album; GalleryListEntry maps each place to its image-list
    // index through album.Photo.
    for (std::size_t i = 0; i < run.album.PhotoCount(run.imageList.size()); ++i) {
      const std::string entry = GalleryListEntry(run, static_cast<std::int64_t>(i));
      // The first entry is preceded by "\n" and each later one by ",\n", so the array never gets a
      // trailing comma and is empty when nothing is linked.
      if (!entry.empty()) entries += (entries.empty() ? "\n" : ",\n") + entry;
    }
  }
  const std::string destination = outputFolder + kGalleryListName;
  const std::string script =
      "/* The pictures of this gallery, for its viewer (assets/viewer.js). */\nwindow.pictalonGallery = [" + entries +
      "\n];\n";
  if (!WriteFileIfChanged(destination, script)) throw Error("Cannot create file " + destination);
}

}  // namespace pictalon
