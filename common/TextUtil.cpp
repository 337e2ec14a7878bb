// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextUtil.h"

#include <gumbo.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace pictalon {

// Folds only the bytes 'A' to 'Z'; every other byte, including each byte of a multi-byte UTF-8
// character, passes unchanged, so "É" and "é" never compare equal here.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = AsciiLower(c);
  return out;
}

// Lengths are compared first, which is sound because ASCII folding never changes a text's length.
bool SameTextIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// An empty suffix matches every text, so an empty ext in ListFolderEntries lists every file.
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         SameTextIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

// The cast keeps bytes of 0x80 and above (negative as char) from counting as blanks, while every
// control byte, NUL included, does count.
static bool IsBlankByte(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsBlankByte(text[b])) ++b;
  while (e > b && IsBlankByte(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsBlank(std::string_view text) { return TrimBlanks(text).empty(); }

std::vector<std::string> SplitLines(std::string_view text) {
  // Everything from the first NUL on is ignored.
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
    // CR LF is one break, and a lone CR or LF is one each. For example, "a\r\n\nb" gives "a", "",
    // "b", while "a\n" gives only "a" because a final break adds no empty line.
    start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::string WithFullStop(std::string message) {
  // A message ending in '.', '!', ')', ',' or a blank (every byte up to '.') stays as it is.
  // Letters, digits, '?' and UTF-8 bytes get a stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  // The exact size is reserved, since every line, the last included, takes two more bytes for CR
  // LF.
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
  // For example, "aé" (61 C3 A9) cut to 2 bytes: text[2] is A9, a continuation byte, so cut steps
  // back to 1 and gives "a".
  for (int i = 0; i < 3 && cut > 0 && continuation(cut); ++i) --cut;
  // Still on a continuation byte after three steps means no character starts there: a plain byte
  // cut.
  if (continuation(cut)) cut = maxBytes;
  return text.substr(0, cut);
}

// at must be below text.size(). On return at is past the character, or one byte on for an invalid
// one.
char32_t NextUtf8(std::string_view text, std::size_t& at) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  std::size_t extra;
  char32_t code, least;
  if (first < 0x80) {
    ++at;
    return first;
  }
  // C0 and C1 are left out since they only start overlong two-byte forms; F5 and above would
  // exceed U+10FFFF.
  if (first >= 0xC2 && first <= 0xDF) extra = 1, code = first & 0x1F, least = 0x80;
  else if (first >= 0xE0 && first <= 0xEF) extra = 2, code = first & 0x0F, least = 0x800;
  else if (first >= 0xF0 && first <= 0xF4) extra = 3, code = first & 0x07, least = 0x10000;
  else extra = 0, code = 0, least = 1;  // a continuation byte or a lead byte no character has
  // All extra continuation bytes must be inside text before any is read.
  bool valid = extra > 0 && text.size() - at > extra;
  for (std::size_t k = 1; valid && k <= extra; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    valid = (next & 0xC0) == 0x80;
    code = code << 6 | (next & 0x3F);
  }
  // An overlong form hides a character behind a longer sequence than it needs (C0 AF for '/').
  if (!valid || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    // Advancing one byte resynchronises. E2 82 'A' gives two kInvalidUtf8 results (E2, then the
    // stray 82) and then 'A'.
    ++at;
    return kInvalidUtf8;
  }
  at += extra + 1;
  return code;
}

// C0, DEL and C1.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// An empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (NextUtf8(text, at) == kInvalidUtf8) return false;
  return true;
}

// For example, U+00E9: 0xE9 >> 6 = 3 gives C3, and 0xE9 & 0x3F = 0x29 gives A9.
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
  // Reads at most 64 KiB and never past left_. Once left_ is 0 reading stops, even mid-file.
  buffer_.resize(std::size_t(std::min<std::uint64_t>(64 * 1024, left_)));
  at_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
  left_ -= end_;
  return end_ > 0;
}

// Line gives a line without its '\n' (a '\r' stays). TooLong skips a line longer than maxLine_
// bytes whole. Cut means bytes after the last '\n' (or up to the byte cap) ended the input. End
// means nothing was left. TooLong and Cut leave line empty.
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
      // Once too long, the remaining chunks of this line are dropped until its '\n'.
      line.clear();
    }
    at_ += take;
    if (lf) {
      ++at_;
      return tooLong ? TResult::TooLong : TResult::Line;
    }
  }
}

