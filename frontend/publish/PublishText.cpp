// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishText.h"

namespace pictalon {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += {hex[bytes[i] >> 4], hex[bytes[i] & 15]};
  return text;
}

std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text)
    if (c >= 0x20 && c < 0x7F && shown.size() < 64) shown += c;
  return shown;
}

}  // namespace pictalon
