// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GoneAlbums.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "GalleryFile.h"
#include "Helpers.h"
#include "Platform.h"
#include "SiteFiles.h"
#include "WebCopies.h"

namespace pictalon {

namespace {

// Far more than the record of any tree's albums (a line each, at most 256 bytes).
constexpr off_t kMostRecord = 8 << 20;

// A descriptor that closes itself.
class TFolder {
public:
  // The folder name in parent (a descriptor, or AT_FDCWD for a path), never through a link.
  TFolder(int parent, const std::string& name)
      : fd_(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {}
  ~TFolder() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
  int fd() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

private:
  int fd_;
};

// The album folder names the record at path holds; lines that are none are passed over.
std::set<std::string> ReadAlbumsRecord(const std::string& path) {
  std::set<std::string> names;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return names;
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMostRecord) {
    bytes.resize(std::size_t(info.st_size));
    const ssize_t got = ::read(fd, bytes.data(), bytes.size());
    bytes.resize(got > 0 ? std::size_t(got) : 0);
  }
  ::close(fd);
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string name = bytes.substr(at, end - at);
    if (IsAlbumFolderName(name)) names.insert(name);
    at = end + 1;
  }
  return names;
}

// Removes the file at relative below folder: a name, or "sub/name" with sub a folder of folder
// that is no link.
void RemoveBelow(int folder, const std::string& relative) {
  const std::size_t slash = relative.find('/');
  if (slash == std::string::npos) {
    ::unlinkat(folder, relative.c_str(), 0);
    return;
  }
  const TFolder sub(folder, relative.substr(0, slash));
  if (sub) ::unlinkat(sub.fd(), relative.substr(slash + 1).c_str(), 0);
}

// The copies in an album's "gallimgs/" as its copies record lists them, the record, and the
// folders they were in once empty.
void RemoveCopies(int album, const std::string& albumPath, const std::string& prefix) {
  const TFolder copies(album, "gallimgs");
  if (!copies) return;
  for (const auto& [name, entry] : ReadCopiesRecord(albumPath + "gallimgs/")) {
    // The record is outside data: only names the site could have are touched.
    std::vector<std::string> files = CandidateFiles(name, entry);
    files.push_back(name);
    files.push_back("cells/" + name);
    for (const std::string& file : files)
      if (IsSiteFileName(prefix + "gallimgs/" + file)) RemoveBelow(copies.fd(), file);
  }
  ::unlinkat(copies.fd(), kWebCopiesRecord, 0);
  ::unlinkat(copies.fd(), "cells", AT_REMOVEDIR);
  for (const std::int32_t width : kPictureWidths)
    ::unlinkat(copies.fd(), ("w" + std::to_string(width)).c_str(), AT_REMOVEDIR);
  ::unlinkat(album, "gallimgs", AT_REMOVEDIR);
}

// What a run wrote into the album folder name of albums (the folder "albums/").
void RemoveAlbumFolder(int albums, const std::string& albumsPath, const std::string& name) {
  {
    const TFolder album(albums, name);
    if (!album) return;
    const std::string prefix = "albums/" + name + "/";
    RemoveCopies(album.fd(), albumsPath + name + "/", prefix);
    // The pages and the list of pictures: the names of the album's files that are no copies.
    std::vector<std::string> pages;
    if (DIR* dir = ::fdopendir(::dup(album.fd()))) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string file = entry->d_name;
        if (IsSiteFileName(prefix + file))
          pages.push_back(file);
      }
      ::closedir(dir);
    }
    for (const std::string& page : pages) ::unlinkat(album.fd(), page.c_str(), 0);
  }
  ::unlinkat(albums, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveGoneAlbums(const std::string& outputFolder, const std::vector<TAlbum>& albums) {
  const std::string output = IncludeTrailingPathDelim(outputFolder);
  std::set<std::string> made;
  for (const TAlbum& album : albums) {
    // "albums/<name>/"
    if (album.folder.size() > 8) made.insert(album.folder.substr(7, album.folder.size() - 8));
  }
  const std::string albumsPath = output + "albums/";
  {
    // Without the '/', which would have the folder's link followed.
    const TFolder folder(AT_FDCWD, output + "albums");
    if (!folder && made.empty()) return;
    if (folder)
      for (const std::string& name : ReadAlbumsRecord(output + kAlbumsRecord))
        if (!made.count(name)) RemoveAlbumFolder(folder.fd(), albumsPath, name);
  }
  std::string record;
  for (const std::string& name : made) record += name + "\n";
  if (!record.empty()) {
    ReplaceFileAtomic(output + kAlbumsRecord, record);
    return;
  }
  ::unlink((output + kAlbumsRecord).c_str());
  ::unlinkat(AT_FDCWD, (output + "albums").c_str(), AT_REMOVEDIR);
}

void RemoveGoneAlbums(const GallerySettings& settings, const TGalleryTail& tail,
                      const std::vector<std::string>& images) {
  const bool albums = ListingOf(settings, tail).albums;
  RemoveGoneAlbums(GetOutputFolder(settings), albums ? AlbumTree(settings.ImageFolder.get(), images) : std::vector<TAlbum>{});
}

}  // namespace pictalon
