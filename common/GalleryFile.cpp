// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "IniDocument.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

namespace {

// A function-local static, so the provider exists before its first use. It stays empty until
// SetGalleryNameProvider fills it, and until then WriteGalleryFile turns down an empty path.
GalleryNameProvider& NameProvider() {
  static GalleryNameProvider provider;
  return provider;
}

// The tail's header names this section, and ParseGalleryTail reads keys from this section only.
constexpr char kTailSection[] = "Pictalon";
// More than any tail this program writes; a longer file is not read through.
constexpr std::size_t kMaxTail = 64 * 1024;

// The value of key as a whole number within [low, high], or fallback.
std::int32_t IntValue(const TIniDocument& ini, const char* key, std::int32_t low, std::int32_t high,
                      std::int32_t fallback) {
  // At most 9 digits, so value * 10 cannot overflow int32 (999999999 still fits). A sign fails the
  // digit test, so "-5" gives the fallback. "10000" for LongestSide parses but lies above 8192, so
  // it also gives the fallback.
  const std::string text = ini.ReadString(kTailSection, key, "");
  if (text.empty() || text.size() > 9) return fallback;
  std::int32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fallback;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : fallback;
}

// Reads the first up to limit bytes of the file at path into bytes; false when it is missing or
// cannot be read.
bool ReadGalleryBytes(const std::string& path, std::size_t limit, std::string& bytes) {
  // OpenRegularFile's result is what settles it; a negative descriptor also returns false.
  if (!FileExists(path)) return false;
  int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  // The buffer is sized to limit up front and shrunk to got afterwards. A short file therefore
  // yields fewer bytes, not padding.
  bytes.resize(limit);
  std::size_t got = 0;
  bool ok = true;
  while (got < limit) {
    ssize_t n = ::read(fd, &bytes[got], limit - got);
    if (n == 0) break;
    // An interrupted read is retried. Any other error stops the loop, and the bytes read so far
    // are still kept in bytes.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(got);
  return ok;
}

}  // namespace

std::string GetUserDataFolder() {
  // The folder is created again on each call, so a folder removed while the program runs comes
  // back.
  std::string folder = GetUserDataFolderPath();
  ForceDirectories(folder);
  return folder;
}

void SetGalleryNameProvider(GalleryNameProvider provider) { NameProvider() = std::move(provider); }

TGalleryTail TGalleryTail::ForNewGallery() {
  TGalleryTail tail;
  tail.PageStyle = TPageStyle::Modern;
  tail.PhotoCaptions = true;
  tail.HeicAndVideo = true;
  return tail;
}

std::string GalleryTail(const TGalleryTail& tail) {
  // An all-default tail writes nothing, leaving the file as the bare record.
  if (tail == TGalleryTail{}) return "";
  const TGalleryTail defaults;
  // Once any field differs from its default, these two keys are written even when they hold their
  // defaults.
  std::string text = std::string("\r\n[") + kTailSection + "]\r\n" +
                     "ResizeCopies=" + (tail.ResizeCopies ? "1" : "0") + "\r\n" +
                     "LongestSide=" + std::to_string(tail.LongestSide) + "\r\n";
  auto line = [&text](const char* key, const std::string& value) {
    text += std::string(key) + "=" + value + "\r\n";
  };
  // Each later key has one non-default value here ("modern", "date", "1"), so a fixed word is
  // enough to record it.
  if (tail.PageStyle != defaults.PageStyle) line("PageStyle", "modern");
  if (tail.PublishTo != defaults.PublishTo) line("PublishTo", tail.PublishTo);
  if (tail.PhotoCaptions != defaults.PhotoCaptions) line("PhotoCaptions", tail.PhotoCaptions ? "1" : "0");
  if (tail.Order != defaults.Order) line("Order", "date");
  if (tail.Albums != defaults.Albums) line("Albums", "1");
  if (tail.HeicAndVideo != defaults.HeicAndVideo) line("HeicAndVideo", "1");
  // Unknown keys follow the known ones, in the order they were read.
  for (const auto& [key, value] : tail.Other) line(key.c_str(), value);
  return text;
}

TGalleryTail ParseGalleryTail(std::string_view text) {
  TIniDocument ini;
  ini.SetText(text);
  TGalleryTail tail;
  tail.ResizeCopies = IntValue(ini, "ResizeCopies", 0, 1, 0) == 1;
  // The fallback is the member's own default of 1600, so 100 or "abc" both read as 1600.
  tail.LongestSide = IntValue(ini, "LongestSide", TGalleryTail::kMinLongestSide,
                              TGalleryTail::kMaxLongestSide, tail.LongestSide);
  // Any text other than "modern", in any letter case, reads as Classic.
  tail.PageStyle = SameTextIgnoringCase(ini.ReadString(kTailSection, "PageStyle", ""), "modern")
                       ? TPageStyle::Modern
                       : TPageStyle::Classic;
  // The address is one line of text; a control character in it cannot be typed, only damaged.
  tail.PublishTo = ini.ReadString(kTailSection, "PublishTo", "");
  // The byte is cast to unsigned, so UTF-8 bytes of 128 and above pass the test and are not
  // mistaken for control characters.
  if (std::any_of(tail.PublishTo.begin(), tail.PublishTo.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 32; }))
    tail.PublishTo.clear();
  tail.PhotoCaptions = IntValue(ini, "PhotoCaptions", 0, 1, 0) == 1;
  tail.Order = SameTextIgnoringCase(ini.ReadString(kTailSection, "Order", ""), "date")
                   ? TImageOrder::ByDate
                   : TImageOrder::ByName;
  tail.Albums = IntValue(ini, "Albums", 0, 1, 0) == 1;
  tail.HeicAndVideo = IntValue(ini, "HeicAndVideo", 0, 1, 0) == 1;
  static constexpr const char* kKnown[] = {"ResizeCopies",  "LongestSide", "PageStyle", "PublishTo",
                                           "PhotoCaptions", "Order",       "Albums",    "HeicAndVideo"};
  // Known names match in any letter case, so "longestside" is not copied into Other as well. A key
  // with an empty name is dropped.
  for (const std::string& key : ini.KeyNames(kTailSection)) {
    const bool known = std::any_of(std::begin(kKnown), std::end(kKnown),
                                   [&key](const char* k) { return SameTextIgnoringCase(key, k); });
    if (!known && !key.empty()) tail.Other.emplace_back(key, ini.ReadString(kTailSection, key, ""));
  }
  return tail;
}

