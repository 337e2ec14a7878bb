// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC photos over libheif. libheif reports failures as values; each of its objects is held by a
// guard that releases it on every path.
#include "HeicDecoding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <libheif/heif.h>

#include "Exif.h"
#include "Helpers.h"

namespace pictalon {
namespace {

struct TContextFree {
  void operator()(heif_context* c) const { heif_context_free(c); }
};
struct THandleRelease {
  void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct TImageRelease {
  void operator()(heif_image* i) const { heif_image_release(i); }
};
struct TOptionsFree {
  void operator()(heif_decoding_options* o) const { heif_decoding_options_free(o); }
};
using TContext = std::unique_ptr<heif_context, TContextFree>;
using THandle = std::unique_ptr<heif_image_handle, THandleRelease>;
using TImage = std::unique_ptr<heif_image, TImageRelease>;

// The largest side libheif is to accept at all: that of kMaxSourcePixels's square.
constexpr int kMaxSide = 16384;

// The most of an Exif or XMP block that is read: what one JPEG segment holds after its name.
constexpr std::size_t kMaxExifBlock = 0xFFFF - 2 - 6;
constexpr std::size_t kMaxXmpBlock = 0xFFFF - 2 - 29;

TNotResized WhyOf(const heif_error& error) {
  if (error.code == heif_error_Memory_allocation_error) return TNotResized::OutOfMemory;
  if (error.subcode == heif_suberror_End_of_data) return TNotResized::CutShort;
  if (error.subcode == heif_suberror_Security_limit_exceeded) return TNotResized::TooLarge;
  return TNotResized::NotJpeg;
}

// A context over bytes (kept by the caller) or over the file at path, and its primary image.
struct TOpened {
  TContext context;
  THandle primary;
  heif_error error{heif_error_Ok, heif_suberror_Unspecified, ""};
  bool ok() const { return primary != nullptr; }
};

TOpened Open(std::string_view bytes, const std::string* path) {
  TOpened opened;
  opened.context.reset(heif_context_alloc());
  if (!opened.context) {
    opened.error = {heif_error_Memory_allocation_error, heif_suberror_Unspecified, "Out of memory"};
    return opened;
  }
  heif_context_set_maximum_image_size_limit(opened.context.get(), kMaxSide);
  opened.error = path ? heif_context_read_from_file(opened.context.get(), path->c_str(), nullptr)
                      : heif_context_read_from_memory_without_copy(opened.context.get(), bytes.data(),
                                                                   bytes.size(), nullptr);
  if (opened.error.code != heif_error_Ok) return opened;
  heif_image_handle* handle = nullptr;
  opened.error = heif_context_get_primary_image_handle(opened.context.get(), &handle);
  opened.primary.reset(handle);
  return opened;
}

TPixelSize SizeOf(const heif_image_handle* handle) {
  return {heif_image_handle_get_width(handle), heif_image_handle_get_height(handle)};
}

// Decodes handle (transformations applied) as 8-bit RGB and hands the rows to take; result.why
// says how it went.
void DecodeInto(const heif_image_handle* handle, const std::function<void(const THeicRows&)>& take,
                THeicDecoded& result) {
  std::unique_ptr<heif_decoding_options, TOptionsFree> options(heif_decoding_options_alloc());
  if (!options) throw std::bad_alloc();
  options->convert_hdr_to_8bit = 1;
  // A damaged picture fails rather than being copied with grey parts.
  options->strict_decoding = 1;
  heif_image* decoded = nullptr;
  const heif_error error =
      heif_decode_image(handle, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, options.get());
  const TImage image(decoded);
  if (error.code != heif_error_Ok || !image) {
    result.why = image ? TNotResized::NotJpeg : WhyOf(error);
    result.error = error.message ? error.message : "";
    return;
  }
  int stride = 0;
  const std::uint8_t* plane = heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const TPixelSize size = {heif_image_get_width(image.get(), heif_channel_interleaved),
                           heif_image_get_height(image.get(), heif_channel_interleaved)};
  if (!plane || size.empty() || stride < size.width * 3) {
    result.error = "The decoder gave no picture";
    return;
  }
  take({plane, std::size_t(stride), size});
  result.size = size;
  result.why = TNotResized::None;
}

// The most of a colour profile carried into a copy: far more than any camera's (a few KB), far less
// than JPEG's APP2 segments could hold.
constexpr std::size_t kMaxProfile = 1 << 20;

std::string RawProfile(const heif_image_handle* handle) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) return {};
  const std::size_t size = heif_image_handle_get_raw_color_profile_size(handle);
  if (size > kMaxProfile) return {};
  std::string icc(size, '\0');
  if (icc.empty() || heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok) return {};
  return icc;
}

// The first metadata block of type ("Exif", "mime") of handle, of contentType when one is given,
// when it is at most limit bytes; empty otherwise.
std::string MetadataBlock(const heif_image_handle* handle, const char* type, const char* contentType,
                          std::size_t limit) {
  const int count = heif_image_handle_get_number_of_metadata_blocks(handle, type);
  if (count <= 0) return {};
  std::vector<heif_item_id> ids(static_cast<std::size_t>(count));
  const int listed = heif_image_handle_get_list_of_metadata_block_IDs(handle, type, ids.data(), count);
  for (int i = 0; i < listed; ++i) {
    const char* content = heif_image_handle_get_metadata_content_type(handle, ids[std::size_t(i)]);
    if (contentType && (!content || std::strcmp(content, contentType) != 0)) continue;
    const std::size_t size = heif_image_handle_get_metadata_size(handle, ids[std::size_t(i)]);
    if (size == 0 || size > limit) continue;
    std::string block(size, '\0');
    if (heif_image_handle_get_metadata(handle, ids[std::size_t(i)], block.data()).code == heif_error_Ok) return block;
  }
  return {};
}

// A HEIF Exif block begins with the offset of its TIFF header (4 bytes, big-endian) after them.
std::string ExifPayload(const std::string& block) {
  if (block.size() < 4) return {};
  const std::uint32_t skip = std::uint32_t(std::uint8_t(block[0])) << 24 | std::uint32_t(std::uint8_t(block[1])) << 16 |
                             std::uint32_t(std::uint8_t(block[2])) << 8 | std::uint8_t(block[3]);
  if (skip > block.size() - 4) return {};
  std::string tiff = block.substr(4 + skip);
  if (tiff.rfind(std::string("Exif\0\0", 6), 0) == 0) tiff.erase(0, 6);
  if (tiff.size() < 8 || tiff.size() > kMaxExifBlock) return {};
  return std::string("Exif\0\0", 6) + tiff;
}

}  // namespace

