// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The web copy resizer over libjpeg(-turbo). libjpeg reports failures by longjmp: each run of it
// takes all its state by reference in a job, so nothing the jump skips needs cleaning up, and the
// jobs free what libjpeg allocated after it has been left.
#include "WebCopy.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <webp/encode.h>

#include "Exif.h"
#include "Helpers.h"
#include "HeicDecoding.h"
#include "JpegDecoding.h"
#include "WebCopyRaster.h"
#include "Platform.h"

namespace pictalon {
namespace {

// libjpeg's own buffers may not take more than this.
constexpr long kJpegWorkMemory = 256L << 20;

struct TErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  std::string message;
  TNotResized why = TNotResized::NotJpeg;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
  char text[JMSG_LENGTH_MAX];
  (*cinfo->err->format_message)(cinfo, text);
  err->message = text;
  const int code = cinfo->err->msg_code;
  err->why = code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER ? TNotResized::CutShort
             : code == JERR_OUT_OF_MEMORY                    ? TNotResized::OutOfMemory
                                                             : TNotResized::NotJpeg;
  std::longjmp(err->jump, 1);
}

// Ends the run of libjpeg as ErrorExit does, for a picture of size that is too large to decode.
[[noreturn]] void RefuseTooLarge(TErrorManager& err, TPixelSize size) {
  err.message = "The picture is too large: " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                " pixels";
  err.why = TNotResized::TooLarge;
  std::longjmp(err.jump, 1);
}

void SilentMessage(j_common_ptr, int) {}

// Warnings are dropped (cameras write many harmless ones), except an early end of the data, at
// the end of the file or at a marker inside the picture's data (a cut file that still ends with
// an end-of-image marker): it would be copied with a grey lower part, while the original shows
// what it holds.
void EndIsAnError(j_common_ptr cinfo, int level) {
  const int code = cinfo->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) ErrorExit(cinfo);
}

// ---------------------------------------------------------------------------------------------
// Decoding

struct TDecodeJob {
  jpeg_decompress_struct cinfo{};
  TErrorManager err{};
  bool created = false;
  std::int32_t longest = 0;
  int orientation = kUpright;
  TPixelSize stored;
  JOCTET* icc = nullptr;  // libjpeg's malloc
  unsigned iccSize = 0;
  TRaster& raster;
  std::vector<JSAMPLE> cmykRow;

  explicit TDecodeJob(TRaster& into) : raster(into) {}
  TDecodeJob(const TDecodeJob&) = delete;
  TDecodeJob& operator=(const TDecodeJob&) = delete;
  ~TDecodeJob() {
    if (created) jpeg_destroy_decompress(&cinfo);  // left by an exception (no memory for a raster)
    std::free(icc);
  }
};

