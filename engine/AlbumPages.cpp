// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlbumPages.h"

#include <algorithm>
#include <unordered_map>

#include "GalleryCell.h"
#include "Helpers.h"
#include "PictureInfo.h"
#include "Platform.h"
#include "TextUtil.h"
#include "WebCopy.h"

namespace pictalon {

namespace {

// The width a card's cover is offered at: a card is at most about 240 pixels wide, on a screen
// of two pixels to the pixel.
constexpr std::int32_t kCoverWidth = 480;

bool IsRelativeAddress(const std::string& address) {
  if (address.empty() || address.front() == '/') return false;
  const std::size_t colon = address.find(':');
  return colon == std::string::npos || address.find('/') < colon;
}

// The way from the pages in folder (relative to the output folder) up to the output folder.
std::string WayUp(const std::string& folder) {
  std::string way;
  for (char c : folder)
    if (c == '/') way += "../";
  return way;
}

// The first photo of album in the gallery's order, its own or, without any, the first below it:
// the album that holds it and its image-list index.
std::pair<std::size_t, std::size_t> Cover(const std::vector<TAlbum>& tree, std::size_t album) {
  const TAlbum& a = tree[album];
  if (!a.photos.empty()) return {album, a.photos.front()};
  std::pair<std::size_t, std::size_t> best{kNoAlbum, kNoAlbum};
  for (std::size_t child : a.children) {
    const auto cover = Cover(tree, child);
    if (cover.second < best.second) best = cover;
  }
  return best;
}

// The earliest and latest time taken of the photos of album and below it; empty when none has one.
struct TSpan {
  std::string first, last;
};
void AddSpan(const TRunState& run, std::size_t album, TSpan& span) {
  const TAlbum& a = run.album.Tree()[album];
  for (std::size_t photo : a.photos) {
    const std::string& taken = PhotoOwnMetadata(run, static_cast<std::int64_t>(photo)).taken;
    if (taken.empty()) continue;
    if (span.first.empty() || taken < span.first) span.first = taken;
    if (span.last.empty() || taken > span.last) span.last = taken;
  }
  for (std::size_t child : a.children) AddSpan(run, child, span);
}

// The address of the cover picture, as the current album's pages reach it: a web copy's small
// candidate where there is one, else the picture the photo's cell links.
std::string CoverAddress(const TRunState& run, std::size_t album, std::size_t photo) {
  const TAlbum& owner = run.album.Tree()[album];
  const TCellPaths paths = CellPaths(run, run.imageList[photo]);
  if (!run.settings.CopyImages.get()) return paths.image;
  // A clip's cover is its poster.
  const std::string& picture = paths.poster.empty() ? paths.image : paths.poster;
  const std::int32_t* width = std::find_if(std::begin(kPictureWidths), std::end(kPictureWidths),
                                           [](std::int32_t w) { return w >= kCoverWidth; });
  if (width != std::end(kPictureWidths)) {
    const std::string candidate = owner.folder + "gallimgs/w" + std::to_string(*width) + "/" + paths.copyName;
    if (FileExists(GetOutputFolder(run.settings) + candidate)) return FromRoot(run, candidate);
  }
  return FromRoot(run, owner.folder + picture);
}

std::string PhotosText(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " photo" : " photos");
}

std::string Card(const TRunState& run, std::size_t child, const TSpan& span) {
  const TAlbum& a = run.album.Tree()[child];
  const auto [owner, photo] = Cover(run.album.Tree(), child);
  std::string card = "<li class=\"md-album\"><a href=\"" + UrlAttribute(FromRoot(run, a.folder + "gallery1.html")) +
                     "\"><img src=\"" + UrlAttribute(CoverAddress(run, owner, photo)) +
                     "\" alt=\"\" width=\"480\" height=\"360\" loading=\"lazy\" decoding=\"async\">"
                     "<span class=\"md-album-name\">" +
                     HtmlText(a.name) + "</span></a><p>" + PhotosText(a.total);
  const std::string first = CardDate(span.first), last = CardDate(span.last);
  if (!first.empty()) card += "<br>" + first + (last.empty() || last == first ? "" : " \u2013 " + last);
  return card + "</p></li>";
}

}  // namespace

std::string TAlbumPlace::ToRoot() const { return WayUp(Folder()); }

std::vector<TAlbum> RunAlbums(const TRunState& run) {
  if (!ListingOf(run.settings, run.tail).albums) return {};
  return AlbumTree(run.settings.ImageFolder.get(), run.imageList);
}

