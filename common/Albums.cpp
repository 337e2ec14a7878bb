// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Albums.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "MediaFiles.h"
#include "Platform.h"
#include "TextUtil.h"
#include "WorkingFiles.h"

namespace pictalon {

namespace {

using TFolderId = std::pair<dev_t, ino_t>;

// The folder path leads to, links followed; false when it is none.
bool FolderId(const std::string& path, TFolderId& id) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  id = {st.st_dev, st.st_ino};
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A Latin letter with an accent as the ASCII letters it is written without; 0 when it is none.
const char* PlainLetters(char32_t c) {
  static constexpr std::pair<char32_t, const char*> kLetters[] = {
      {U'ß', "ss"}, {U'æ', "ae"}, {U'ç', "c"}, {U'ð', "d"}, {U'ñ', "n"}, {U'ø', "o"},
      {U'ý', "y"},  {U'þ', "th"}, {U'ÿ', "y"}, {U'œ', "oe"}, {U'Œ', "oe"}};
  if (c >= U'À' && c <= U'Þ' && c != U'×') c += 0x20;  // Latin-1's capitals: their small letters
  if (c >= U'à' && c <= U'å') return "a";
  if (c >= U'è' && c <= U'ë') return "e";
  if (c >= U'ì' && c <= U'ï') return "i";
  if (c >= U'ò' && c <= U'ö') return "o";
  if (c >= U'ù' && c <= U'ü') return "u";
  for (const auto& [letter, plain] : kLetters)
    if (c == letter) return plain;
  return nullptr;
}

// The album's path as a folder name that any server and any URL take as it is.
std::string FolderSlug(const std::string& path) {
  std::string slug;
  auto dash = [&slug] {
    if (!slug.empty() && slug.back() != '-') slug += '-';
  };
  for (std::size_t at = 0; at < path.size();) {
    const char32_t c = NextUtf8(path, at);
    if (c < 0x80 && (IsDigit(char(c)) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')))
      slug += AsciiLower(char(c));
    else if (const char* plain = PlainLetters(c))
      slug += plain;
    else
      dash();
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "album" : slug;
}

// The album of the folder at path (relative, no trailing '/'), made with the albums above it
// when it is new.
std::size_t AlbumOf(const std::string& path, std::vector<TAlbum>& albums,
                    std::map<std::string, std::size_t>& byPath) {
  if (const auto found = byPath.find(path); found != byPath.end()) return found->second;
  const std::size_t slash = path.rfind('/');
  const std::size_t parent = AlbumOf(slash == std::string::npos ? "" : path.substr(0, slash), albums, byPath);
  TAlbum album;
  album.path = path;
  album.name = slash == std::string::npos ? path : path.substr(slash + 1);
  album.parent = parent;
  albums.push_back(std::move(album));
  albums[parent].children.push_back(albums.size() - 1);
  return byPath[path] = albums.size() - 1;
}

}  // namespace

void ListGalleryImages(const std::string& folder, const TListing& how, std::vector<std::string>& list) {
  TFolderId output{};
  const bool hasOutput = how.albums && !how.outputFolder.empty() && FolderId(how.outputFolder, output);
  std::set<TFolderId> seen;
  // Depth first with a stack of its own: however deep a tree, the walk needs no deeper calls.
  std::vector<std::string> stack{IncludeTrailingPathDelim(folder)};
  for (bool root = true; !stack.empty(); root = false) {
    const std::string base = std::move(stack.back());
    stack.pop_back();
    TFolderId id;
    if (!FolderId(base, id) || !seen.insert(id).second || (!root && hasOutput && id == output)) continue;
    // One look at each folder gives its files and its sub-folders.
    TFolderEntries entries = ListFolderEntries(base);
    for (const std::string& name : entries.files) {
      if (ListingTakes(how, name) && FitsImageList(base + name)) list.push_back(base + name);
    }
    if (!how.albums) break;
    std::sort(entries.folders.begin(), entries.folders.end(), NaturalLess);
    for (auto name = entries.folders.rbegin(); name != entries.folders.rend(); ++name)
      stack.push_back(base + *name + "/");
  }
}

bool ListingTakes(const TListing& how, std::string_view name) {
  const TMediaKind kind = MediaKindOf(name);
  return kind == TMediaKind::Jpeg || (how.heicAndVideo && kind != TMediaKind::None);
}

bool NaturalLess(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Leading zeros count for nothing; then the longer run is the larger number.
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t endA = i, endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      if (endA - i != endB - j) return endA - i < endB - j;
      if (int c = a.compare(i, endA - i, b, j, endB - j)) return c < 0;
      i = endA;
      j = endB;
      continue;
    }
    const char x = AsciiLower(a[i]), y = AsciiLower(b[j]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size();
  return a < b;
}

std::vector<TAlbum> AlbumTree(const std::string& imageFolder, const std::vector<std::string>& images) {
  std::vector<TAlbum> albums(1);
  std::map<std::string, std::size_t> byPath{{"", 0}};
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string key = ImageDetailsKey(imageFolder, images[i]);
    const std::size_t slash = key.rfind('/');
    std::size_t album = slash == std::string::npos ? 0 : AlbumOf(key.substr(0, slash), albums, byPath);
    albums[album].photos.push_back(i);
    for (; album != kNoAlbum; album = albums[album].parent) ++albums[album].total;
  }
  for (TAlbum& album : albums)
    std::sort(album.children.begin(), album.children.end(),
              [&albums](std::size_t x, std::size_t y) { return NaturalLess(albums[x].name, albums[y].name); });
  // Names are settled in the order of the albums' paths, so a run over the same tree gives the same.
  std::set<std::string> used;
  for (const auto& [path, index] : byPath) {
    if (index == 0) continue;
    const std::string slug = FolderSlug(path);
    std::string name = slug;
    for (int n = 2; !used.insert(name).second; ++n) name = slug + "-" + std::to_string(n);
    albums[index].folder = "albums/" + name + "/";
  }
  return albums;
}

std::string ImageDetailsKey(const std::string& imageFolder, const std::string& image) {
  const std::string base = IncludeTrailingPathDelim(imageFolder);
  if (imageFolder.empty() || image.compare(0, base.size(), base) != 0) return ExtractFileName(image);
  return image.substr(base.size());
}

}  // namespace pictalon