// Decodes job's source at the smallest eighth whose picture still covers the web copy's size.
bool RunDecode(const std::string& bytes, TDecodeJob& job) {
  job.cinfo.err = jpeg_std_error(&job.err.pub);
  job.err.pub.error_exit = ErrorExit;
  job.err.pub.emit_message = EndIsAnError;
  if (setjmp(job.err.jump) != 0) {
    if (job.created) jpeg_destroy_decompress(&job.cinfo);
    job.created = false;
    return false;
  }
  jpeg_create_decompress(&job.cinfo);
  job.created = true;
  job.cinfo.mem->max_memory_to_use = kJpegWorkMemory;
  jpeg_mem_src(&job.cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&job.cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&job.cinfo, JPEG_APP0 + 2, 0xFFFF);  // the colour profile
  jpeg_read_header(&job.cinfo, TRUE);
  job.orientation = SavedOrientation(job.cinfo);
  job.stored = {std::int32_t(job.cinfo.image_width), std::int32_t(job.cinfo.image_height)};
  if (std::size_t(job.stored.width) * std::size_t(job.stored.height) > kMaxSourcePixels)
    RefuseTooLarge(job.err, job.stored);
  const bool cmyk = job.cinfo.jpeg_color_space == JCS_CMYK || job.cinfo.jpeg_color_space == JCS_YCCK;
  // A CMYK profile does not describe the RGB pixels written.
  if (!cmyk) jpeg_read_icc_profile(&job.cinfo, &job.icc, &job.iccSize);
  const TPixelSize wanted = FitLongestSide(job.stored, job.longest);  // the sides do not matter here
  job.cinfo.out_color_space = cmyk ? JCS_CMYK : job.cinfo.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  ScaleToCover(job.cinfo, JDIMENSION(wanted.width), JDIMENSION(wanted.height));
  TRaster& r = job.raster;
  if (std::size_t(job.cinfo.output_width) * job.cinfo.output_height > kMaxDecodedPixels)
    RefuseTooLarge(job.err, job.stored);
  r.Reset(int(job.cinfo.output_width), int(job.cinfo.output_height),
          job.cinfo.out_color_space == JCS_GRAYSCALE ? 1 : 3);
  if (cmyk) job.cmykRow.resize(std::size_t(r.width) * 4);
  jpeg_start_decompress(&job.cinfo);
  while (job.cinfo.output_scanline < job.cinfo.output_height) {
    const int y = int(job.cinfo.output_scanline);
    JSAMPROW row = cmyk ? job.cmykRow.data() : r.Row(y);
    jpeg_read_scanlines(&job.cinfo, &row, 1);
    if (!cmyk) continue;
    unsigned char* out = r.Row(y);
    for (int x = 0; x < r.width; ++x, row += 4, out += 3) CmykToRgb(row, job.cinfo.saw_Adobe_marker, out);
  }
  jpeg_finish_decompress(&job.cinfo);
  jpeg_destroy_decompress(&job.cinfo);
  job.created = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Turning upright

// r turned as orientation says (r itself when it stands upright): each pixel of out is taken from
// the stored position it shows.
const TRaster& Upright(const TRaster& r, int orientation, TRaster& out) {
  if (orientation < 2 || orientation > 8) return r;
  const bool swapped = SidesSwapped(orientation);
  out.Reset(swapped ? r.height : r.width, swapped ? r.width : r.height, r.channels);
  const int W = r.width, H = r.height, ch = r.channels;
  for (int y = 0; y < out.height; ++y) {
    unsigned char* o = out.Row(y);
    for (int x = 0; x < out.width; ++x, o += ch) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = W - 1 - x; break;
        case 3: sx = W - 1 - x, sy = H - 1 - y; break;
        case 4: sy = H - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = H - 1 - x; break;
        case 7: sx = W - 1 - y, sy = H - 1 - x; break;
        case 8: sx = W - 1 - y, sy = x; break;
      }
      std::memcpy(o, r.Row(sy) + std::size_t(sx) * std::size_t(ch), std::size_t(ch));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Encoding

struct TEncodeJob {
  jpeg_compress_struct cinfo{};
  TErrorManager err{};
  bool created = false;
  unsigned char* buffer = nullptr;  // libjpeg's malloc
  unsigned long size = 0;
};

bool RunEncode(const TRaster& r, const JOCTET* icc, unsigned iccSize, TEncodeJob& job) {
  job.cinfo.err = jpeg_std_error(&job.err.pub);
  job.err.pub.error_exit = ErrorExit;
  job.err.pub.emit_message = SilentMessage;
  if (setjmp(job.err.jump) != 0) {
    if (job.created) jpeg_destroy_compress(&job.cinfo);
    return false;
  }
  jpeg_create_compress(&job.cinfo);
  job.created = true;
  jpeg_mem_dest(&job.cinfo, &job.buffer, &job.size);
  job.cinfo.image_width = JDIMENSION(r.width);
  job.cinfo.image_height = JDIMENSION(r.height);
  job.cinfo.input_components = r.channels;
  job.cinfo.in_color_space = r.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&job.cinfo);
  jpeg_set_quality(&job.cinfo, kWebCopyQuality, TRUE);
  jpeg_start_compress(&job.cinfo, TRUE);
  if (icc && iccSize > 0) jpeg_write_icc_profile(&job.cinfo, icc, iccSize);
  while (job.cinfo.next_scanline < job.cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(r.Row(int(job.cinfo.next_scanline)));
    jpeg_write_scanlines(&job.cinfo, &row, 1);
  }
  jpeg_finish_compress(&job.cinfo);
  jpeg_destroy_compress(&job.cinfo);
  return true;
}

// r as JPEG bytes; empty when libjpeg failed (out of memory).
std::string Encode(const TRaster& r, const JOCTET* icc, unsigned iccSize) {
  TEncodeJob job;
  const bool ok = RunEncode(r, icc, iccSize, job);
  std::string bytes;
  if (ok) bytes.assign(reinterpret_cast<const char*>(job.buffer), job.size);
  std::free(job.buffer);
  return bytes;
}

// libwebp's fastest method: the slower ones save about a tenth of the bytes at three times the
// time, beyond what the copy step may take.
constexpr int kWebpMethod = 0;

// r as WebP bytes at kWebpQuality; empty when libwebp failed. A grey raster is spread to RGB.
std::string EncodeWebp(const TRaster& r, std::vector<unsigned char>& rgb) {
  const unsigned char* pixels = r.Row(0);
  if (r.channels == 1) {
    rgb.resize(std::size_t(r.width) * std::size_t(r.height) * 3);
    for (std::size_t i = 0, n = std::size_t(r.width) * std::size_t(r.height); i < n; ++i)
      rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = pixels[i];
    pixels = rgb.data();
  }
  WebPConfig config;
  WebPPicture picture;
  if (!WebPConfigPreset(&config, WEBP_PRESET_PHOTO, float(kWebpQuality)) || !WebPPictureInit(&picture)) return "";
  config.method = kWebpMethod;
  picture.use_argb = 0;
  picture.width = r.width;
  picture.height = r.height;
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool ok = WebPPictureImportRGB(&picture, pixels, r.width * 3) && WebPEncode(&config, &picture);
  WebPPictureFree(&picture);
  std::string bytes;
  if (ok) bytes.assign(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  return bytes;
}

// One worker thread's rasters, kept from picture to picture.
struct TScratch {
  TRaster decoded, wide, resized, upright, cell;
  TRaster steps[2];  // the candidates, each resized from the one before
  std::vector<unsigned char> rgb;
};

TScratch& Scratch() {
  thread_local TScratch scratch;
  return scratch;
}

// Writes bytes to path unless path is source itself; the reason, naming path, on failure.
bool WriteCopy(const std::string& source, const std::string& path, const std::string& bytes, std::string& error) {
  if (IsOwnSource(source, path)) {
    error = "Cannot write " + path + ": it is the original picture";
    return false;
  }
  if (bytes.empty()) {
    error = "Cannot make " + path + ": out of memory";
    return false;
  }
  if (ReplaceFileAtomic(path, bytes, &error)) return true;
  error = "Cannot write " + path + ": " + error;
  return false;
}

// Decodes bytes into job.raster and returns the web copy, resized and upright (one of the scratch
// rasters); nullptr when they cannot be decoded (job.err.message says why). The colour profile
// stays in job.
const TRaster* Shape(const std::string& bytes, std::int32_t longest, TDecodeJob& job, TPixelSize& shown) {
  job.longest = longest;
  if (!RunDecode(bytes, job)) return nullptr;
  shown = job.stored;
  if (SidesSwapped(job.orientation)) std::swap(shown.width, shown.height);
  const TPixelSize copy = FitLongestSide(job.stored, longest);
  TScratch& s = Scratch();
  return &Upright(Resize(job.raster, copy.width, copy.height, s.wide, s.resized), job.orientation, s.upright);
}

// Decodes the HEIC in bytes into the scratch raster and returns the web copy, resized (libheif
// turned it upright); nullptr when it cannot be decoded (heic says why). The profile stays in heic.
const TRaster* ShapeHeic(const std::string& bytes, std::int32_t longest, THeicDecoded& heic, TPixelSize& shown) {
  TScratch& s = Scratch();
  heic = DecodeHeic(bytes, [&](const THeicRows& rows) {
    // Shrunk straight from libheif's rows by the largest whole factor whose picture still covers
    // the copy, as DCT scaling picks a JPEG's.
    const TPixelSize copy = FitLongestSide(rows.size, longest);
    const int factor = std::min(rows.size.width / copy.width, rows.size.height / copy.height);
    BoxShrink(rows.pixels, rows.stride, rows.size.width, rows.size.height, factor, s.decoded);
  });
  if (heic.why != TNotResized::None) return nullptr;
  shown = heic.size;
  const TPixelSize copy = FitLongestSide(shown, longest);
  return &Resize(s.decoded, copy.width, copy.height, s.wide, s.resized);
}

// Writes copy's candidates at widths (largest first), each resized from the one before it: a
// step of about 1.25 keeps them sharp and costs little beside resizing each from the web copy.
bool WriteCandidates(const std::string& source, const TRaster& copy, const JOCTET* icc, unsigned iccSize,
                     const TPictureCandidates& candidates, TWebCopyResult& result) {
  std::vector<std::int32_t> widths = candidates.widthsFor(result.shown, result.copy);
  std::sort(widths.begin(), widths.end(), std::greater<>());
  TScratch& s = Scratch();
  const TRaster* from = &copy;
  result.webp = !(icc && iccSize > 0);
  int step = 0;
  for (const std::int32_t width : widths) {
    if (width <= 0 || width >= copy.width) continue;
    const TPixelSize size = ShrinkTo({copy.width, copy.height}, width, 0);
    from = &Resize(*from, size.width, size.height, s.wide, s.steps[step]);
    step = 1 - step;
    const std::string path = candidates.pathFor(width);
    if (!WriteCopy(source, path, Encode(*from, icc, iccSize), result.error)) return false;
    if (result.webp && !WriteCopy(source, path + ".webp", EncodeWebp(*from, s.rgb), result.error)) return false;
    result.widths.push_back(width);
  }
  return true;
}

}  // namespace

TWebCopyResult MakeWebCopy(const std::string& source, std::int32_t longest, const std::string& copyPath,
                           const std::function<TPixelSize(TPixelSize, TPixelSize)>& cellFor,
                           const std::string& cellPath, const TPictureCandidates& candidates) {
  TWebCopyResult result;
  try {
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
      result.error = std::string("Cannot read ") + source + ": " + std::strerror(errno);
      return result;
    }
    result.read = true;
    // The decoder by the file's first bytes: a HEIC (whatever its name) or else a JPEG.
    TDecodeJob job(Scratch().decoded);
    THeicDecoded heic;
    const bool isHeic = IsHeif(bytes);
    const TRaster* copy =
        isHeic ? ShapeHeic(bytes, longest, heic, result.shown) : Shape(bytes, longest, job, result.shown);
    if (!copy) {
      result.why = isHeic ? heic.why : job.err.why;
      result.error = isHeic ? heic.error : job.err.message;
      return result;
    }
    const JOCTET* icc = isHeic ? reinterpret_cast<const JOCTET*>(heic.icc.data()) : job.icc;
    const unsigned iccSize = isHeic ? unsigned(heic.icc.size()) : job.iccSize;
    bytes.clear();
    bytes.shrink_to_fit();
    result.decoded = true;
    result.why = TNotResized::None;
    result.copy = {copy->width, copy->height};
    if (!WriteCopy(source, copyPath, Encode(*copy, icc, iccSize), result.error)) return result;
    if (candidates.widthsFor && !WriteCandidates(source, *copy, icc, iccSize, candidates, result))
      return result;
    const TPixelSize cell = cellFor ? cellFor(result.shown, result.copy) : TPixelSize{};
    if (cell.empty()) return result;
    TScratch& scratch = Scratch();
    const std::string cellBytes =
        Encode(Resize(*copy, cell.width, cell.height, scratch.wide, scratch.cell), icc, iccSize);
    if (!WriteCopy(source, cellPath, cellBytes, result.error)) return result;
    result.cell = cell;
  } catch (const std::bad_alloc&) {  // a raster or a buffer
    if (!result.decoded) result.why = TNotResized::OutOfMemory;
    result.error = result.decoded ? "Cannot make the web copy of " + source + ": out of memory" : "Out of memory";
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  return result;
}

void ReleaseWebCopyScratch() { Scratch() = TScratch{}; }

}  // namespace pictalon
