// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebCopies.h"

#include <limits.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "HeicDecoding.h"
#include "Helpers.h"
#include "MediaFiles.h"
#include "Parallel.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {
namespace {

// The record's first line; a record without it is taken as empty. The earlier version's lines
// lack the candidates' widths: it is read as a record of copies without candidates, so an upgrade
// keeps the copies of Classic pages (those of Modern pages have another stamp now).
constexpr const char* kRecordHeader = "pictalon-copies 2";
constexpr const char* kRecordHeaderWithoutWidths = "pictalon-copies 1";
// The record's bounds, so a huge or damaged one costs little: no line the program writes is
// longer (two stamps and a file name), and no gallery has more copies.
constexpr std::size_t kMaxRecordLine = 4096;
constexpr std::size_t kMaxRecordEntries = 100000;
constexpr std::uint64_t kMaxRecordBytes = 32 * 1024 * 1024;

// What one image's copies were made from: its size and modification time, and the settings and
// the resizer that shape them. The copy's own stamp is kept beside it, so a copy that was
// replaced since (by plain copies, or by hand) is not taken for current.
std::string Stamp(const std::string& file, const GallerySettings& s, const TGalleryTail& web) {
  return file + " " + std::to_string(web.LongestSide) + " " + std::to_string(s.ScalingMode) + " " +
         std::to_string(s.ThumbSize.get()) + " q" + std::to_string(kWebCopyQuality) + " r" +
         std::to_string(kWebCopyResizerVersion) +
         (web.PageStyle == TPageStyle::Modern ? " m" + std::to_string(kWebpQuality) : std::string());
}

std::string WidthsText(const std::vector<std::int32_t>& widths) {
  std::string text;
  for (const std::int32_t width : widths) text += (text.empty() ? "" : ",") + std::to_string(width);
  return text;
}

// The widths of a record's field; only those a page offers, so a damaged record names no other file.
std::vector<std::int32_t> ParseWidths(const std::string& text) {
  std::vector<std::int32_t> widths;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    const int width = std::atoi(text.substr(from, comma - from).c_str());
    if (std::find(std::begin(kPictureWidths), std::end(kPictureWidths), width) != std::end(kPictureWidths))
      widths.push_back(width);
    from = comma + 1;
  }
  return widths;
}

// One image's part of the run: settled before the copies are made, filled in by its worker.
struct TItem {
  std::string source, name, stamp;  // name: the copy's, in "gallimgs/"
  bool heic = false;     // a HEIC photo: copied only as a JPEG, never as it is
  bool current = false;  // the copies on disk match the stamp
  // Results: the copies are on disk; a cell picture was made; why the picture was copied as it is.
  bool done = false, cell = false, webp = false;
  TNotResized why = TNotResized::None;
  std::vector<std::int32_t> widths;
  TMessage failure;
  bool leftOut = false;  // a HEIC that could not be decoded (why says why)
};

bool AllExist(const std::string& folder, const std::string& name, const TCopyRecord& entry) {
  const std::vector<std::string> files = CandidateFiles(name, entry);
  return std::all_of(files.begin(), files.end(), [&](const std::string& file) { return FileExists(folder + file); });
}

// Gives back, however the run ends, the memory the copies took: the calling thread's rasters
// (when it made copies itself) and what the allocator keeps of every worker's.
struct TScratchRelease {
  ~TScratchRelease() {
    ReleaseWebCopyScratch();
    ::malloc_trim(0);
  }
};

// About how many bytes making item's copies takes at its peak; 0 for a picture too large to be
// decoded at all (it is refused before anything is allocated).
std::size_t WorkMemory(const TItem& item, std::int32_t longest) {
  if (item.heic) {
    const TPixelSize size = HeicSize(item.source);
    return std::size_t(std::max(size.width, 0)) * std::size_t(std::max(size.height, 0)) <= kMaxDecodedPixels
               ? HeicWorkMemory(size, longest)
               : 0;
  }
  std::int32_t height = -1, width = -1;
  GetJpegSize(item.source, height, width);
  if (std::size_t(std::max(height, 0)) * std::size_t(std::max(width, 0)) > kMaxSourcePixels) return 0;
  return WebCopyWorkMemory({width, height}, longest);
}

}  // namespace

namespace {

// The stamp of a regular file of this status (see FileStamp).
std::string StampOf(const struct ::stat& info) {
  const long long nanoseconds = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return std::to_string(info.st_size) + " " + std::to_string(nanoseconds);
}

}  // namespace

std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& images,
                                        const std::vector<TLeftOutFile>& leftOut) {
  std::set<std::string> gone;  // a damaged card may leave out thousands
  for (const TLeftOutFile& file : leftOut) gone.insert(file.file);
  std::vector<std::string> kept;
  for (const std::string& image : images)
    if (!gone.count(image)) kept.push_back(image);
  return kept;
}

