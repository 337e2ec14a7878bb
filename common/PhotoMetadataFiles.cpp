// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The photos' metadata kept between runs (the cache file) and handed from the front end to the
// engine (the titles file), and the image list in the order of the times taken.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "PhotoMetadata.h"
#include "PhotoText.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

namespace {

struct TCacheEntry {
  long long size, seconds, nanoseconds;
  TPhotoMetadata meta;
  unsigned snapshot = 0;  // the snapshot in which the photo was last looked at; 0 for none
};

// The process's cache, loaded from the cache file at the first use.
struct TCache {
  std::mutex mutex;
  bool loaded = false, dirty = false;
  unsigned snapshot = 0, lastSnapshot = 0;  // the living snapshot (0 for none) and the last one
  std::string language;
  std::unordered_map<std::string, TCacheEntry> entries;
};

TCache& Cache() {
  static TCache cache;
  return cache;
}

// Where the cache file is; reading it never creates the folder, writing does.
std::string CacheFilePath(bool forWriting) {
  return (forWriting ? GetUserDataFolder() : GetUserDataFolderPath()) + "photo-metadata.cache";
}

// The version goes up whenever the entries hold more, so that a cache of an earlier version is
// not taken and its photos are read again.
constexpr char kCacheHeader[] = "Pictalon photo metadata 3 ";

// Fields are separated by tabs and lines end with LF; a tab, line break or backslash inside a
// text is written as \t, \n, \r or \\.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c; break;
    }
  }
  return out;
}

std::string Unescaped(std::string_view text) {
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

// The cache file's bounds: no entry's line can be longer (a path and six texts of kMaxPhotoText
// characters, each escaped), and what lies past the entries or bytes given is not loaded (those
// photos are read again), so a huge or damaged file costs no more than this.
constexpr std::size_t kMaxCacheLine = 64 * 1024;
constexpr std::size_t kMaxCacheEntries = 100000;
constexpr std::uint64_t kMaxCacheBytes = 32 * 1024 * 1024;

// A clip's length as ClipLengthText writes it, or empty: the file may have been changed since.
std::string LengthText(std::string_view text) {
  const bool digits = !text.empty() && text.size() <= 16 &&
                      text.find_first_not_of("0123456789:") == std::string_view::npos;
  return digits ? std::string(text) : std::string();
}

// A photo's metadata as the fields of a line of the cache or the photo titles file, and back; the
// files lie outside the program too, so their texts pass through PhotoText again.
constexpr std::size_t kMetadataFields = 7;
std::string MetadataFields(const TPhotoMetadata& meta) {
  return Escaped(meta.title) + "\t" + Escaped(meta.description) + "\t" + Escaped(meta.taken) + "\t" +
         Escaped(meta.camera) + "\t" + Escaped(meta.lens) + "\t" + Escaped(meta.exposure) + "\t" +
         Escaped(meta.length);
}
TPhotoMetadata MetadataOfFields(const std::string_view* fields) {
  auto text = [&](std::size_t n) { return PhotoText(Unescaped(fields[n]), TTextBytes::Utf8); };
  return {text(0), text(1), TimeText(Unescaped(fields[2])), text(3), text(4), text(5), LengthText(fields[6])};
}

// The tab-separated fields of a line, when it has exactly count of them.
bool SplitFields(std::string_view line, std::string_view* fields, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    const std::size_t tab = line.find('\t');
    fields[n] = line.substr(0, tab);
    if (tab == std::string_view::npos) return n + 1 == count;
    line.remove_prefix(tab + 1);
  }
  return false;
}

void LoadCache(TCache& cache) {
  cache.loaded = true;
  cache.language = UserLanguage();
  for (TCachedPhotoMetadata& e : ReadPhotoMetadataCache(CacheFilePath(false), cache.language))
    cache.entries[std::move(e.path)] = TCacheEntry{e.size, e.seconds, e.nanoseconds, std::move(e.meta)};
}

}  // namespace

std::vector<TCachedPhotoMetadata> ReadPhotoMetadataCache(const std::string& path, const std::string& language) {
  std::vector<TCachedPhotoMetadata> entries;
  TLineReader reader(path, kMaxCacheLine, kMaxCacheBytes);
  std::string line;
  if (reader.Next(line) != TLineReader::TResult::Line || line != kCacheHeader + language) return entries;
  while (entries.size() < kMaxCacheEntries) {
    const TLineReader::TResult result = reader.Next(line);
    if (result == TLineReader::TResult::End || result == TLineReader::TResult::Cut) break;
    std::string_view fields[4 + kMetadataFields];
    if (result != TLineReader::TResult::Line || !SplitFields(line, fields, 4 + kMetadataFields)) continue;
    TCachedPhotoMetadata& e = entries.emplace_back();
    e.path = Unescaped(fields[0]);
    char* stop = nullptr;
    const std::string numbers = std::string(fields[1]) + " " + std::string(fields[2]) + " " + std::string(fields[3]);
    e.size = std::strtoll(numbers.c_str(), &stop, 10);
    e.seconds = std::strtoll(stop, &stop, 10);
    e.nanoseconds = std::strtoll(stop, &stop, 10);
    e.meta = MetadataOfFields(fields + 4);
  }
  return entries;
}

