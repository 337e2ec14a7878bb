// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoMetadata.h"

#include <sys/stat.h>

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "GalleryFile.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {
namespace {

std::once_flag prepared;

void XmpLock(void* mutex, bool lock) {
  if (lock) static_cast<std::mutex*>(mutex)->lock();
  else static_cast<std::mutex*>(mutex)->unlock();
}

// The XMP toolkit is initialised once per process, by whichever copy of this module asks first;
// the engine library's copy may be unloaded, so only a program (which calls PreparePhotoMetadata
// up front and is never unloaded) hands the toolkit a lock function.
void Prepare(bool withLock) {
  std::call_once(prepared, [withLock] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::LogMsg::setHandler(nullptr);
    static std::mutex xmpMutex;
    try {
      if (withLock) Exiv2::XmpParser::initialize(XmpLock, &xmpMutex);
      else Exiv2::XmpParser::initialize();
    } catch (...) {
      // Without the toolkit the XMP packets are skipped; IPTC and Exif still read.
    }
  });
}

// XPTitle: UTF-16LE bytes, ended by a zero character.
std::string FromUtf16Le(const std::vector<unsigned char>& bytes) {
  std::string out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    char32_t unit = char32_t(bytes[i] | (bytes[i + 1] << 8));
    if (unit == 0) break;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low = char32_t(bytes[i + 2] | (bytes[i + 3] << 8));
      if (low >= 0xDC00 && low < 0xE000) {
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone half
    AppendUtf8(out, unit);
  }
  return out;
}

// The texts cameras write into every photo: no one's title.
bool IsCameraText(std::string_view text) {
  static constexpr const char* kFixed[] = {
      "OLYMPUS DIGITAL CAMERA", "SONY DSC",          "DIGITAL CAMERA",
      "MINOLTA DIGITAL CAMERA", "KONICA MINOLTA DIGITAL CAMERA",
      "SAMSUNG DIGITAL CAMERA", "PENTAX DIGITAL CAMERA", "KODAK DIGITAL STILL CAMERA",
      "EXIF_JPEG_PICTURE",      "LEAD Technologies Inc. V1.01", "DEFAULT"};
  return std::any_of(std::begin(kFixed), std::end(kFixed),
                     [&](const char* fixed) { return SameTextIgnoringCase(text, fixed); });
}

// How a format stores its texts.
enum class TTextBytes {
  Utf8,         // UTF-8; an invalid sequence stands for U+FFFD
  Utf8OrLatin1  // UTF-8 when the whole text is valid UTF-8, else Latin-1, as older programs wrote
};

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// A text from a photo, or from a file that keeps such texts, as the program shows it: decoded;
// tabs and line breaks as blanks, other control characters (C0, DEL, C1) dropped; no blanks at
// either end; at most kMaxPhotoText characters; empty for a camera's fixed text. Every text a
// photo holds comes in through here, so no page, cache or window sees more than this allows.
std::string PhotoText(std::string_view bytes, TTextBytes kind) {
  const bool latin1 = kind == TTextBytes::Utf8OrLatin1 && !IsUtf8(bytes);
  std::string out;
  std::size_t characters = 0, kept = 0;  // kept: out's length up to its last non-blank
  for (std::size_t at = 0; at < bytes.size() && characters < kMaxPhotoText;) {
    char32_t code = latin1 ? static_cast<unsigned char>(bytes[at++]) : NextUtf8(bytes, at);
    if (code == kInvalidUtf8) code = 0xFFFD;
    if (code == '\t' || code == '\n' || code == '\r') code = ' ';
    if (IsControl(code) || (code == ' ' && out.empty())) continue;
    AppendUtf8(out, code);
    ++characters;
    if (code != ' ') kept = out.size();
  }
  out.resize(kept);
  return IsCameraText(out) ? std::string() : out;
}

