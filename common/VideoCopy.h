// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Video clips, read with FFmpeg's libraries: what a clip is (its length, size, turn, sound and
// whether it tells where it was made), its poster picture, and its copy that every browser plays
// (H.264 and AAC in an MP4 with its index first, upright, without the clip's metadata). Every
// clip is taken as hostile: only the MP4/QuickTime reader opens it, only as a local file, and
// sizes beyond kMaxClipPixels are refused before anything is decoded.
#include <cstdint>
#include <functional>
#include <string>

#include "Message.h"
#include "PixelSize.h"

namespace pictalon {

// The most pixels a clip's frame may have (a 8K clip's, 8192 x 4320 and a little more).
constexpr std::size_t kMaxClipPixels = std::size_t(36) << 20;
// A clip's web copy is at most this long on its longest side (never larger than the clip).
constexpr std::int32_t kClipLongestSide = 1920;
// What shapes the web copy: x264's preset and quality and the sound's bit rate. Raise
// kClipCopyVersion with any change, so that copies made otherwise are made again.
constexpr const char* kClipPreset = "veryfast";
constexpr int kClipCrf = 23;
constexpr std::int64_t kClipAudioBitRate = 128000;
constexpr int kClipCopyVersion = 1;

struct TClipInfo {
  double seconds = 0;    // the length; 0 when the clip does not say
  TPixelSize stored;     // the frames' size as stored
  int rotation = 0;      // clockwise degrees that turn the frames upright: 0, 90, 180 or 270
  bool sound = false;    // it has an audio stream
  bool location = false; // its metadata says where it was made
  // Already what browsers play: H.264 in 4:2:0, AAC sound or none, no turn, within the size.
  bool playable = false;
  TPixelSize Upright() const {
    return rotation % 180 ? TPixelSize{stored.height, stored.width} : stored;
  }
};

// Reads the clip at path; false with the reason (naming the file) when it is no clip this can
// play: cut short, without a video stream, too large, or not decodable. Never throws.
bool ProbeClip(const std::string& path, TClipInfo& info, TMessage& reason);

// A clip's length as pages show it: "0:03", "12:45", "1:02:03" over an hour (seconds rounded).
std::string ClipLengthText(double seconds);

// Asked often while a clip is made; true stops it (the copy is then not written).
using TClipStop = std::function<bool()>;

// Writes the clip's poster as a JPEG at its upright size to posterPath (atomically): the frame at
// about a second in (the middle of a shorter clip), or the first after it that is not black.
// False with the reason when it cannot be made or was stopped (reason empty).
bool MakeClipPoster(const std::string& path, const std::string& posterPath, TMessage& reason,
                    const TClipStop& stop = {});
// The same poster as JPEG bytes (the review window's thumbnail and preview).
bool ClipPosterJpeg(const std::string& path, std::string& jpeg, TMessage& reason, const TClipStop& stop = {});

// Writes the clip's web copy to copyPath (atomically; a symbolic link there is replaced, never
// written through): remuxed when it is playable already, else encoded with x264 (kClipPreset,
// kClipCrf, 4:2:0) on every usable core and AAC at kClipAudioBitRate, upright, the longest side
// at most longest. Never carries the clip's metadata. False with the reason when it cannot be
// made, or stopped (reason empty).
bool MakeClipCopy(const std::string& path, const std::string& copyPath, std::int32_t longest, TMessage& reason,
                  const TClipStop& stop = {});

}  // namespace pictalon