TPhotoMetadataSnapshot::TPhotoMetadataSnapshot() {
  TCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.snapshot = ++cache.lastSnapshot;
}

TPhotoMetadataSnapshot::~TPhotoMetadataSnapshot() {
  TCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.snapshot = 0;
}

TPhotoMetadata PhotoMetadata(const std::string& path) {
  TCache& cache = Cache();
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    if (!cache.loaded) LoadCache(cache);
    auto it = cache.entries.find(path);
    if (cache.snapshot && it != cache.entries.end() && it->second.snapshot == cache.snapshot)
      return it->second.meta;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  std::string language;
  {
    std::lock_guard<std::mutex> lock(cache.mutex);
    auto it = cache.entries.find(path);
    if (it != cache.entries.end() && it->second.size == st.st_size &&
        it->second.seconds == st.st_mtim.tv_sec && it->second.nanoseconds == st.st_mtim.tv_nsec) {
      it->second.snapshot = cache.snapshot;
      return it->second.meta;
    }
    language = cache.language;
  }
  TPhotoMetadata meta = ReadPhotoMetadata(path, language);
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.entries[path] = TCacheEntry{st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, meta, cache.snapshot};
  cache.dirty = true;
  return meta;
}

bool SavePhotoMetadataCache() {
  TCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!cache.dirty) return true;
  std::string text = kCacheHeader + cache.language + "\n";
  for (auto it = cache.entries.begin(); it != cache.entries.end();) {
    if (!FileExists(it->first)) {
      it = cache.entries.erase(it);
      continue;
    }
    const TCacheEntry& e = it->second;
    text += Escaped(it->first) + "\t" + std::to_string(e.size) + "\t" + std::to_string(e.seconds) + "\t" +
            std::to_string(e.nanoseconds) + "\t" + MetadataFields(e.meta) + "\n";
    ++it;
  }
  if (!WriteFileAtomic(CacheFilePath(true), text)) return false;
  cache.dirty = false;
  return true;
}

namespace {
constexpr char kTitlesHeader[] = "Pictalon photo titles 3";
}  // namespace

bool WritePhotoTitlesFile(const std::string& path, const std::vector<std::string>& images) {
  std::string text = std::string(kTitlesHeader) + "\n";
  for (const std::string& image : images)
    text += Escaped(image) + "\t" + MetadataFields(PhotoMetadata(image)) + "\n";
  return WriteFileAtomic(path, text);
}

bool ReadPhotoTitlesFile(const std::string& path, const std::vector<std::string>& images,
                         std::vector<TPhotoMetadata>& metadata) {
  metadata.clear();
  // Its lines are as long as the cache's at most, and there is one per image.
  TLineReader reader(path, kMaxCacheLine, (images.size() + 1) * std::uint64_t(kMaxCacheLine + 1));
  std::string line;
  if (reader.Next(line) != TLineReader::TResult::Line || line != kTitlesHeader) return false;
  metadata.reserve(images.size());
  std::string_view fields[1 + kMetadataFields];
  for (const std::string& image : images) {
    if (reader.Next(line) != TLineReader::TResult::Line || !SplitFields(line, fields, 1 + kMetadataFields) ||
        Unescaped(fields[0]) != image)
      break;
    metadata.push_back(MetadataOfFields(fields + 1));
  }
  if (metadata.size() == images.size() && reader.Next(line) == TLineReader::TResult::End) return true;
  metadata.clear();
  return false;
}

void OrderImageList(std::vector<std::string>& list, TImageOrder order) {
  if (order != TImageOrder::ByDate) return;
  struct Keyed {
    std::size_t folder;  // a tree's list keeps each folder's photos together, in their place
    bool undated;
    std::string taken, name;
    std::string path;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  std::size_t folder = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string& path = list[i];
    if (i > 0 && ExtractFilePath(path) != ExtractFilePath(keyed.back().path)) ++folder;
    std::string taken = PhotoMetadata(path).taken;
    keyed.push_back({folder, taken.empty(), std::move(taken), AsciiLower(ExtractFileName(path)), std::move(path)});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.folder, a.undated, a.taken, a.name) < std::tie(b.folder, b.undated, b.taken, b.name);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].path);
  SavePhotoMetadataCache();  // the next listing of these photos reads none of them again
}

}  // namespace pictalon
