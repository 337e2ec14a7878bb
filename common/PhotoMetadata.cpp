// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoMetadata.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

#include "HeicDecoding.h"
#include "MediaFiles.h"
#include "PhotoText.h"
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

// An APP1 segment holding payload (at most 64 KB less its length, as HeicMetadata gives them).
std::string App1(const std::string& payload) {
  if (payload.empty()) return {};
  const std::size_t length = payload.size() + 2;
  return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// A JPEG holding only the Exif and XMP blocks of the HEIC at path, as libheif gives them (each at
// most one segment's worth; a larger block is left out); empty when it has neither.
std::string HeicMetadataBytes(const std::string& path) {
  const THeicMetadata blocks = HeicMetadata(path);
  if (blocks.exif.empty() && blocks.xmp.empty()) return {};
  const std::string xmp = blocks.xmp.empty() ? "" : std::string("http://ns.adobe.com/xap/1.0/\0", 29) + blocks.xmp;
  return "\xFF\xD8" + App1(blocks.exif) + App1(xmp) + "\xFF\xD9";
}

// A JPEG holding only the metadata segments of the JPEG at path (see kMaxIptcBytes), read
// segment by segment so that neither a huge file nor huge segments are read whole; empty when
// the file is no JPEG (judged by its first bytes, whatever its name) or has none of them.
std::string MetadataBytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {};
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);
  unsigned char head[4];
  if (std::fread(head, 1, 2, file) != 2 || head[0] != 0xFF || head[1] != 0xD8) return HeicMetadataBytes(path);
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
  if (MediaKindOf(path) == TMediaKind::Video) return ReadClipMetadata(path);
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

}  // namespace pictalon
