// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextUtil.h"

#include <algorithm>
#include <cstring>

namespace pictalon {

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         SameTextIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

static bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlankByte(text[b])) ++b;
  while (e > b && IsBlankByte(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

std::vector<std::string> SplitLines(std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string WithFullStop(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

std::string_view CutUtf8(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  // text[maxBytes] is the first byte dropped: when it continues a character, drop that character
  // whole. A UTF-8 character has at most three continuation bytes; other bytes are cut as they are.
  std::size_t cut = maxBytes;
  for (int i = 0; i < 3 && cut > 0 && continuation(cut); ++i) --cut;
  if (continuation(cut)) cut = maxBytes;
  return text.substr(0, cut);
}

char32_t NextUtf8(std::string_view text, std::size_t& at) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  std::size_t extra;
  char32_t code, least;
  if (first < 0x80) {
    ++at;
    return first;
  }
  if (first >= 0xC2 && first <= 0xDF) extra = 1, code = first & 0x1F, least = 0x80;
  else if (first >= 0xE0 && first <= 0xEF) extra = 2, code = first & 0x0F, least = 0x800;
  else if (first >= 0xF0 && first <= 0xF4) extra = 3, code = first & 0x07, least = 0x10000;
  else extra = 0, code = 0, least = 1;  // a continuation byte or a lead byte no character has
  bool valid = extra > 0 && text.size() - at > extra;
  for (std::size_t k = 1; valid && k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    valid = (next & 0xC0) == 0x80;
    code = code << 6 | (next & 0x3F);
  }
  // An overlong form hides a character behind a longer sequence than it needs (C0 AF for '/').
  if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return kInvalidUtf8;
  }
  at += extra + 1;
  return code;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (NextUtf8(text, at) == kInvalidUtf8) return false;
  return true;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += char(code);
  } else if (code < 0x800) {
    out += char(0xC0 | (code >> 6));
    out += char(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += char(0xE0 | (code >> 12));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  } else {
    out += char(0xF0 | (code >> 18));
    out += char(0x80 | ((code >> 12) & 0x3F));
    out += char(0x80 | ((code >> 6) & 0x3F));
    out += char(0x80 | (code & 0x3F));
  }
}

TLineReader::TLineReader(const std::string& path, std::size_t maxLine, std::uint64_t maxBytes)
    : file_(std::fopen(path.c_str(), "rb")), maxLine_(maxLine), left_(maxBytes) {}

TLineReader::~TLineReader() {
  if (file_) std::fclose(file_);
}

bool TLineReader::Fill() {
  if (!file_ || left_ == 0) return false;
  buffer_.resize(std::size_t(std::min<std::uint64_t>(64 * 1024, left_)));
  at_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  left_ -= end_;
  return end_ > 0;
}

TLineReader::TResult TLineReader::Next(std::string& line) {
  line.clear();
  bool tooLong = false, any = false;
  for (;;) {
    if (at_ == end_ && !Fill()) {
      line.clear();
      return any ? TResult::Cut : TResult::End;
    }
    const char* start = buffer_.data() + at_;
    const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - at_));
    const std::size_t take = lf ? std::size_t(lf - start) : end_ - at_;
    any = true;
    if (!tooLong && line.size() + take <= maxLine_) {
      line.append(start, take);
    } else {
      tooLong = true;
      line.clear();
    }
    at_ += take;
    if (lf) {
      ++at_;
      return tooLong ? TResult::TooLong : TResult::Line;
    }
  }
}

}  // namespace pictalon