TMessage NotResizedReason(TNotResized why) {
  switch (why) {
    case TNotResized::CutShort: return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "the file is cut short"));
    case TNotResized::TooLarge: return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "the picture is too large"));
    case TNotResized::OutOfMemory: return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "out of memory"));
    default: return TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "it could not be decoded"));
  }
}

std::string FileStamp(const std::string& path) {
  struct ::stat info;
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
  return StampOf(info);
}

std::vector<std::string> CandidateFiles(const std::string& name, const TCopyRecord& entry) {
  std::vector<std::string> files;
  for (const std::int32_t width : entry.widths) {
    const std::string jpeg = "w" + std::to_string(width) + "/" + name;
    files.push_back(jpeg);
    if (entry.webp) files.push_back(jpeg + ".webp");
  }
  return files;
}

TCopiesRecord ReadCopiesRecord(const std::string& folder) {
  TCopiesRecord record;
  TLineReader lines(folder + kWebCopiesRecord, kMaxRecordLine, kMaxRecordBytes);
  std::string line;
  if (lines.Next(line) != TLineReader::TResult::Line) return record;
  const bool withWidths = line == kRecordHeader;
  if (!withWidths && line != kRecordHeaderWithoutWidths) return record;
  // stamp TAB copy TAB cell TAB why TAB widths TAB name: the name last, exactly as it is spelt
  // (widths: the candidates' widths, comma-separated, after a "w" when they have WebP). A damaged
  // or over-long line, and what lies past the bounds, is left out: those copies are made again.
  const std::size_t fields = withWidths ? 5 : 4;
  while (record.size() < kMaxRecordEntries) {
    const TLineReader::TResult result = lines.Next(line);
    if (result == TLineReader::TResult::End || result == TLineReader::TResult::Cut) break;
    if (result == TLineReader::TResult::TooLong) continue;
    std::size_t at[5], from = 0;
    bool whole = true;
    for (std::size_t i = 0; i < fields; ++i) {
      at[i] = line.find('\t', from);
      if (at[i] == std::string::npos) whole = false, at[i] = line.size();
      from = at[i] + 1;
    }
    if (!whole) continue;
    TCopyRecord entry;
    entry.stamp = line.substr(0, at[0]);
    entry.copy = line.substr(at[0] + 1, at[1] - at[0] - 1);
    entry.cell = line.compare(at[1] + 1, at[2] - at[1] - 1, "1") == 0;
    const int why = std::atoi(line.c_str() + at[2] + 1);
    entry.why = why > 0 && why <= int(TNotResized::OutOfMemory) ? TNotResized(why) : TNotResized::None;
    if (withWidths) {
      const std::string widths = line.substr(at[3] + 1, at[4] - at[3] - 1);
      entry.webp = !widths.empty() && widths[0] == 'w';
      entry.widths = ParseWidths(entry.webp ? widths.substr(1) : widths);
    }
    record[line.substr(at[fields - 1] + 1)] = entry;
  }
  return record;
}

void WriteCopiesRecord(const std::string& folder, const TCopiesRecord& record) {
  if (record.empty()) {  // no copy to record: no file
    ::unlink((folder + kWebCopiesRecord).c_str());
    return;
  }
  std::string text = std::string(kRecordHeader) + "\n";
  for (const auto& [name, entry] : record) {
    if (name.find('\n') != std::string::npos) continue;  // not recordable: made again next time
    text += entry.stamp + "\t" + entry.copy + "\t" + (entry.cell ? "1" : "0") + "\t" +
            std::to_string(int(entry.why)) + "\t" + (entry.webp ? "w" : "") + WidthsText(entry.widths) + "\t" + name +
            "\n";
  }
  WriteFileIfChanged(folder + kWebCopiesRecord, text);
}

