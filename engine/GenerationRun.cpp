// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenerationRun.h"

#include <algorithm>
#include <iterator>

#include "AlbumPages.h"
#include "Error.h"
#include "GalleryCell.h"
#include "GalleryFile.h"
#include "Generate.h"
#include "Helpers.h"
#include "PhotoMetadata.h"
#include "Platform.h"
#include "WorkingFiles.h"

namespace pictalon {

namespace {

// Closes the progress window on every path, before the run state releases the image details
// and the image list.
class ProgressGuard {
public:
  explicit ProgressGuard(TEngineUi& ui) : ui_(ui) { ui_.OpenProgress(); }
  ~ProgressGuard() { ui_.CloseProgress(); }
  ProgressGuard(const ProgressGuard&) = delete;
  ProgressGuard& operator=(const ProgressGuard&) = delete;

private:
  TEngineUi& ui_;
};

void CheckLayout(const TRunState& run) {
  auto inRange = [](std::int32_t v) { return v >= 1 && v <= kMaxRowsOrColumns; };
  if (!inRange(run.rows) || !inRange(run.columns))
    throw Error(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "The gallery layout of %1 rows and %2 columns is out of range (1 to %3 each)"),
                         std::to_string(run.rows), std::to_string(run.columns),
                         std::to_string(kMaxRowsOrColumns)));
}

// One message for the whole run: how many pages were not written, the first and its reason.
TMessage PagesNotWrittenMessage(const TRunState& run, std::int32_t pages) {
  const TMessageText text =
      pages == 1         ? PICTALON_TRANSLATABLE("pictalon::TMessage", "%1 of %2 page not written: %3: %4")
      : run.pagesNotWritten == 1 ? PICTALON_TRANSLATABLE("pictalon::TMessage", "%1 of %2 pages not written: %3: %4")
                                 : PICTALON_TRANSLATABLE("pictalon::TMessage", "%1 of %2 pages not written, the first %3: %4");
  return TMessage(text, std::to_string(run.pagesNotWritten), std::to_string(pages),
                  run.firstPageNotWritten, run.firstPageNotWrittenReason);
}

// The photos of the root album, which are every photo without albums.
std::vector<std::string> RootImages(const TRunState& run) {
  if (run.album.Tree().empty()) return run.imageList;
  std::vector<std::string> images;
  for (std::size_t photo : run.album.Tree().front().photos) images.push_back(run.imageList[photo]);
  return images;
}

}  // namespace

std::int32_t CountFullPages(const TRunState& run, bool& partialPage) {
  std::int64_t perPage = std::int64_t(run.rows) * run.columns;
  if (perPage == 0) throw Error(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Division by zero")));
  std::int64_t entries = static_cast<std::int64_t>(run.album.PhotoCount(run.imageList.size()));
  partialPage = entries % perPage > 0;
  return static_cast<std::int32_t>(entries / perPage);
}

bool RunGeneration(const std::string& settingsPath, TEngineUi& ui) {
  TRunState run(ui);
  run.programFolder = GetProgramFolder();
  run.dataFolder = GetDataFolder();
  run.settingsPath = settingsPath;

  bool settingsRead = ReadGalleryFile(run.settingsPath, run.settings, run.tail);
  run.rows = run.settings.Rows.get();
  run.columns = run.settings.Columns.get();
  if (!settingsRead) {
    ui.ShowMessage(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Error reading settings")));
    return false;
  }

  std::string detailsPath = ImageDetailsPathBeside(run.settingsPath);
  if (FileExists(detailsPath)) run.details.emplace(detailsPath);

  std::string listPath = ImageListFilePath();
  if (!ReadImageListFile(listPath, run.imageList)) throw Error(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot open file %1"), listPath));
  if (run.imageList.empty()) {
    ui.ShowMessage(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Image List is empty")));
    return false;
  }

  // What the front end read of the photos for this run; without it (an older front end) each is
  // read from the photo when first asked for.
  if (std::vector<TPhotoMetadata> metadata;
      UsesPhotoMetadata(run.tail) && ReadPhotoTitlesFile(PhotoTitlesFilePath(), run.imageList, metadata))
    run.photoMetadata.assign(std::make_move_iterator(metadata.begin()), std::make_move_iterator(metadata.end()));
  run.album.SetTree(RunAlbums(run));
  run.detailsKeys = RunDetailsKeys(run);
  // The graphics are copied beside the root's photos, under names clear of theirs.
  run.graphicAddresses = GraphicAddresses(run.settings, RootImages(run));
  run.album.Enter(0);
  run.pageCount = AlbumPageCount(run);
  CheckLayout(run);

  std::int32_t pages = 0;
  {
    ProgressGuard progress(ui);
    // The root first: the style sheet and the site's files go beside its pages.
    const std::size_t albums = std::max<std::size_t>(run.album.Tree().size(), 1);
    for (std::size_t album = 0; album < albums; ++album) {
      run.album.Enter(album);
      run.pageCount = AlbumPageCount(run);
      pages += run.pageCount;
      run.imagesPlaced = 0;
      for (std::int32_t page = 1; page <= run.pageCount; ++page) {
        GeneratePage(run, page);
        ui.ProcessMessages();
      }
    }
  }
  // A run that leaves pages unwritten is no success, even though it went on to the end.
  if (run.pagesNotWritten > 0) {
    ui.ShowMessage(PagesNotWrittenMessage(run, pages));
    return false;
  }
  return true;
}

}  // namespace pictalon