// An XMP value as it is stored; for a language alternative, the entry of language ("de" matches
// "de" and "de-DE"), else x-default.
std::string XmpValue(const Exiv2::XmpData& xmp, const char* key, const std::string& language) {
  auto it = xmp.findKey(Exiv2::XmpKey(key));
  if (it == xmp.end()) return {};
  if (it->typeId() != Exiv2::langAlt) return it->toString();
  const auto& alternatives = dynamic_cast<const Exiv2::LangAltValue&>(it->value()).value_;
  if (!language.empty()) {
    for (const auto& [lang, text] : alternatives) {
      if (SameTextIgnoringCase(lang, language) ||
          (lang.size() > language.size() && lang[language.size()] == '-' &&
           SameTextIgnoringCase(lang.substr(0, language.size()), language)))
        return text;
    }
  }
  for (const auto& [lang, text] : alternatives)
    if (SameTextIgnoringCase(lang, "x-default")) return text;
  return {};
}

std::string XmpText(const Exiv2::XmpData& xmp, const char* key, const std::string& language) {
  return PhotoText(XmpValue(xmp, key, language), TTextBytes::Utf8);
}

std::string IptcText(const Exiv2::IptcData& iptc, const char* key, bool utf8) {
  auto it = iptc.findKey(Exiv2::IptcKey(key));
  if (it == iptc.end()) return {};
  return PhotoText(it->toString(), utf8 ? TTextBytes::Utf8 : TTextBytes::Utf8OrLatin1);
}

std::string ExifText(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  return it == exif.end() ? std::string() : PhotoText(it->toString(), TTextBytes::Utf8OrLatin1);
}

std::string XpTitle(const Exiv2::ExifData& exif) {
  auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.XPTitle"));
  if (it == exif.end() || it->size() == 0) return {};
  std::vector<unsigned char> bytes(it->size());
  it->copy(bytes.data(), Exiv2::littleEndian);
  return PhotoText(FromUtf16Le(bytes), TTextBytes::Utf8);
}

// "YYYY:MM:DD HH:MM:SS" (Exif) or "YYYY-MM-DDTHH:MM:SS+zone" (XMP) as "YYYY-MM-DD HH:MM:SS", as far
// as the text goes; empty when it does not start with a year other than 0.
std::string TimeText(std::string_view text) {
  static constexpr char kPattern[] = "dddd-dd-dd dd:dd:dd";
  std::string out;
  for (std::size_t i = 0; i < sizeof kPattern - 1 && i < text.size(); ++i) {
    const char c = text[i];
    if (kPattern[i] == 'd') {
      if (c < '0' || c > '9') break;
      out += c;
    } else if (c == ':' || c == '-' || c == ' ' || c == 'T') {
      out += kPattern[i];
    } else {
      break;
    }
  }
  // Only whole fields count: a date, a date and hour and minute, or all of it.
  for (std::size_t length : {19u, 16u, 10u, 7u, 4u}) {
    if (out.size() >= length) {
      out.resize(length);
      return out.compare(0, 4, "0000") == 0 ? std::string() : out;
    }
  }
  return {};
}

// "Canon EOS R6" of the make "Canon" and the model "Canon EOS R6", "NIKON D750" of "NIKON
// CORPORATION" and "NIKON D750": the make only where the model does not start with its name.
std::string CameraText(const std::string& make, const std::string& model) {
  const std::string name = make.substr(0, make.find(' '));
  if (model.empty()) return make;
  if (name.empty() || (model.size() >= name.size() && SameTextIgnoringCase(model.substr(0, name.size()), name) &&
                       (model.size() == name.size() || model[name.size()] == ' ')))
    return model;
  return PhotoText(make + " " + model, TTextBytes::Utf8);
}

// A positive rational of an Exif field as numerator and denominator; false when the field is
// missing, of no number, zero or negative.
bool PositiveRational(const Exiv2::ExifData& exif, const char* key, std::int64_t& numerator,
                      std::int64_t& denominator) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  if (it == exif.end() || it->count() == 0) return false;
  const Exiv2::Rational value = it->toRational(0);
  numerator = value.first;
  denominator = value.second;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  return numerator > 0 && denominator > 0;
}

// numerator / denominator to one decimal place, without a trailing ".0": "2.8", "35". Integer
// arithmetic, so that the text is the same whatever the process's locale.
std::string Decimal(std::int64_t numerator, std::int64_t denominator) {
  const std::int64_t tenths = (numerator * 10 + denominator / 2) / denominator;
  return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "");
}

