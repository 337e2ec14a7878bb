// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteFiles.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Exif.h"
#include "HeicDecoding.h"
#include "Helpers.h"
#include "MediaFiles.h"
#include "Platform.h"
#include "WebCopies.h"

namespace pictalon {

std::vector<TSiteFile> SiteFiles(const GallerySettings& settings, const TGalleryTail& tail,
                                 const std::vector<std::string>& images) {
  const std::string output = GetOutputFolder(settings);
  std::vector<TSiteFile> files;
  std::set<std::string> listed;
  const auto add = [&](const std::string& name, bool page) {
    if (FileExists(output + name) && listed.insert(name).second) files.push_back({name, page});
  };

  // Pictures and style sheets. The right-click script is written into the pages themselves.
  add("pictalon.css", false);
  if (tail.PageStyle == TPageStyle::Modern) {
    for (const TModernAsset& asset : kModernAssets) add(asset.name, false);
    add(kGalleryListName, false);
  }
  if (settings.CopyImages.get()) {
    // A Modern page's candidates are those the copies record names (and that are there).
    const TCopiesRecord record = tail.ResizeCopies ? ReadCopiesRecord(output + "gallimgs/") : TCopiesRecord{};
    for (const std::string& image : images) {
      const std::string name = PictureCopyName(ExtractFileName(image));  // a HEIC's JPEG copy
      add("gallimgs/" + name, false);
      if (!tail.ResizeCopies) continue;
      add("gallimgs/cells/" + name, false);
      const auto found = record.find(name);
      if (found != record.end())
        for (const std::string& file : CandidateFiles(name, found->second)) add("gallimgs/" + file, false);
    }
    for (const std::string& graphic : GraphicCopyNames(settings, images))
      if (!graphic.empty()) add("gallimgs/" + graphic, false);
  }

  // The pages, as the engine numbers them: a partial page counts as one more.
  const std::size_t perPage = std::size_t(settings.Rows.get() > 0 ? settings.Rows.get() : 0) *
                              std::size_t(settings.Columns.get() > 0 ? settings.Columns.get() : 0);
  const std::size_t pages = perPage == 0 ? 0 : (images.size() + perPage - 1) / perPage;
  for (std::size_t page = 1; page <= pages; ++page) add("gallery" + std::to_string(page) + ".html", true);
  return files;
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

bool IsSiteFileName(const std::string& name) {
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
    for (const TModernAsset& asset : kModernAssets)
      if (name == asset.name) return true;
    if (name == kGalleryListName) return true;
    constexpr std::size_t kPrefix = 7, kSuffix = 5;  // "gallery", ".html"
    return name == "pictalon.css" ||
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

std::size_t SitePicturesWithGps(const std::string& outputFolder, const std::vector<TSiteFile>& files) {
  std::size_t count = 0;
  for (const TSiteFile& file : files)
    if (!file.page && (JpegHasGps(outputFolder + file.name) || HeicHasGps(outputFolder + file.name))) ++count;
  return count;
}

}  // namespace pictalon
