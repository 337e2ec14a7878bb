// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a clip and telling what it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include "ClipInternal.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {
namespace clip {
namespace {

// Whether type is one a QuickTime or MP4 file begins with.
bool IsFirstBox(const unsigned char* type) {
  for (const char* known : {"ftyp", "moov", "mdat", "wide", "free", "skip"})
    if (std::memcmp(type, known, 4) == 0) return true;
  return false;
}

// Whether the clip's top-level boxes (MP4 and QuickTime keep everything in them) claim more bytes
// than the file holds: the file was cut short, as an interrupted copy off a phone leaves it. A
// walk over at most a few thousand box headers; a file that is no box file at all is not cut.
bool BoxesCutShort(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct ::stat info {};
  ::fstat(fd, &info);
  const std::uint64_t size = std::uint64_t(info.st_size);
  std::uint64_t at = 0;
  bool cut = false;
  for (int boxes = 0; boxes < 4096 && at + 8 <= size; ++boxes) {
    unsigned char head[16];
    if (::pread(fd, head, sizeof head, off_t(at)) < 8) break;
    std::uint64_t length = (std::uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    if (length == 1 && at + 16 <= size) {
      length = 0;
      for (int i = 8; i < 16; ++i) length = (length << 8) | head[i];
    }
    if (length == 0) break;  // the last box, to the end of the file
    if (length < 8) break;   // no box file
    if (boxes == 0 && !IsFirstBox(head + 4)) break;
    if (length > size - at) {
      cut = true;
      break;
    }
    at += length;
  }
  ::close(fd);
  return cut;
}

// The metadata of a clip or a stream names a place: QuickTime's ©xyz (FFmpeg's "location"),
// Apple's location keys, or any other key about a location or GPS.
bool NamesPlace(const AVDictionary* tags) {
  const AVDictionaryEntry* tag = nullptr;
  while ((tag = av_dict_get(tags, "", tag, AV_DICT_IGNORE_SUFFIX))) {
    const std::string key = AsciiLower(tag->key);
    if (key.find("location") != std::string::npos || key.find("gps") != std::string::npos ||
        key.find("xyz") != std::string::npos)
      return true;
  }
  return false;
}

// Clockwise degrees that turn the stream's frames upright, from its display matrix.
int RotationOf(const AVStream* stream) {
  const auto* matrix = reinterpret_cast<const std::int32_t*>(
      av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr));
  if (!matrix) return 0;
  const double angle = av_display_rotation_get(matrix);
  if (std::isnan(angle)) return 0;
  const int turn = int(std::lround(-angle / 90.0)) % 4;
  return (turn + 4) % 4 * 90;
}

void Quiet() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace

TMessage Reason(TFault fault) {
  switch (fault) {
    case TFault::CutShort:
      return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "the file is cut short"));
    case TFault::NoVideo:
      return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "it holds no video"));
    case TFault::TooLarge:
      return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "the video is too large"));
    case TFault::OutOfMemory:
      return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "out of memory"));
    default:
      return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "the video could not be decoded"));
  }
}

bool OpenClip(const std::string& path, TOpenClip& clip, TMessage& reason) {
  Quiet();
  if (BoxesCutShort(path)) return reason = Reason(TFault::CutShort), false;
  // Only the MP4/QuickTime reader, and only this local file: a hostile clip can neither pick a
  // reader with a weaker parser nor point at other files or addresses.
  const AVInputFormat* mov = av_find_input_format("mov");
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* opened = nullptr;
  const int error = avformat_open_input(&opened, ("file:" + path).c_str(), mov, &options);
  av_dict_free(&options);
  if (error < 0) return reason = Reason(error == AVERROR(ENOMEM) ? TFault::OutOfMemory : TFault::NotDecodable), false;
  clip.input.reset(opened);
  AVFormatContext* f = opened;
  if (avformat_find_stream_info(f, nullptr) < 0) return reason = Reason(TFault::NotDecodable), false;
  clip.video = av_find_best_stream(f, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (clip.video < 0) return reason = Reason(TFault::NoVideo), false;
  const int audio = av_find_best_stream(f, AVMEDIA_TYPE_AUDIO, -1, clip.video, nullptr, 0);
  clip.audio = audio >= 0 && f->streams[audio]->codecpar->ch_layout.nb_channels > 0 ? audio : -1;

  const AVStream* video = f->streams[clip.video];
  const AVCodecParameters* v = video->codecpar;
  TClipInfo& info = clip.info;
  info.stored = {v->width, v->height};
  if (info.stored.empty()) return reason = Reason(TFault::NotDecodable), false;
  if (std::size_t(v->width) * std::size_t(v->height) > kMaxClipPixels) return reason = Reason(TFault::TooLarge), false;
  info.rotation = RotationOf(video);
  info.sound = clip.audio >= 0;
  info.seconds = f->duration > 0 ? double(f->duration) / AV_TIME_BASE
                 : video->duration > 0 ? double(video->duration) * av_q2d(video->time_base) : 0.0;
  info.location = NamesPlace(f->metadata);
  for (unsigned i = 0; i < f->nb_streams; ++i) info.location = info.location || NamesPlace(f->streams[i]->metadata);
  const TPixelSize upright = info.Upright();
  info.playable = v->codec_id == AV_CODEC_ID_H264 && (v->format == AV_PIX_FMT_YUV420P || v->format == AV_PIX_FMT_YUVJ420P) &&
                  info.rotation == 0 && std::max(upright.width, upright.height) <= kClipLongestSide &&
                  (!info.sound || f->streams[clip.audio]->codecpar->codec_id == AV_CODEC_ID_AAC);
  return true;
}

}  // namespace clip

bool ProbeClip(const std::string& path, TClipInfo& info, TMessage& reason) {
  clip::TOpenClip clip;
  if (!clip::OpenClip(path, clip, reason)) return false;
  info = clip.info;
  return true;
}

std::string ClipLengthText(double seconds) {
  const long long total = seconds > 0 && seconds < 1e9 ? std::llround(seconds) : 0;
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

}  // namespace pictalon