// "1/250 s · f/2.8 · ISO 200 · 35 mm", of what the photo holds; a time of a quarter second or
// more as a decimal ("0.5 s", "2 s").
std::string ExposureText(const Exiv2::ExifData& exif) {
  std::vector<std::string> parts;
  std::int64_t n = 0, d = 0;
  if (PositiveRational(exif, "Exif.Photo.ExposureTime", n, d))
    parts.push_back((n * 4 < d ? "1/" + Decimal(d, n) : Decimal(n, d)) + " s");
  if (PositiveRational(exif, "Exif.Photo.FNumber", n, d)) parts.push_back("f/" + Decimal(n, d));
  auto iso = exif.findKey(Exiv2::ExifKey("Exif.Photo.ISOSpeedRatings"));
  if (iso != exif.end() && iso->count() > 0 && iso->toLong(0) > 0) parts.push_back("ISO " + std::to_string(iso->toLong(0)));
  if (PositiveRational(exif, "Exif.Photo.FocalLength", n, d)) parts.push_back(Decimal(n, d) + " mm");
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : " \u00b7 ") + part;
  return text;
}

// What of a JPEG's segments the metadata library is given: the first Exif and the first XMP
// segment (the only ones it reads; 64 KB at most each) and the IPTC segments up to this much in
// all. IPTC may span segments without end; a larger block is left out whole.
constexpr std::size_t kMaxIptcBytes = 1024 * 1024;
// Segments looked at before the image data; a camera writes a few dozen.
constexpr int kMaxSegments = 4096;

bool StartsWith(const std::string& bytes, std::string_view prefix) {
  return bytes.compare(0, prefix.size(), prefix) == 0;
}

// A JPEG holding only the metadata segments of the JPEG at path (see kMaxIptcBytes), read
// segment by segment so that neither a huge file nor huge segments are read whole; empty when
// the file is no JPEG (judged by its first bytes, whatever its name) or has none of them.
std::string MetadataBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  unsigned char head[4];
  if (std::fread(head, 1, 2, file) != 2 || head[0] != 0xFF || head[1] != 0xD8) return {};
  std::string exif, xmp, iptc, payload;
  bool iptcTooLarge = false;
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    if (std::fread(head, 1, 2, file) != 2 || head[0] != 0xFF) break;
    if (head[1] == 0xFF) {  // a fill byte before the marker
      std::ungetc(0xFF, file);
      continue;
    }
    if (head[1] == 0xDA || head[1] == 0xD9 || std::fread(head + 2, 1, 2, file) != 2) break;
    const std::size_t length = std::size_t(head[2] << 8 | head[3]);
    if (length < 2) break;
    const bool app1 = head[1] == 0xE1, app13 = head[1] == 0xED;
    if ((!app1 && !app13) || (app13 && iptcTooLarge)) {
      if (std::fseek(file, long(length - 2), SEEK_CUR) != 0) break;
      continue;
    }
    payload.assign(reinterpret_cast<const char*>(head), 4);
    payload.resize(length + 2);
    if (std::fread(&payload[4], 1, length - 2, file) != length - 2) break;
    const std::string content = payload.substr(4, 32);
    if (app1 && exif.empty() && StartsWith(content, std::string_view("Exif\0\0", 6))) {
      exif = payload;
    } else if (app1 && xmp.empty() && StartsWith(content, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29))) {
      xmp = payload;
    } else if (app13 && StartsWith(content, std::string_view("Photoshop 3.0\0", 14))) {
      iptcTooLarge = iptc.size() + payload.size() > kMaxIptcBytes;
      if (iptcTooLarge) std::string().swap(iptc);
      else iptc += payload;
    }
  }
  if (exif.empty() && xmp.empty() && iptc.empty()) return {};
  return "\xFF\xD8" + exif + xmp + iptc + "\xFF\xD9";
}

}  // namespace

void PreparePhotoMetadata() { Prepare(true); }

std::string UserLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale(value);
    locale = locale.substr(0, locale.find_first_of("_.@"));
    return locale == "C" || locale == "POSIX" ? std::string() : AsciiLower(locale);
  }
  return {};
}

