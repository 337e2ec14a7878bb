// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// HEIC (HEIF) photos, read with libheif: the primary image, upright as the container's own
// rotation and mirroring say (libheif applies them; an Exif orientation inside a HEIC is never
// applied again: HEIF readers take the container's word), as 8-bit RGB, with its colour profile.
// Every size is checked against the resizer's limits before anything is decoded, and every
// failure is a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "WebCopy.h"

namespace pictalon {

// Whether bytes (a file's first bytes; 12 suffice) begin a HEIF file of a kind libheif decodes,
// whatever the file is called.
bool IsHeif(std::string_view bytes);
// The same for the file at path; false when it cannot be read.
bool IsHeifFile(const std::string& path);

// The upright size of the primary image of the HEIF file at path; empty when it cannot be read.
// Reads the file's boxes only, no picture data.
TPixelSize HeicSize(const std::string& path);

// About how many bytes decoding and resizing a HEIC of this upright size takes at its peak: it is
// decoded whole (HEVC has no cheaper smaller scale), as planes and then as RGB.
std::size_t HeicWorkMemory(TPixelSize size, std::int32_t longest);

// A decoded picture as libheif holds it: size.height rows of size.width RGB pixels (3 bytes
// each), stride bytes apart.
struct THeicRows {
  const unsigned char* pixels = nullptr;
  std::size_t stride = 0;
  TPixelSize size;
};

// A decoded HEIC: its pixels went to the caller's take.
struct THeicDecoded {
  TNotResized why = TNotResized::NotJpeg;  // None: decoded
  std::string error;                       // the decoder's own words, when not decoded
  TPixelSize size;                         // upright
  // The HEIC's own ICC profile, to carry into a copy; empty when it has none. A HEIC that states
  // its colours only as nclx (primaries, transfer, matrix) is taken as sRGB: libheif applies its
  // matrix, its primaries are not converted.
  std::string icc;
};

// Decodes the primary image of the HEIF file in bytes, upright, as 8-bit RGB, and hands the rows
// to take while libheif holds them (take copies or shrinks what it keeps: no second full-size
// copy is made here). A size of more than kMaxSourcePixels, or more than kMaxDecodedPixels (a
// HEIC is decoded whole), is refused before decoding (TooLarge). Never throws, take's
// std::bad_alloc included (OutOfMemory). threads: libheif's own threads for a picture made of
// tiles (0: none; the copy step already runs a worker per core).
THeicDecoded DecodeHeic(std::string_view bytes, const std::function<void(const THeicRows&)>& take, int threads = 0);

// The thumbnail a HEIC stores beside its primary image (the first, upright), handed to take as
// above, with the primary image's upright size; why is not None when there is none or it cannot
// be decoded. Reads the file at path.
THeicDecoded DecodeHeicThumbnail(const std::string& path, const std::function<void(const THeicRows&)>& take,
                                 TPixelSize& primary);

// The metadata blocks of the primary image of the HEIF file at path as JPEG APP1 payloads: the
// Exif block as "Exif\0\0" and its TIFF data, the XMP packet after its namespace and a zero byte;
// each empty when there is none or it would not fit in one JPEG segment (64 KB).
struct THeicMetadata {
  std::string exif, xmp;
};
THeicMetadata HeicMetadata(const std::string& path);

// Whether the HEIF file at path tells where it was taken: its Exif block points to a GPS
// directory or its XMP names a GPS position (as JpegHasGps reads a JPEG's).
bool HeicHasGps(const std::string& path);

// The size of the picture at path as a page shows it, upright: a JPEG's (GetJpegSize), else a
// HEIC's; both -1 when it is neither or cannot be read.
void GetPictureSize(const std::string& path, std::int32_t& height, std::int32_t& width);

}  // namespace pictalon