bool IsHeif(std::string_view bytes) {
  if (bytes.size() < 12) return false;
  const heif_filetype_result kind =
      heif_check_filetype(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                          int(std::min<std::size_t>(bytes.size(), 64)));
  return kind == heif_filetype_yes_supported;
}

bool IsHeifFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char head[64];
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  return IsHeif(std::string_view(head, got));
}

TPixelSize HeicSize(const std::string& path) {
  if (!IsHeifFile(path)) return {};
  const TOpened opened = Open({}, &path);
  return opened.ok() ? SizeOf(opened.primary.get()) : TPixelSize{};
}

std::size_t HeicWorkMemory(TPixelSize size, std::int32_t longest) {
  const std::size_t pixels = std::size_t(std::max(size.width, 0)) * std::size_t(std::max(size.height, 0));
  const TPixelSize copy = FitLongestSide(size, longest);
  const std::size_t copyPixels = std::size_t(copy.width) * std::size_t(copy.height);
  // The planes (1.5 bytes a pixel at 4:2:0, with the decoder's reference picture twice that), the
  // RGB picture libheif makes of them and the raster it is copied into; then the resizer's rows.
  return pixels * (3 + 3 + 3) + 3 * (pixels + 2 * copyPixels) + (std::size_t(32) << 20);
}

