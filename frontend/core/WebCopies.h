// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The copies of a gallery's images in the output folder's "gallimgs/": web-sized copies with
// their cell pictures in "gallimgs/cells/" (Classic pages) or their candidates for the
// screen's width in "gallimgs/w400/" and the like, JPEG and WebP (Modern pages), or plain
// copies. Only what changed is made again: a
// record beside the copies keeps, for each, the source's size and modification time and what
// shaped the copy (the settings and the resizer's version, or "plain").
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GalleryFile.h"
#include "Message.h"
#include "TypeDef.h"
#include "WebCopy.h"

namespace pictalon {

// An image copied as it is, and why it was not resized.
struct TNotResizedImage {
  std::string file;
  TNotResized why = TNotResized::NotJpeg;
  friend bool operator==(const TNotResizedImage& a, const TNotResizedImage& b) {
    return a.file == b.file && a.why == b.why;
  }
};

// A file the pages leave out, as no copy a browser shows could be made of it (a HEIC photo or a
// clip that cannot be decoded), and why. Every copy path reports such files the same way; the run
// goes on with the others and names these at its end.
struct TLeftOutFile {
  std::string file;  // as the image list has it
  TMessage reason;   // "the file is cut short"
  friend bool operator==(const TLeftOutFile& a, const TLeftOutFile& b) {
    return a.file == b.file && a.reason.Text() == b.reason.Text();
  }
};

// images without the files of leftOut, in their order.
std::vector<std::string> WithoutLeftOut(const std::vector<std::string>& images,
                                        const std::vector<TLeftOutFile>& leftOut);

// Why a picture was not resized, or not decoded at all, as messages say it (windows translate it).
TMessage NotResizedReason(TNotResized why);

struct TWebCopiesReport {
  std::size_t made = 0;                      // copies written in this run
  std::size_t kept = 0;                      // copies that were already current
  std::vector<TNotResizedImage> notResized;  // images copied as they are
  std::vector<TLeftOutFile> leftOut;         // HEIC photos that could not be decoded
  bool cancelled = false;
  TMessage failure;  // the first copy that could not be made: the file and the reason
};

// The record of what the copies were made from, in the copies' folder.
constexpr const char* kWebCopiesRecord = ".pictalon-copies";

// One copy's line of the record, under the copy's exact name.
struct TCopyRecord {
  std::string stamp;  // the source's size and modification time, and what shaped the copy
  std::string copy;   // the copy's own size and modification time when it was made
  bool cell = false;  // a cell picture was made too
  TNotResized why = TNotResized::None;  // why the picture was copied as it is; None: resized
  std::vector<std::int32_t> widths = {};  // the candidates made
  bool webp = false;                      // each candidate has its WebP too
};
using TCopiesRecord = std::map<std::string, TCopyRecord>;

// The record in folder (ending with '/'); empty when there is none or it is of another version.
TCopiesRecord ReadCopiesRecord(const std::string& folder);
// Writes record to folder, unless it holds that already; an empty record removes the file.
void WriteCopiesRecord(const std::string& folder, const TCopiesRecord& record);
// A file's size and modification time, or empty text when it is no regular file.
std::string FileStamp(const std::string& path);
// The paths, relative to "gallimgs/", of the candidates of the copy named name that entry records.
std::vector<std::string> CandidateFiles(const std::string& name, const TCopyRecord& entry);

// Makes the web copy (and, when smaller, the cell picture, or for Modern pages the candidates)
// of every picture (a HEIC photo's a JPEG under PictureCopyName; clips have a step of their own
// and are passed over here), on as many workers as the usable CPUs and the free memory allow.
// progress (done, total) and cancelled run on the calling thread while the copies are made;
// cancelled returning true starts no further copy. A JPEG that cannot be decoded is copied as it
// is; a HEIC that cannot be decoded is left out (see TLeftOutFile).
// Every file is written whole or not at all; an original is never written (see MakeWebCopy).
TWebCopiesReport MakeWebCopies(const GallerySettings& settings, const TGalleryTail& webCopies,
                               const std::vector<std::string>& images,
                               const std::function<void(std::size_t, std::size_t)>& progress = {},
                               const std::function<bool()>& cancelled = {});

}  // namespace pictalon