namespace {

bool KeptInUrl(unsigned char c) {
  // Space, controls and these characters are escaped; '/', ':' and '&' stay.
  constexpr std::string_view kEscaped = "\"#%'<>?[\\]^`{|},";
  return c > 0x20 && c < 0x7F && kEscaped.find(static_cast<char>(c)) == std::string_view::npos;
}

// The length of the character at the start of text when a URL may hold it as it is, else 0.
std::size_t UrlCharacterLength(std::string_view text) {
  std::size_t length = 0;
  const char32_t code = NextUtf8(text, length);
  if (code == kInvalidUtf8) return 0;
  if (length == 1) return KeptInUrl(static_cast<unsigned char>(code)) ? 1 : 0;
  // C1 controls and noncharacters are no URL code points.
  const bool nonCharacter = (code >= 0xFDD0 && code <= 0xFDEF) || (code & 0xFFFE) == 0xFFFE;
  return IsControl(code) || nonCharacter ? 0 : length;
}

}  // namespace

std::string UrlEncodePath(std::string_view path) {
  std::string url;
  url.reserve(path.size());
  // A refused character is escaped one byte per pass, since each later byte is then a stray
  // continuation. "a b" gives "a%20b", U+0085 (C2 85) gives "%C2%85", and "é" stays raw.
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    const std::size_t length = UrlCharacterLength(path.substr(i));
    if (length > 0) {
      url.append(path, i, length);
      i += length - 1;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      url += escaped;
    }
  }
  return url;
}

std::string UrlOfPath(std::string_view path) {
  std::size_t slashes = 0;
  while (slashes < path.size() && path[slashes] == '/') ++slashes;
  // Leading slashes shrink to one, so "///x" becomes "/x" and cannot read as "//host".
  if (slashes > 1) path.remove_prefix(slashes - 1);
  const std::size_t colon = path.find(':');
  // A ':' before the first '/' (or with no '/') would read as a scheme, so "c:a.jpg" becomes
  // "./c:a.jpg".
  const bool looksLikeScheme = colon != std::string_view::npos && colon < path.find('/');
  return (looksLikeScheme ? "./" : "") + UrlEncodePath(path);
}

namespace {

// Elements whose text a browser does not show as text.
bool Unshown(GumboTag tag) {
  return tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE || tag == GUMBO_TAG_TEMPLATE || tag == GUMBO_TAG_NOSCRIPT;
}

// Elements that stand on lines of their own, so that the words before and after are parted.
bool ParsWords(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_BR: case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_LI: case GUMBO_TAG_DT:
    case GUMBO_TAG_DD: case GUMBO_TAG_TR: case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_HR:
    case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5:
    case GUMBO_TAG_H6: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE: case GUMBO_TAG_UL: case GUMBO_TAG_OL:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_CENTER:
      return true;
    default:
      return false;
  }
}

bool IsHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

}  // namespace

std::string MarkupToText(std::string_view markup) {
  GumboOptions options = kGumboDefaultOptions;
  // Parsed as the content of a div, so no html, head or body markup is needed.
  options.fragment_context = GUMBO_TAG_DIV;
  options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  const auto destroy = [&options](GumboOutput* output) { gumbo_destroy_output(&options, output); };
  std::unique_ptr<GumboOutput, decltype(destroy)> output(
      gumbo_parse_with_options(&options, markup.data(), markup.size()), destroy);

  // The tree in document order, without recursion: typed markup may nest deeply. A null entry
  // stands for the end of an element that parts words.
  std::string text;
  std::vector<const GumboNode*> pending = {output->root};
  while (!pending.empty()) {
    const GumboNode* node = pending.back();
    pending.pop_back();
    if (!node) {
      text += ' ';
    } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
      const GumboElement& element = node->v.element;
      if (Unshown(element.tag)) continue;
      if (ParsWords(element.tag)) {
        text += ' ';
        pending.push_back(nullptr);
      }
      // Children go on in reverse so the first child is popped first, keeping document order.
      for (unsigned int i = element.children.length; i-- > 0;)
        pending.push_back(static_cast<const GumboNode*>(element.children.data[i]));
    } else if (node->type != GUMBO_NODE_COMMENT && node->type != GUMBO_NODE_DOCUMENT) {
      text += node->v.text.text;
    }
  }

  // Control characters (from references such as "&#2;") are no text to read and are dropped;
  // white space is one blank. Gumbo's text is UTF-8 but for a very long numeric reference, whose
  // bytes are taken as a replacement character.
  std::string collapsed;
  collapsed.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const char32_t code = NextUtf8(text, at);
    if (code == kInvalidUtf8) {
      // One U+FFFD per invalid byte, as NextUtf8 moves on one byte.
      collapsed += "\xEF\xBF\xBD";
    } else if (code < 0x80 && IsHtmlSpace(char(code))) {
      // Runs of white space become one blank, and a blank at the start is never added. "<p>a</p>
      // <p>b</p>" gathers " a   b " and ends as "a b".
      if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
    } else if (!IsControl(code)) {
      collapsed.append(text, start, at - start);
    }
  }
  // Drops the one trailing blank the collapse can leave.
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

}  // namespace pictalon
