// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record a publish keeps in the destination (kPublishRecord): one line per file it put there,
// "sha256 size name", as sha256sum lists them with the size between. It comes back from the
// server, so it is read as hostile bytes: piece by piece, each line on its own, and only lines
// naming a file the site can have are taken.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace pictalon {

constexpr const char* kPublishRecord = ".pictalon.sha256";

// A file as a publish put it there.
struct TRecordEntry {
  std::uint64_t size = 0;
  std::string sha256;  // 64 lower-case hex digits
  friend bool operator==(const TRecordEntry& a, const TRecordEntry& b) { return a.size == b.size && a.sha256 == b.sha256; }
  friend bool operator!=(const TRecordEntry& a, const TRecordEntry& b) { return !(a == b); }
};
using TRecord = std::map<std::string, TRecordEntry>;

// Reads a record fed in pieces of any size. A line that is damaged (no hash, a size that is no
// 64-bit number, longer than any the site writes), names a file the site cannot have
// (IsSiteFileName) or names one twice is left out and counted: the file it names counts as not
// put there by a publish, so none is ever deleted on its word. Memory: the entries and one line.
class TRecordParser {
public:
  void Feed(const char* data, std::size_t size);
  // The record read; call once, after the last Feed.
  TRecord Finish();
  std::size_t BadLines() const { return badLines_; }

private:
  void Line(std::string_view line);

  TRecord record_;
  std::set<std::string> twice_;
  std::string line_;
  bool overlong_ = false;  // the current line is past kMaxLine: skipped to its end
  std::size_t badLines_ = 0;
};

// The record's text for entries, which TRecordParser reads back as they are.
std::string PublishRecordText(const TRecord& record);

}  // namespace pictalon
