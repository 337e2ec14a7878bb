// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishText.h"

#include "TextUtil.h"

namespace pictalon {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  // Each byte gives two digits, its high four bits then its low four: 0xA5 gives "a5", so the text
  // is always twice size long.
  for (std::size_t i = 0; i < size; ++i) text += {hex[bytes[i] >> 4], hex[bytes[i] & 15]};
  return text;
}

std::string Printable(const std::string& text, std::size_t max) {
  std::string shown(CutUtf8(text, max));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  // Replacing control characters keeps the length, so shown is shorter only when CutUtf8 cut it,
  // and only then is "..." added.
  return shown.size() < text.size() ? shown + "..." : shown;
}

}  // namespace pictalon