THeicDecoded DecodeHeic(std::string_view bytes, const std::function<void(const THeicRows&)>& take, int threads) {
  THeicDecoded result;
  try {
    const TOpened opened = Open(bytes, nullptr);
    if (!opened.ok()) {
      result.why = WhyOf(opened.error);
      result.error = opened.error.message ? opened.error.message : "";
      return result;
    }
    heif_context_set_max_decoding_threads(opened.context.get(), threads);
    const TPixelSize size = SizeOf(opened.primary.get());
    if (size.empty()) {
      result.error = "The picture has no size";
      return result;
    }
    // Decoded whole, unlike a JPEG: the decoded picture's bound is the one that counts.
    if (std::size_t(size.width) * std::size_t(size.height) > kMaxDecodedPixels) {
      result.why = TNotResized::TooLarge;
      result.error = "The picture is too large: " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                     " pixels";
      return result;
    }
    result.icc = RawProfile(opened.primary.get());
    DecodeInto(opened.primary.get(), take, result);
  } catch (const std::bad_alloc&) {
    result.why = TNotResized::OutOfMemory;
    result.error = "Out of memory";
  }
  if (result.why != TNotResized::None) result.icc.clear();
  return result;
}

THeicDecoded DecodeHeicThumbnail(const std::string& path, const std::function<void(const THeicRows&)>& take,
                                 TPixelSize& primary) {
  THeicDecoded result;
  try {
    if (!IsHeifFile(path)) return result;
    const TOpened opened = Open({}, &path);
    if (!opened.ok()) return result;
    primary = SizeOf(opened.primary.get());
    if (primary.empty()) return result;  // a photo of no size has no thumbnail worth showing
    heif_item_id id = 0;
    if (heif_image_handle_get_list_of_thumbnail_IDs(opened.primary.get(), &id, 1) != 1) return result;
    heif_image_handle* thumb = nullptr;
    if (heif_image_handle_get_thumbnail(opened.primary.get(), id, &thumb).code != heif_error_Ok) return result;
    const THandle handle(thumb);
    const TPixelSize size = SizeOf(handle.get());
    // A thumbnail is small; a large one is no thumbnail worth its memory.
    if (size.empty() || std::size_t(size.width) * std::size_t(size.height) > (std::size_t(4) << 20)) return result;
    DecodeInto(handle.get(), take, result);
  } catch (const std::bad_alloc&) {
    result.why = TNotResized::OutOfMemory;
  }
  return result;
}

THeicMetadata HeicMetadata(const std::string& path) {
  THeicMetadata meta;
  if (!IsHeifFile(path)) return meta;
  const TOpened opened = Open({}, &path);
  if (!opened.ok()) return meta;
  meta.exif = ExifPayload(MetadataBlock(opened.primary.get(), "Exif", nullptr, kMaxExifBlock + 4 + 6));
  meta.xmp = MetadataBlock(opened.primary.get(), "mime", "application/rdf+xml", kMaxXmpBlock);
  return meta;
}

bool HeicHasGps(const std::string& path) {
  const THeicMetadata meta = HeicMetadata(path);
  return ExifHasGps(reinterpret_cast<const unsigned char*>(meta.exif.data()), meta.exif.size()) ||
         XmpNamesGps(meta.xmp);
}

void GetPictureSize(const std::string& path, std::int32_t& height, std::int32_t& width) {
  GetJpegSize(path, height, width);
  if (height >= 0 && width >= 0) return;
  // Not a JPEG: most often a HEIC (tried second, so a JPEG costs nothing more).
  const TPixelSize size = HeicSize(path);
  if (size.empty()) return;
  height = size.height;
  width = size.width;
}

}  // namespace pictalon