TPhotoMetadata ReadPhotoMetadata(const std::string& path, const std::string& language) {
  Prepare(false);
  TPhotoMetadata meta;
  try {
    const std::string bytes = MetadataBytes(path);
    if (bytes.empty()) return meta;
    Exiv2::Image::AutoPtr image =
        Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()), long(bytes.size()));
    if (!image.get()) return meta;
    image->readMetadata();
    const Exiv2::XmpData& xmp = image->xmpData();
    const Exiv2::IptcData& iptc = image->iptcData();
    const Exiv2::ExifData& exif = image->exifData();
    auto marker = iptc.findKey(Exiv2::IptcKey("Iptc.Envelope.CharacterSet"));
    const bool iptcUtf8 = marker != iptc.end() && marker->toString() == "\x1b%G";

    const std::string titles[] = {XmpText(xmp, "Xmp.dc.title", language),
                                  IptcText(iptc, "Iptc.Application2.ObjectName", iptcUtf8),
                                  ExifText(exif, "Exif.Image.ImageDescription"), XpTitle(exif)};
    for (const std::string& title : titles) {
      meta.title = title;
      if (!meta.title.empty()) break;
    }
    meta.description = XmpText(xmp, "Xmp.dc.description", language);
    if (meta.description.empty()) meta.description = IptcText(iptc, "Iptc.Application2.Caption", iptcUtf8);
    meta.taken = TimeText(ExifText(exif, "Exif.Photo.DateTimeOriginal"));
    if (meta.taken.empty()) meta.taken = TimeText(XmpText(xmp, "Xmp.photoshop.DateCreated", language));
    meta.camera = CameraText(ExifText(exif, "Exif.Image.Make"), ExifText(exif, "Exif.Image.Model"));
    meta.lens = ExifText(exif, "Exif.Photo.LensModel");
    if (meta.lens.empty()) meta.lens = XmpText(xmp, "Xmp.aux.Lens", language);
    meta.exposure = ExposureText(exif);
  } catch (...) {
    // A damaged block: what was read before it stands, the rest is unknown.
  }
  return meta;
}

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
constexpr char kCacheHeader[] = "Pictalon photo metadata 2 ";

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

// The cache file's bounds: no entry's line can be longer (a path and five texts of kMaxPhotoText
// characters, each escaped), and what lies past the entries or bytes given is not loaded (those
// photos are read again), so a huge or damaged file costs no more than this.
constexpr std::size_t kMaxCacheLine = 64 * 1024;
constexpr std::size_t kMaxCacheEntries = 100000;
constexpr std::uint64_t kMaxCacheBytes = 32 * 1024 * 1024;

// A photo's metadata as the fields of a line of the cache or the photo titles file, and back; the
// files lie outside the program too, so their texts pass through PhotoText again.
constexpr std::size_t kMetadataFields = 6;
std::string MetadataFields(const TPhotoMetadata& meta) {
  return Escaped(meta.title) + "\t" + Escaped(meta.description) + "\t" + Escaped(meta.taken) + "\t" +
         Escaped(meta.camera) + "\t" + Escaped(meta.lens) + "\t" + Escaped(meta.exposure);
}
TPhotoMetadata MetadataOfFields(const std::string_view* fields) {
  auto text = [&](std::size_t n) { return PhotoText(Unescaped(fields[n]), TTextBytes::Utf8); };
  return {text(0), text(1), TimeText(Unescaped(fields[2])), text(3), text(4), text(5)};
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
constexpr char kTitlesHeader[] = "Pictalon photo titles 2";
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
    bool undated;
    std::string taken, name;
    std::string path;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(list.size());
  for (std::string& path : list) {
    std::string taken = PhotoMetadata(path).taken;
    keyed.push_back({taken.empty(), std::move(taken), AsciiLower(ExtractFileName(path)), std::move(path)});
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return std::tie(a.undated, a.taken, a.name) < std::tie(b.undated, b.taken, b.name);
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) list[i] = std::move(keyed[i].path);
  SavePhotoMetadataCache();  // the next listing of these photos reads none of them again
}

}  // namespace pictalon