bool DetailsKeyFits(const std::string& key) {
  if (key.empty() || TrimBlanks(key).size() != key.size()) return false;
  return std::none_of(key.begin(), key.end(), [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

std::vector<std::string> RunDetailsKeys(const TRunState& run) {
  if (run.album.Tree().empty()) return {};
  std::vector<std::string> keys;
  std::unordered_map<std::string, std::size_t> folded;
  keys.reserve(run.imageList.size());
  for (const std::string& image : run.imageList) {
    keys.push_back(ImageDetailsKey(run.settings.ImageFolder.get(), image));
    ++folded[AsciiLower(keys.back())];
  }
  // A photo of the images folder keeps its bare name as details files have always had it; a key
  // of the tree that the file would mix up with another reaches no section at all.
  for (std::string& key : keys)
    if (key.find('/') != std::string::npos && (!DetailsKeyFits(key) || folded[AsciiLower(key)] > 1)) key.clear();
  return keys;
}

std::string DetailsSection(const TRunState& run, std::int64_t index, const std::string& fileName) {
  if (index < 0 || static_cast<std::size_t>(index) >= run.detailsKeys.size()) return fileName;
  return run.detailsKeys[static_cast<std::size_t>(index)];
}

std::int32_t AlbumPageCount(const TRunState& run) {
  bool partialPage = false;
  const std::int32_t pages = CountFullPages(run, partialPage) + (partialPage ? 1 : 0);
  return run.album.Current() ? std::max(pages, 1) : pages;
}

std::string PagesFolder(const TRunState& run) { return GetOutputFolder(run.settings) + run.album.Folder(); }

std::string FromRoot(const TRunState& run, const std::string& address) {
  return IsRelativeAddress(address) ? run.album.ToRoot() + address : address;
}

std::string AlbumTrail(const TRunState& run) {
  const TAlbum* album = run.album.Current();
  if (!album || album->parent == kNoAlbum) return "";
  std::vector<const TAlbum*> way;
  for (const TAlbum* a = album; a; a = a->parent == kNoAlbum ? nullptr : &run.album.Tree()[a->parent]) way.push_back(a);
  const std::string title = MarkupToText(run.settings.TitleText.get());
  std::string trail = "<nav class=\"md-trail\" aria-label=\"Albums\"><ol>";
  for (auto a = way.rbegin(); a != way.rend(); ++a) {
    const std::string name = HtmlText((*a)->parent == kNoAlbum ? (title.empty() ? "Home" : title) : (*a)->name);
    trail += *a == album ? "<li><span aria-current=\"page\">" + name + "</span></li>"
                         : "<li><a href=\"" + UrlAttribute(FromRoot(run, (*a)->folder + "gallery1.html")) + "\">" +
                               name + "</a><span aria-hidden=\"true\"> \u203a </span></li>";
  }
  return trail + "</ol></nav>";
}

std::string AlbumHeading(const TRunState& run) {
  const TAlbum* album = run.album.Current();
  return album && album->parent != kNoAlbum ? HtmlText(album->name) : "";
}

std::string AlbumCards(const TRunState& run) {
  const TAlbum* album = run.album.Current();
  if (!album || album->children.empty() || run.currentPage != 1) return "";
  std::vector<std::size_t> children = album->children;
  std::vector<TSpan> spans(run.album.Tree().size());
  if (run.tail.Order == TImageOrder::ByDate) {
    for (std::size_t child : children) AddSpan(run, child, spans[child]);
    // By the earliest photo below each, undated albums last, in natural order as they were.
    std::stable_sort(children.begin(), children.end(), [&spans](std::size_t x, std::size_t y) {
      if (spans[x].first.empty() || spans[y].first.empty()) return !spans[x].first.empty() && spans[y].first.empty();
      return spans[x].first < spans[y].first;
    });
  }
  std::string cards = "<ul class=\"md-albums\">";
  for (std::size_t child : children) cards += Card(run, child, spans[child]);
  return cards + "</ul>";
}

std::string CardDate(const std::string& taken) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  auto digits = [&taken](std::size_t at, std::size_t count, int& value) {
    if (taken.size() < at + count) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
      if (taken[i] < '0' || taken[i] > '9') return false;
      value = value * 10 + (taken[i] - '0');
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day)) return "";
  if (month < 1 || month > 12 || day < 1 || day > 31) return "";
  // Kept on one line: a narrow card breaks only beside the dash.
  return std::to_string(day) + "&nbsp;" + kMonths[month - 1] + "&nbsp;" + std::to_string(year);
}

}  // namespace pictalon
