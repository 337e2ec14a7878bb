// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureInfo.h"

#include <utility>

#include "TextUtil.h"

namespace pictalon {

const TPhotoMetadata& PhotoOwnMetadata(const TRunState& run, std::int64_t index) {
  static const TPhotoMetadata none;
  if (index < 0 || std::size_t(index) >= run.imageList.size()) return none;
  if (run.photoMetadata.empty()) run.photoMetadata.resize(run.imageList.size());
  std::optional<TPhotoMetadata>& meta = run.photoMetadata[std::size_t(index)];
  if (!meta) meta = PhotoMetadata(run.imageList[std::size_t(index)]);
  return *meta;
}

std::string JsonString(const std::string& text) {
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

std::string PictureInfoJson(const TRunState& run, std::int64_t index) {
  const TPhotoMetadata& meta = PhotoOwnMetadata(run, index);
  // The minute is enough for a visitor; the seconds stay in the photo.
  const std::pair<const char*, std::string> fields[] = {
      {"description", meta.description}, {"taken", meta.taken.substr(0, 16)}, {"camera", meta.camera},
      {"lens", meta.lens},               {"exposure", meta.exposure},
  };
  std::string json;
  for (const auto& [name, text] : fields)
    if (!text.empty()) json += std::string(json.empty() ? "{" : ",") + "\"" + name + "\":" + JsonString(text);
  return json.empty() ? "{}" : json + "}";
}

}  // namespace pictalon
