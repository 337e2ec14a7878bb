// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Helpers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "Error.h"
#include "MediaFiles.h"
#include "Platform.h"
#include "TextUtil.h"
#include "WorkingFiles.h"

namespace pictalon {

std::string GetDataFolder() { return GetProgramFolder() + "Data/"; }

std::string GetTemplatesFolder() { return GetProgramFolder() + "Templates/"; }

std::string GetUserTemplatesFolder() {
  // In the portable layout this returns the shipped templates folder itself, which is why
  // ListTemplates compares the two folders before merging.
  return GetLayout() == TLayout::Portable ? GetTemplatesFolder() : GetUserFilesFolder() + "Templates/";
}

std::string GetUserCellStylesFolder() {
  return GetLayout() == TLayout::Portable ? GetDataFolder() : GetUserFilesFolder() + "Data/";
}

std::string FindUserFirst(const std::string& userFolder, const std::string& shippedFolder,
                          const std::string& name) {
  std::string own = FindFileIgnoringCase(userFolder + name);
  // The user's match is used only when that file exists; otherwise the lookup in the shipped
  // folder is returned as it comes, whether or not it found a file.
  return FileExists(own) ? own : FindFileIgnoringCase(shippedFolder + name);
}

std::string FindTemplateFile(const std::string& name) {
  return FindUserFirst(GetUserTemplatesFolder(), GetTemplatesFolder(), name);
}

std::string GetDefaultOutputFolder() { return GetUserFilesFolder() + "Output/"; }

std::string GetOutputFolder(const GallerySettings& settings) {
  std::string folder = settings.OutputFolder.get();
  // A stored folder is kept as the user typed it, with only a trailing delimiter added.
  if (IsBlank(folder)) return GetDefaultOutputFolder();
  return IncludeTrailingPathDelim(folder);
}

void ApplyDefaultSettings(GallerySettings& settings) {
  ApplyDefaultSettings(settings, GetProgramFolder());
  // Set after the general defaults, so the default output folder replaces whatever output folder
  // they gave.
  settings.OutputFolder.set(GetDefaultOutputFolder());
}

void ListJpegFiles(const std::string& folder, std::vector<std::string>& list) {
  // A default TListing, so the folder is listed with none of the gallery's albums, HEIC or clip
  // options.
  ListGalleryImages(folder, TListing{}, list);
}

TListing ListingOf(const GallerySettings& settings, const TGalleryTail& tail) {
  TListing how;
  // Albums need both the gallery's Albums choice and Modern pages; either alone gives a flat
  // listing.
  how.albums = tail.Albums && tail.PageStyle == TPageStyle::Modern;
  // Without copies a page could show neither: browsers play no HEIC and few clips as they are.
  how.heicAndVideo = tail.HeicAndVideo && settings.CopyImages.get();
  how.outputFolder = GetOutputFolder(settings);
  return how;
}

void FillImageListFromFolder(const std::string& folder, std::vector<std::string>& list, const TListing& how) {
  list.clear();
  ListGalleryImages(folder, how, list);
}

void ListTemplates(std::vector<std::string>& list) {
  std::vector<std::string> names = ListFilesWithExtension(GetUserTemplatesFolder(), ".html");
  // When both are the same folder, every shipped template is already in names, so the merge and
  // the sort are skipped and the listing order stays.
  if (GetUserTemplatesFolder() != GetTemplatesFolder()) {
    for (std::string& shipped : ListFilesWithExtension(GetTemplatesFolder(), ".html")) {
      // A shipped name that the user's folder already has in any letter case is dropped, so the
      // user's spelling is the one listed.
      bool own = std::any_of(names.begin(), names.end(),
                             [&](const std::string& name) { return SameTextIgnoringCase(name, shipped); });
      if (!own) names.push_back(std::move(shipped));
    }
    SortIgnoringCase(names);
  }
  // Removed after the merge, so the Modern template is left out whichever folder holds it.
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& name) { return SameTextIgnoringCase(name, kModernTemplateName); }),
              names.end());
  list.insert(list.end(), names.begin(), names.end());
}

std::string ColourToHtml(TColor colour) {
  char text[8];
  // Red is the low byte and is printed first: 0x00336699 gives "#996633". The buffer holds the 7
  // characters and the terminating zero.
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

TColor HtmlToColour(const std::string& text) {
  // Text of the wrong length or without '#' gives kNoColour; only a bad hexadecimal digit throws.
  if (text.size() != 7 || text[0] != '#') return kNoColour;
  TColor colour = 0;
  for (int i = 0; i < 3; ++i) {
    int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) throw Error(TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "'%1' is not a valid colour value"), text));
    // Pair i fills byte i, so "#996633" gives 0x99 | 0x66<<8 | 0x33<<16 = 0x336699, the value
    // ColourToHtml turns back into the same text.
    colour |= static_cast<TColor>(high * 16 + low) << (8 * i);
  }
  return colour;
}

