// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every text read from a photo, or from a file that keeps such texts, must be whatever the
// bytes held: the properties the metadata fuzz targets check.
#include <cstddef>
#include <string>

#include "FuzzSupport.h"
#include "PhotoMetadata.h"
#include "TextUtil.h"

namespace pictalon::fuzz {

// Valid UTF-8, at most kMaxPhotoText characters, no control character, no blank at either end.
inline void CheckPhotoText(const std::string& text) {
  FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    const char32_t code = NextUtf8(text, at);
    FUZZ_CHECK(code != kInvalidUtf8);
    FUZZ_CHECK(code >= 0x20 && !(code >= 0x7F && code <= 0x9F));
  }
  FUZZ_CHECK(characters <= kMaxPhotoText);
}

// "YYYY-MM-DD HH:MM:SS" or a leading part of it that ends with a whole field, or nothing.
inline void CheckTaken(const std::string& taken) {
  static const std::string pattern = "dddd-dd-dd dd:dd:dd";
  FUZZ_CHECK(taken.empty() || taken.size() == 4 || taken.size() == 7 || taken.size() == 10 ||
             taken.size() == 16 || taken.size() == 19);
  for (std::size_t i = 0; i < taken.size(); ++i)
    FUZZ_CHECK(pattern[i] == 'd' ? taken[i] >= '0' && taken[i] <= '9' : taken[i] == pattern[i]);
}

inline void CheckPhotoMetadata(const TPhotoMetadata& meta) {
  CheckPhotoText(meta.title);
  CheckPhotoText(meta.description);
  CheckTaken(meta.taken);
  CheckPhotoText(meta.camera);
  CheckPhotoText(meta.lens);
  CheckPhotoText(meta.exposure);
}

}  // namespace pictalon::fuzz
