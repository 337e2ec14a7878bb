// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishRecord.h"

#include <charconv>

#include "SiteFiles.h"

namespace pictalon {

namespace {

// A name the site writes is at most "gallimgs/cells/" and a 255-byte file name; with the hash and
// a 20-digit size, a line is far below this.
constexpr std::size_t kMaxLine = 1024;
constexpr std::size_t kHashDigits = 64;

bool IsHash(std::string_view text) {
  return text.size() == kHashDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

void TRecordParser::Feed(const char* data, std::size_t size) {
  const std::string_view bytes(data, size);
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    const std::string_view part = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!overlong_) {
      if (line_.size() + part.size() > kMaxLine) {
        overlong_ = true;
        line_.clear();
      } else {
        line_.append(part);
      }
    }
    if (end == std::string_view::npos) break;
    if (overlong_) ++badLines_;
    else Line(line_);
    line_.clear();
    overlong_ = false;
    at = end + 1;
  }
}

TRecord TRecordParser::Finish() {
  if (overlong_) ++badLines_;
  else if (!line_.empty()) Line(line_);
  line_.clear();
  overlong_ = false;
  for (const std::string& name : twice_) record_.erase(name);
  return std::move(record_);
}

void TRecordParser::Line(std::string_view line) {
  if (line.empty() || line[0] == '#') return;
  // "hash size name": the hash, one space, the size's digits, one space, the rest is the name.
  const std::size_t sizeEnd = line.size() > kHashDigits ? line.find(' ', kHashDigits + 1) : std::string_view::npos;
  std::uint64_t size = 0;
  bool good = sizeEnd != std::string_view::npos && line[kHashDigits] == ' ' && IsHash(line.substr(0, kHashDigits));
  if (good) {
    const char* end = line.data() + sizeEnd;
    const auto [stop, error] = std::from_chars(line.data() + kHashDigits + 1, end, size);
    good = error == std::errc() && stop == end;
  }
  const std::string name(good ? line.substr(sizeEnd + 1) : std::string_view());
  if (!good || !IsSiteFileName(name) || twice_.count(name)) {
    ++badLines_;
    return;
  }
  if (!record_.emplace(name, TRecordEntry{size, std::string(line.substr(0, kHashDigits))}).second) {
    twice_.insert(name);  // which of the two is right cannot be told
    badLines_ += 2;
  }
}

std::string PublishRecordText(const TRecord& record) {
  std::string text = "# Pictalon: the files the last publish put here (SHA-256, size, name)\n";
  for (const auto& [name, entry] : record)
    text += entry.sha256 + " " + std::to_string(entry.size) + " " + name + "\n";
  return text;
}

}  // namespace pictalon
