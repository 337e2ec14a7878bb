// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// File names and typed texts go into pages: UrlOfPath must give an address that holds only what
// a valid URL may hold, stays a path and names the very file; MarkupToText must read any bytes
// into text that, escaped as page text, reads back as itself.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "GalleryCell.h"
#include "TextUtil.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes the escapes of url stand for; aborts on an escape that is not %XX in upper case.
std::string Unescaped(const std::string& url) {
  std::string bytes;
  for (std::size_t i = 0; i < url.size(); ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (c == '%') {
      FUZZ_CHECK(i + 2 < url.size() && HexValue(url[i + 1]) >= 0 && HexValue(url[i + 2]) >= 0);
      bytes += static_cast<char>(HexValue(url[i + 1]) * 16 + HexValue(url[i + 2]));
      i += 2;
    } else {
      FUZZ_CHECK(c > 0x20 && c != 0x7F && std::string("\"#'<>?[\\]^`{|},").find(char(c)) == std::string::npos);
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  const std::string input(reinterpret_cast<const char*>(data), size);

  const std::string url = UrlOfPath(input);
  FUZZ_CHECK(url.compare(0, 2, "//") != 0);
  const std::size_t colon = url.find(':');
  FUZZ_CHECK(colon == std::string::npos || url.compare(0, 2, "./") == 0 || url.find('/') < colon);
  // The same file: leading slashes are one, and "./" is the folder itself.
  std::string path = input;
  while (path.compare(0, 2, "//") == 0) path.erase(0, 1);
  const std::string named = url.compare(0, 2, "./") == 0 && path.compare(0, 2, "./") != 0 ? "./" + path : path;
  FUZZ_CHECK(Unescaped(url) == named);
  FUZZ_CHECK(HtmlText(url).find_first_of("\"<> ") == std::string::npos);

  const std::string text = MarkupToText(input);
  FUZZ_CHECK(text.find_first_of("\t\n\r\f") == std::string::npos);
  FUZZ_CHECK(text.empty() || (text.front() != ' ' && text.back() != ' '));
  FUZZ_CHECK(text.find("  ") == std::string::npos);
  FUZZ_CHECK(MarkupToText(HtmlText(text)) == text);
  return 0;
}