// The mask clears the top byte that ~ sets: 0x336699 gives 0xCC9966.
TColor ComplementColour(TColor colour) { return ~colour & 0xFFFFFF; }

namespace {

// Reads source whole and hands it to write; false (with the reason, naming the file) when the
// source is empty or unreadable or the write fails.
template <typename Write>
bool CopyThrough(const std::string& source, const std::string& destination, TMessage& reason, Write write) {
  std::string bytes, writeError;
  // A read failure names the source, and so does an empty source; a write failure names the
  // destination with the writer's own reason.
  if (!ReadWholeFile(source, bytes)) {
    reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot read %1: %2"), source, std::strerror(errno));
  } else if (bytes.empty()) {
    reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "%1 is empty"), source);
  } else if (!write(destination, bytes, writeError)) {
    reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot write %1: %2"), destination, writeError);
  } else {
    return true;
  }
  return false;
}

}  // namespace

bool CopyOrMoveFile(const std::string& source, const std::string& destination, bool deleteSource,
                    TMessage* error) {
  TMessage reason;
  const auto write = [](const std::string& path, const std::string& bytes, std::string& why) {
    return WriteFileAtomic(path, bytes, false, &why);
  };
  bool ok = CopyThrough(source, destination, reason, write);
  // The source is unlinked only after a successful copy; a failed delete leaves both files and
  // returns false.
  if (ok && deleteSource && ::unlink(source.c_str()) != 0) {
    reason = TMessage(PICTALON_TRANSLATABLE("pictalon::TMessage", "Cannot delete %1: %2"), source, std::strerror(errno));
    ok = false;
  }
  // error is left untouched on success.
  if (!ok && error) *error = reason;
  return ok;
}

bool IsOwnSource(const std::string& source, const std::string& destination) {
  struct ::stat link, to, from;
  // A missing destination has nothing to overwrite, and a symbolic link there is replaced rather
  // than written through, so both count as not the source.
  if (::lstat(destination.c_str(), &link) != 0 || S_ISLNK(link.st_mode)) return false;
  // Device and inode are compared together because inode numbers repeat across devices.
  return ::stat(destination.c_str(), &to) == 0 && ::stat(source.c_str(), &from) == 0 &&
         to.st_dev == from.st_dev && to.st_ino == from.st_ino;
}

bool CopyIntoOutput(const std::string& source, const std::string& destination, TMessage* error) {
  // True without writing anything: the picture is already at destination.
  if (IsOwnSource(source, destination)) return true;
  TMessage reason;
  const auto write = [](const std::string& path, const std::string& bytes, std::string& why) {
    return ReplaceFileAtomic(path, bytes, &why);
  };
  if (CopyThrough(source, destination, reason, write)) return true;
  if (error) *error = reason;
  return false;
}

std::array<std::string, 3> GraphicCopyNames(const GallerySettings& s,
                                            const std::vector<std::string>& images) {
  std::unordered_map<std::string, std::string> taken;  // name in "gallimgs/" -> its source
  // The images are entered first, so a graphic gives way to an image of the same name, never the
  // reverse.
  for (const std::string& image : images) taken.emplace(PictureCopyName(ExtractFileName(image)), image);
  std::array<std::string, 3> names;
  const StringSlot* graphics[] = {&s.LogoGraphic, &s.TitleGraphic, &s.BackgroundImage};
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string source = std::string(TrimBlanks(graphics[i]->get()));
    if (source.empty()) continue;
    std::string own = ExtractFileName(source);
    std::string name = own;
    for (int n = 1;; ++n) {
      auto found = taken.find(name);
      // The same source keeps the name, so a graphic that is also a listed image, or is repeated,
      // shares one copy.
      if (found == taken.end() || found->second == source) break;
      // "logo.png" taken by another file becomes "graphic1-logo.png", then "graphic2-logo.png" if
      // that is taken too.
      name = "graphic" + std::to_string(n) + "-" + own;
    }
    taken.emplace(name, source);
    names[i] = name;
  }
  return names;
}

std::string AddTrailingSlash(const std::string& address) {
  // An empty address gives "/".
  if (!address.empty() && address.back() == '/') return address;
  return address + '/';
}

}  // namespace pictalon
