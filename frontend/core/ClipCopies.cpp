// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClipCopies.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>

#include "Helpers.h"
#include "MediaFiles.h"
#include "Platform.h"
#include "VideoCopy.h"

namespace pictalon {
namespace {

// What a clip's copies were made from: the clip's size and modification time, the encoder's
// settings, and what shapes the poster's pictures.
std::string ClipStamp(const std::string& source, const GallerySettings& s, const TGalleryTail& tail) {
  // Any change to the clip file, to the clip encoder's constants or, when copies are resized, to
  // the longest side, scaling mode, thumb size, quality, resizer version or modern style gives
  // another string. The stored stamp then no longer matches and the clip is made again. Plain
  // copies end in " plain" and ignore those settings.
  std::string stamp = FileStamp(source) + " clip" + std::to_string(kClipCopyVersion) + " " + kClipPreset + " " +
                      std::to_string(kClipCrf) + " " + std::to_string(kClipAudioBitRate);
  if (!tail.ResizeCopies) return stamp + " plain";
  return stamp + " " + std::to_string(tail.LongestSide) + " " + std::to_string(s.ScalingMode) + " " +
         std::to_string(s.ThumbSize.get()) + " q" + std::to_string(kWebCopyQuality) + " r" +
         std::to_string(kWebCopyResizerVersion) + (tail.PageStyle == TPageStyle::Modern ? " m" : "");
}

// Calls tick at most every 100 ms: progress and the question whether to stop, during a long clip.
class TPacedStop {
public:
  explicit TPacedStop(std::function<bool()> tick) : tick_(std::move(tick)) {}
  // last_ starts at the clock's epoch, so the first call ticks. Between ticks, the last answer is
  // returned. Once tick_ has said stop, the short-circuit means it is never called again and the
  // answer stays true.
  bool operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < std::chrono::milliseconds(100)) return stopped_;
    last_ = now;
    return stopped_ = stopped_ || tick_();
  }

private:
  std::function<bool()> tick_;
  std::chrono::steady_clock::time_point last_{};
  bool stopped_ = false;
};

}  // namespace

TClipCopies::TClipCopies(const GallerySettings& settings, std::vector<std::string>& images)
    : settings_(settings), target_(GetOutputFolder(settings) + "gallimgs/") {
  // stable_partition keeps the pictures first and the clips last, each group in its order, so
  // erasing the tail leaves images with only pictures. The record is read only when there are
  // clips.
  const auto clips = std::stable_partition(images.begin(), images.end(), [](const std::string& image) {
    return MediaKindOf(ExtractFileName(image)) != TMediaKind::Video;
  });
  clips_.assign(clips, images.end());
  images.erase(clips, images.end());
  if (!clips_.empty()) before_ = ReadCopiesRecord(target_);
}

bool TClipCopies::Make(const TGalleryTail& tail, std::size_t done, std::size_t total,
                       const std::function<void(std::size_t, std::size_t)>& progress,
                       const std::function<bool()>& cancelled, std::vector<TLeftOutFile>& leftOut) {
  // With no clips, the record is not touched.
  if (clips_.empty()) return true;
  ForceDirectories(target_ + "cells/");
  TCopiesRecord made;
  // done is captured by reference, so each tick reports the count reached so far.
  TPacedStop stop([&] {
    if (progress) progress(done, total);
    return cancelled && cancelled();
  });
  const bool modern = tail.PageStyle == TPageStyle::Modern;
  bool stopped = false;
  for (const std::string& clip : clips_) {
    if ((stopped = stop())) break;
    const std::string name = ExtractFileName(clip), poster = PictureCopyName(name), video = VideoCopyName(name);
    const std::string stamp = ClipStamp(clip, settings_, tail);
    const auto was = before_.find(poster), wasVideo = before_.find(video);
    // A clip is skipped only when both its poster and video entries exist with this stamp, both
    // files still match their recorded file stamps, and any recorded cell picture is still on
    // disk. Its entries are then carried over unchanged.
    const bool current = was != before_.end() && wasVideo != before_.end() && was->second.stamp == stamp &&
                         wasVideo->second.stamp == stamp && was->second.copy == FileStamp(target_ + poster) &&
                         wasVideo->second.copy == FileStamp(target_ + video) &&
                         (!was->second.cell || FileExists(target_ + "cells/" + poster));
    if (current) {
      made[poster] = was->second, made[video] = wasVideo->second;
      ++done;
      continue;
    }
    TMessage reason;
    std::string frame = target_ + ".pictalon-poster-XXXXXX";
    // mkstemp reserves a unique name for the full-size poster frame. Only the name is used
    // afterwards, so the descriptor is closed at once.
    const int fd = ::mkstemp(frame.data());
    const TListedTemporary listed(frame);  // an interrupted run removes it
    if (fd >= 0) ::close(fd);
    else reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot write %1: %2"), frame, std::strerror(errno));
    // Poster and video encoding both poll the same paced stop.
    const std::function<bool()> asked = [&] { return stop(); };
    if (fd >= 0 && MakeClipPoster(clip, frame, reason, asked) && MakeClipCopy(clip, target_ + video, kClipLongestSide, reason, asked)) {
      // The poster's pictures are made by the photos' resizer from the full frame.
      TPictureCandidates candidates;
      // Candidate widths are made only for modern resized galleries, and only when the poster's
      // name with ".webp" added fits in NAME_MAX.
      if (modern && tail.ResizeCopies && poster.size() + std::strlen(".webp") <= NAME_MAX) {
        candidates.widthsFor = [&](TPixelSize shown, TPixelSize copy) {
          return PictureWidths(ShownWidth(settings_, shown), copy.width);
        };
        candidates.pathFor = [&](std::int32_t width) {
          const std::string folder = target_ + "w" + std::to_string(width) + "/";
          ::mkdir(folder.c_str(), 0777);  // there already, or the write says why not
          return folder + poster;
        };
      }
      const auto cellFor = [&](TPixelSize shown, TPixelSize copy) {
        // Only resized galleries without the modern style get a cell picture. An empty size means
        // none is made.
        return modern || !tail.ResizeCopies ? TPixelSize{} : CellPictureSize(settings_, shown, copy);
      };
      const TWebCopyResult pictures =
          MakeWebCopy(frame, tail.ResizeCopies ? tail.LongestSide : std::numeric_limits<std::int32_t>::max(),
                      target_ + poster, cellFor, target_ + "cells/" + poster, candidates);
      if (pictures.error.empty()) {
        made[poster] = {stamp, FileStamp(target_ + poster), !pictures.cell.empty(), TNotResized::None, pictures.widths,
                        pictures.webp};
        made[video] = {stamp, FileStamp(target_ + video)};
        // A cell left from an earlier run is removed when this run made none.
        if (pictures.cell.empty()) ::unlink((target_ + "cells/" + poster).c_str());
      } else {
        reason = TMessage(pictures.error);
      }
    }
    // The temporary frame is removed whether the clip succeeded or not.
    if (fd >= 0) ::unlink(frame.c_str());
    // Stop is checked before the failure is recorded, so a clip broken off by cancelling is not
    // reported as left out.
    if ((stopped = stop())) break;
    if (!reason.empty()) leftOut.push_back({clip, reason});
    if (progress) progress(++done, total);
  }
  // The record is read again instead of using before_, because the pictures' step has rewritten it
  // since construction. Only clips made or found current here get entries, and entries made before
  // a stop are still written.
  TCopiesRecord record = ReadCopiesRecord(target_);
  for (auto& [name, entry] : made) record[name] = std::move(entry);
  WriteCopiesRecord(target_, record);
  return !stopped;
}

}  // namespace pictalon
