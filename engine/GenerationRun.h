// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One generation run: everything it needs lives in a TRunState made at the start of the call
// and released when it returns, so nothing survives from one run to the next.
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Albums.h"
#include "EngineUi.h"
#include "Error.h"
#include "GalleryFile.h"
#include "IniDocument.h"
#include "PageBuild.h"
#include "PhotoMetadata.h"
#include "TypeDef.h"
#include "PixelSize.h"

namespace pictalon {

// A text read once per run (a file's bytes, the program's version), or the failure of that one
// read, which is then the answer every time it is asked for again.
class TReadOnce {
public:
  // The text, read by read() the first time; throws Error with the first failure's message.
  template <typename Read>
  const std::string& Get(Read read) {
    if (!done_) {
      done_ = true;
      try {
        value_ = read();
      } catch (const std::exception& e) {
        failure_ = MessageOf(e);
        failed_ = true;
      }
    }
    if (failed_) throw Error(failure_);
    return value_;
  }

private:
  bool done_ = false;
  bool failed_ = false;
  std::string value_;
  TMessage failure_;
};

// The album whose pages a run is writing. A gallery without albums has none: its one album is
// the root, holding every photo of the image list, and its pages go into the output folder.
class TAlbumPlace {
public:
  // The albums of the run, the root first; empty for a gallery without albums.
  void SetTree(std::vector<TAlbum> tree) { tree_ = std::move(tree); }
  const std::vector<TAlbum>& Tree() const { return tree_; }
  // Makes album the current one; its list for the viewer is then still to be written.
  void Enter(std::size_t album) {
    current_ = album;
    listPending_ = true;
    candidateFolders.reset();
  }
  // The current album; null without albums.
  const TAlbum* Current() const { return tree_.empty() ? nullptr : &tree_[current_]; }
  // How many photos of its own the current album shows, and the image-list index of the one at
  // place (0 the first); listSize is the image list's length.
  std::size_t PhotoCount(std::size_t listSize) const { return tree_.empty() ? listSize : tree_[current_].photos.size(); }
  std::int64_t Photo(std::int64_t place) const {
    return tree_.empty() ? place : static_cast<std::int64_t>(tree_[current_].photos[static_cast<std::size_t>(place)]);
  }
  // Where its pages go, relative to the output folder ("" for the root), and the way from them
  // back up to it ("" or "../../").
  std::string Folder() const { return tree_.empty() ? std::string() : tree_[current_].folder; }
  std::string ToRoot() const;
  // True once per album: its list for the viewer is to be written now.
  bool TakeListPending() { return std::exchange(listPending_, false); }
  // Which of the folders of picture candidates ("gallimgs/w160/" ...) its copies have, by the
  // index of the width in kPictureWidths: looked at once, not for every picture.
  mutable std::optional<std::vector<bool>> candidateFolders;

private:
  std::vector<TAlbum> tree_;
  std::size_t current_ = 0;
  bool listPending_ = true;
};

struct TRunState {
  explicit TRunState(TEngineUi& ui) : ui(ui) {}

  TEngineUi& ui;
  std::string programFolder;  // ends with '/'
  std::string dataFolder;     // program folder + "Data/"
  std::string settingsPath;
  GallerySettings settings{};
  TGalleryTail tail;  // the settings kept after the record in the gallery file
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::optional<TIniDocument> details;  // absent when there is no image details file
  // Each photo's section in it by image-list index, with albums (see RunDetailsKeys); empty
  // without, when a photo's section is its file name.
  std::vector<std::string> detailsKeys;
  std::vector<std::string> imageList;  // the photos of every album
  TAlbumPlace album;                   // the album whose pages are being written
  std::int32_t pageCount = 0;          // of the current album
  std::int32_t currentPage = 0;
  std::int32_t imagesPlaced = 0;  // the current album's place of the next photo to place
  bool backLinkUsed = false;
  // The logo, title graphic and background as the pages link them, settled once the image list
  // is known.
  std::optional<std::array<std::string, 3>> graphicAddresses;
  std::int32_t lastImageWidth = 0;
  std::int32_t lastImageHeight = 0;
  // What the photos say about themselves by image-list index: what the front end handed over in
  // the photo titles file, else each read when first asked for (PhotoOwnMetadata) from the
  // metadata cache file, which the front end has brought up to date before the run.
  mutable std::vector<std::optional<TPhotoMetadata>> photoMetadata;
  // The upright size of each picture and of the picture its cell links, by image-list index:
  // measured once (MeasuredSizes), for its cell and again for the viewer's list.
  mutable std::vector<std::optional<std::pair<TPixelSize, TPixelSize>>> pictureSizes;

  // Nothing a page shows changes within a run, so the template, the program's version, the
  // right-click script and the style sheet are read (and the style sheet written) once.
  TPageBuilder pageBuilder;
  TReadOnce programVersion;
  TReadOnce script;
  bool styleSheetWritten = false;

  // Pages whose template could not be processed: how many, and the first with its reason.
  std::int32_t pagesNotWritten = 0;
  std::string firstPageNotWritten;
  std::string firstPageNotWrittenReason;
};

// Rows and Columns above this are refused: every row of a page is written, so a damaged
// gallery file could otherwise ask for billions of rows.
constexpr std::int32_t kMaxRowsOrColumns = 10000;

// Generates every page of the gallery file at settingsPath. False after showing "Error reading
// settings" or "Image List is empty", or, when a page's template could not be processed, after
// the run showing how many pages were not written, the first of them and why; throws Error when
// the run fails.
bool RunGeneration(const std::string& settingsPath, TEngineUi& ui);

// The current album's photos div (Rows x Columns); partialPage tells whether a remainder is left.
// Throws Error("Division by zero") when Rows x Columns is 0.
std::int32_t CountFullPages(const TRunState& run, bool& partialPage);

}  // namespace pictalon