TWebCopiesReport MakeWebCopies(const GallerySettings& settings, const TGalleryTail& webCopies,
                               const std::vector<std::string>& images,
                               const std::function<void(std::size_t, std::size_t)>& progress,
                               const std::function<bool()>& cancelled) {
  const std::string target = GetOutputFolder(settings) + "gallimgs/";
  const std::string cells = target + "cells/";
  ForceDirectories(cells);
  const TCopiesRecord record = ReadCopiesRecord(target);

  std::vector<TItem> items(images.size());
  std::vector<std::size_t> toMake;
  std::size_t perWorker = 0;
  for (std::size_t i = 0; i < images.size(); ++i) {
    TItem& item = items[i];
    item.source = images[i];
    const TMediaKind kind = MediaKindOf(images[i]);
    if (kind == TMediaKind::Video) continue;  // the clips' own step copies them
    item.heic = kind == TMediaKind::Heic;
    item.name = PictureCopyName(ExtractFileName(images[i]));
    struct ::stat info;
    const int error = ::stat(item.source.c_str(), &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EISDIR;
    if (error != 0) {
      item.failure = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot read %1: %2"), item.source,
                              std::strerror(error));
      continue;
    }
    // Skipped, as a plain copy is: its cell says it is no image. An empty HEIC is left out below.
    if (info.st_size == 0 && !item.heic) continue;
    // The status just read stamps the source: a gallery of thousands asks for each once.
    item.stamp = Stamp(StampOf(info), settings, webCopies);
    const auto found = record.find(item.name);
    item.current = found != record.end() && found->second.stamp == item.stamp &&
                   found->second.copy == FileStamp(target + item.name) &&
                   (!found->second.cell || FileExists(cells + item.name)) && AllExist(target, item.name, found->second);
    if (item.current) {
      const TCopyRecord& was = found->second;
      item.done = true, item.cell = was.cell, item.why = was.why, item.widths = was.widths, item.webp = was.webp;
      continue;
    }
    toMake.push_back(i);
    perWorker = std::max(perWorker, WorkMemory(item, webCopies.LongestSide));
  }

  // Modern pages offer candidates for the screen's width in place of the one cell picture.
  const bool modern = webCopies.PageStyle == TPageStyle::Modern;
  TPictureCandidates candidates;
  if (modern) {
    candidates.widthsFor = [&](TPixelSize shown, TPixelSize copy) {
      return PictureWidths(ShownWidth(settings, shown), copy.width);
    };
  }
  const auto work = [&](std::size_t k) {
    TItem& item = items[toMake[k]];
    const std::string copyPath = target + item.name, cellPath = cells + item.name;
    // A name too long for ".webp" to be added gets none: the page shows the web copy.
    TPictureCandidates mine = item.name.size() + std::strlen(".webp") <= NAME_MAX ? candidates : TPictureCandidates{};
    if (mine.widthsFor) {
      mine.pathFor = [&](std::int32_t width) {
        const std::string folder = target + "w" + std::to_string(width) + "/";
        ::mkdir(folder.c_str(), 0777);  // there already, or the write says why not
        return folder + item.name;
      };
    }
    const TWebCopyResult made = MakeWebCopy(
        item.source, webCopies.LongestSide, copyPath,
        [&](TPixelSize shown, TPixelSize copy) {
          return modern ? TPixelSize{} : CellPictureSize(settings, shown, copy);
        },
        cellPath, mine);
    if (made.read && !made.decoded && item.heic) {
      item.why = made.why;
      item.leftOut = true;
    } else if (!made.decoded && !item.heic) {
      item.why = made.why;
      item.done = CopyIntoOutput(item.source, copyPath, &item.failure);
    } else if (!made.decoded) {
      item.failure = made.error;  // a HEIC that cannot be read
    } else {
      item.done = made.error.empty();
      item.failure = made.error;
    }
    item.cell = item.done && !made.cell.empty();
    if (item.done) item.widths = made.widths, item.webp = made.webp;
    // A cell picture or candidates from earlier settings would be shown in place of the web copy.
    if (!item.cell && !IsOwnSource(item.source, cellPath)) ::unlink(cellPath.c_str());
    const auto was = record.find(item.name);
    if (was == record.end()) return;
    const std::vector<std::string> now =
        CandidateFiles(item.name, {"", "", false, TNotResized::None, item.widths, item.webp});
    for (const std::string& file : CandidateFiles(item.name, was->second))
      if (std::find(now.begin(), now.end(), file) == now.end() && !IsOwnSource(item.source, target + file))
        ::unlink((target + file).c_str());
  };
  const std::size_t total = images.size(), alreadyDone = images.size() - toMake.size();
  TWebCopiesReport report;
  std::size_t finished = 0;
  {
    TScratchRelease release;
    finished = RunParallel(toMake.size(), WorkerCount(toMake.size(), perWorker), work, [&](std::size_t done) {
      if (progress) progress(alreadyDone + done, total);
      return !(cancelled && cancelled());
    });
  }
  report.cancelled = finished < toMake.size();

  // The record keeps what is on disk now: this run's copies, and earlier ones it did not reach.
  TCopiesRecord updated;
  for (const TItem& item : items) {
    if (item.leftOut) report.leftOut.push_back({item.source, NotResizedReason(item.why)});
    if (report.failure.empty()) report.failure = item.failure;
    if (item.done) {
      // A copy found current was stamped as it is a moment ago.
      const std::string copy = item.current ? record.at(item.name).copy : FileStamp(target + item.name);
      updated[item.name] = {item.stamp, copy, item.cell, item.why, item.widths, item.webp};
      ++(item.current ? report.kept : report.made);
      if (item.why != TNotResized::None) report.notResized.push_back({item.source, item.why});
    } else if (!item.stamp.empty() && record.count(item.name)) {
      updated[item.name] = record.at(item.name);
    }
  }
  WriteCopiesRecord(target, updated);
  return report;
}

}  // namespace pictalon