bool WriteGalleryFile(const std::string& path, GallerySettings settings, std::string& writtenPath) {
  GallerySettings ignored{};
  TGalleryTail kept;
  // A missing or unreadable file leaves kept at its defaults, so nothing is written after the
  // record.
  if (!path.empty()) ReadGalleryFile(path, ignored, kept);
  return WriteGalleryFile(path, settings, kept, writtenPath);
}

bool WriteGalleryFile(const std::string& path, GallerySettings settings,
                      const TGalleryTail& tail, std::string& writtenPath) {
  std::string target = path;
  if (target.empty()) {
    // Without a provider, or when it returns empty text, nothing is written and writtenPath is
    // left as it was.
    if (!NameProvider()) return false;
    target = NameProvider()(GetUserDataFolder());
    if (target.empty()) return false;
    if (!EndsWithIgnoringCase(target, ".pgs")) target += ".pgs";
  }
  // The record's raw bytes come first and the tail text follows them, all in a single atomic
  // write.
  std::string bytes(reinterpret_cast<const char*>(&settings), sizeof settings);
  bytes += GalleryTail(tail);
  if (!WriteFileAtomic(target, bytes, /*durable=*/true)) return false;
  writtenPath = target;
  return true;
}

bool ReadGalleryFile(const std::string& path, GallerySettings& settings) {
  // Only the record's size is ever read, whatever the file's length.
  std::string bytes;
  if (!ReadGalleryBytes(path, sizeof settings, bytes)) return false;
  // bytes.size() can be below sizeof settings. The caller's remaining bytes then keep their
  // earlier values.
  std::memcpy(&settings, bytes.data(), bytes.size());
  return true;
}

bool ReadGalleryFile(const std::string& path, GallerySettings& settings, TGalleryTail& tail) {
  std::string bytes;
  // Any bytes past kMaxTail beyond the record are never read.
  if (!ReadGalleryBytes(path, sizeof settings + kMaxTail, bytes)) return false;
  std::memcpy(&settings, bytes.data(), std::min(bytes.size(), sizeof settings));
  // The tail is parsed only when bytes remain after the record; otherwise tail is reset to its
  // defaults.
  tail = bytes.size() > sizeof settings
             ? ParseGalleryTail(std::string_view(bytes).substr(sizeof settings))
             : TGalleryTail{};
  return true;
}

}  // namespace pictalon
