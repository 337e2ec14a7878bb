// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteFiles.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Albums.h"
#include "Exif.h"
#include "HeicDecoding.h"
#include "Helpers.h"
#include "MediaFiles.h"
#include "Platform.h"
#include "WebCopies.h"

namespace pictalon {

namespace {

// The pages of an album as the engine numbers them: a partial page counts as one more, and an
// album of albums alone has one page for its cards.
std::size_t PageCount(std::size_t photos, std::size_t perPage, bool cards) {
  if (perPage == 0) return 0;
  return std::max<std::size_t>((photos + perPage - 1) / perPage, cards ? 1 : 0);
}

// The whole image list as one album: the gallery without albums.
std::vector<TAlbum> OneAlbum(std::size_t images) {
  std::vector<TAlbum> albums(1);
  for (std::size_t i = 0; i < images; ++i) albums[0].photos.push_back(i);
  albums[0].total = images;
  return albums;
}

}  // namespace

std::vector<TSiteFile> SiteFiles(const GallerySettings& settings, const TGalleryTail& tail,
                                 const std::vector<std::string>& images) {
  const std::string output = GetOutputFolder(settings);
  std::vector<TSiteFile> files;
  std::set<std::string> listed;
  const auto add = [&](const std::string& name, bool page) {
    if (FileExists(output + name) && listed.insert(name).second) files.push_back({name, page});
  };
  const bool modern = tail.PageStyle == TPageStyle::Modern;
  const std::vector<TAlbum> albums =
      ListingOf(settings, tail).albums ? AlbumTree(settings.ImageFolder.get(), images) : OneAlbum(images.size());

  // Pictures and style sheets. The right-click script is written into the pages themselves.
  add("pictalon.css", false);
  if (modern)
    for (const TModernAsset& asset : kModernAssets) add(asset.name, false);
  for (const TAlbum& album : albums) {
    if (modern) add(album.folder + kGalleryListName, false);
    if (!settings.CopyImages.get()) continue;
    // A Modern page's candidates are those the copies record names (and that are there).
    const std::string copies = album.folder + "gallimgs/";
    const TCopiesRecord record = tail.ResizeCopies ? ReadCopiesRecord(output + copies) : TCopiesRecord{};
    for (const std::size_t photo : album.photos) {
      const std::string name = PictureCopyName(ExtractFileName(images[photo]));  // a HEIC's JPEG copy
      add(copies + name, false);
      if (!tail.ResizeCopies) continue;
      add(copies + "cells/" + name, false);
      const auto found = record.find(name);
      if (found != record.end())
        for (const std::string& file : CandidateFiles(name, found->second)) add(copies + file, false);
    }
  }
  if (settings.CopyImages.get()) {
    // The graphics lie beside the root's photos, named apart from those alone.
    std::vector<std::string> rootImages;
    for (const std::size_t photo : albums[0].photos) rootImages.push_back(images[photo]);
    for (const std::string& graphic : GraphicCopyNames(settings, rootImages))
      if (!graphic.empty()) add("gallimgs/" + graphic, false);
  }

  // The pages: the root's, then each album's.
  const std::size_t perPage = std::size_t(settings.Rows.get() > 0 ? settings.Rows.get() : 0) *
                              std::size_t(settings.Columns.get() > 0 ? settings.Columns.get() : 0);
  for (const TAlbum& album : albums) {
    const std::size_t pages = PageCount(album.photos.size(), perPage, !album.children.empty());
    for (std::size_t page = 1; page <= pages; ++page)
      add(album.folder + "gallery" + std::to_string(page) + ".html", true);
  }
  return files;
}

bool IsAlbumFolderName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name[0] != '-' &&
         name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos;
}

namespace {

// The length of "gallimgs/wNNN/" at the start of name when NNN is a candidate's width, else 0.
std::size_t CandidateFolder(const std::string& name) {
  for (const std::int32_t width : kPictureWidths) {
    const std::string folder = "gallimgs/w" + std::to_string(width) + "/";
    if (name.compare(0, folder.size(), folder) == 0) return folder.size();
  }
  return 0;
}

}  // namespace

namespace {

// Whether name (relative to an album's folder, or to the output folder for the root) is one of
// the album's site files; only the root has the style sheet and a Modern site's assets.
bool IsAlbumSiteFileName(const std::string& name, bool root) {
  std::size_t leaf = CandidateFolder(name);
  for (const char* folder : {"gallimgs/cells/", "gallimgs/"}) {
    if (leaf == 0 && name.compare(0, std::strlen(folder), folder) == 0) {
      leaf = std::strlen(folder);
      break;
    }
  }
  // Beside the pages, only the style sheet and a Modern site's assets: whatever else is there is
  // the user's.
  if (leaf == 0) {
    if (root)
      for (const TModernAsset& asset : kModernAssets)
        if (name == asset.name) return true;
    if (name == kGalleryListName) return true;
    constexpr std::size_t kPrefix = 7, kSuffix = 5;  // "gallery", ".html"
    return (root && name == "pictalon.css") ||
           (name.size() > kPrefix + kSuffix && name.size() < 32 && name.compare(0, kPrefix, "gallery") == 0 &&
            name.compare(name.size() - kSuffix, kSuffix, ".html") == 0 &&
            name.find_first_not_of("0123456789", kPrefix) == name.size() - kSuffix);
  }
  const std::string file = name.substr(leaf);
  if (file.empty() || file.size() > 255 || file == "." || file == ".." || file.rfind(".pictalon", 0) == 0) return false;
  return std::none_of(file.begin(), file.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '/';
  });
}

}  // namespace

bool IsSiteFileName(const std::string& name) {
  constexpr std::size_t kAlbums = 7;  // "albums/"
  if (name.compare(0, kAlbums, "albums/") != 0) return IsAlbumSiteFileName(name, true);
  const std::size_t slash = name.find('/', kAlbums);
  return slash != std::string::npos && IsAlbumFolderName(name.substr(kAlbums, slash - kAlbums)) &&
         IsAlbumSiteFileName(name.substr(slash + 1), false);
}

std::size_t SitePicturesWithGps(const std::string& outputFolder, const std::vector<TSiteFile>& files) {
  std::size_t count = 0;
  for (const TSiteFile& file : files) {
    // Each picture is read once, by the reader of its kind; style sheets and scripts not at all.
    const TMediaKind kind = file.page ? TMediaKind::None : MediaKindOf(file.name);
    if ((kind == TMediaKind::Jpeg && JpegHasGps(outputFolder + file.name)) ||
        (kind == TMediaKind::Heic && HeicHasGps(outputFolder + file.name)))
      ++count;
  }
  return count;
}

}  // namespace pictalon
