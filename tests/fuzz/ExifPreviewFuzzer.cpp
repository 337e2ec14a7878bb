// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The review window shows the preview a camera stored in a photo's Exif block, and turns the photo
// as the block says, before it decodes the photo itself. Whatever an APP1 payload holds, the
// preview found must lie inside it, the orientation must be one of the eight, and the reading
// through libjpeg's saved segments (as the window reads) must give the same answers.
#include <csetjmp>
#include <cstdint>
#include <string>
#include <string_view>

#include "Exif.h"
#include "FuzzSupport.h"
#include "JpegDecoding.h"

namespace {

struct TErrorJump {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TErrorJump*>(cinfo->err)->jump, 1);
}

void Silent(j_common_ptr, int) {}

// A 3 x 2 JPEG header with the payload as its APP1 segment, right after the start marker.
std::string JpegWithApp1(std::string_view payload) {
  std::string jpeg = "\xFF\xD8\xFF\xE1";
  jpeg += char((payload.size() + 2) >> 8);
  jpeg += char((payload.size() + 2) & 0xFF);
  jpeg += payload;
  jpeg += std::string("\xFF\xC0\x00\x0B\x08\x00\x02\x00\x03\x01\x01\x11\x00"
                      "\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00\xFF\xD9", 25);
  return jpeg;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  const std::optional<TByteRange> preview = ExifThumbnail(data, size);
  if (preview) {
    FUZZ_CHECK(preview->length > 0 && preview->offset >= 14);  // after "Exif\0\0" and the TIFF header
    FUZZ_CHECK(preview->offset <= size && preview->length <= size - preview->offset);
  }
  std::size_t wanted = 1;
  const int orientation = ExifOrientation(data, size, &wanted);
  FUZZ_CHECK(orientation >= 1 && orientation <= 8);
  FUZZ_CHECK(wanted == 0 || wanted > size);
  ExifHasGps(data, size);
  if (size > 0xFFFF - 2) return 0;  // no segment holds more

  const std::string_view payload(reinterpret_cast<const char*>(data), size);
  const std::string jpeg = JpegWithApp1(payload);
  jpeg_decompress_struct cinfo{};
  TErrorJump err{};
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JumpOnError;
  err.pub.emit_message = Silent;
  if (setjmp(err.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    FUZZ_CHECK(!"a well-formed header with any APP1 payload is read");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<unsigned long>(jpeg.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&cinfo, TRUE);
  const std::string_view saved = SavedExifThumbnail(cinfo);
  FUZZ_CHECK(preview ? saved == payload.substr(preview->offset, preview->length) : saved.empty());
  FUZZ_CHECK(SavedOrientation(cinfo) == orientation);
  jpeg_destroy_decompress(&cinfo);
  return 0;
}
