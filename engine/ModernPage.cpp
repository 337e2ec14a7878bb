// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModernPage.h"

#include <algorithm>
#include <cmath>

#include "AlbumPages.h"
#include "Error.h"
#include "GalleryCell.h"
#include "GalleryList.h"
#include "Generate.h"
#include "ClipMarkup.h"
#include "HeicDecoding.h"
#include "Helpers.h"
#include "Platform.h"
#include "StyleSheet.h"
#include "TextUtil.h"

namespace pictalon {

namespace {

// What the Modern style sheet gives a picture on a narrow screen (below kNarrowScreen pixels):
// two columns kNarrowGap apart between margins of kPageMargin; on a wider one, the page's own
// cell width, no wider than the screen or the main column less its margins.
constexpr std::int32_t kNarrowScreen = 600;
constexpr std::int32_t kNarrowGap = 8;
constexpr std::int32_t kPageMargin = 16;
constexpr std::int32_t kMainWidth = 1280;

std::string Attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + value + "\"";
}
std::string Attribute(const char* name, std::int32_t value) { return Attribute(name, std::to_string(value)); }

std::int32_t Proportional(std::int32_t side, std::int32_t to, std::int32_t from) {
  return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(double(side) * to / from)));
}

// The caption block without its last break, which only closes a table cell's line.
std::string ModernCaption(const TRunState& run, std::int64_t index, const std::string& fileName) {
  std::string caption = CaptionBlock(run, index, fileName);
  if (caption.size() >= 4 && caption.compare(caption.size() - 4, 4, "<br>") == 0) caption.resize(caption.size() - 4);
  return caption;
}

struct TCandidate {
  std::string path;
  std::int32_t width = 0;
};

std::string Srcset(const std::vector<TCandidate>& candidates) {
  std::string srcset;
  for (const TCandidate& c : candidates)
    srcset += (srcset.empty() ? "" : ", ") + UrlAttribute(c.path) + " " + std::to_string(c.width) + "w";
  return srcset;
}

// The picture's candidates for the screen's width, JPEG and WebP, with the markup that offers
// them; empty when the web copies have none (a Classic gallery's, or one made before them).
std::string PictureMarkup(const TRunState& run, const std::string& outputFolder, const TCellPaths& paths,
                          TPixelSize linked, std::int32_t shown) {
  std::optional<std::vector<bool>>& folders = run.album.candidateFolders;
  if (!folders) {
    folders.emplace();
    for (const std::int32_t width : kPictureWidths)
      folders->push_back(DirectoryExists(outputFolder + "gallimgs/w" + std::to_string(width)));
  }
  std::vector<TCandidate> jpeg, webp;
  // A clip's candidates are its poster's.
  const std::string& picture = paths.poster.empty() ? paths.image : paths.poster;
  for (std::size_t i = 0; i < std::size(kPictureWidths); ++i) {
    const std::int32_t width = kPictureWidths[i];
    if (width >= linked.width) break;
    const std::string path = "gallimgs/w" + std::to_string(width) + "/" + paths.copyName;
    if (!(*folders)[i] || !FileExists(outputFolder + path)) continue;
    jpeg.push_back({path, width});
    if (FileExists(outputFolder + path + ".webp")) webp.push_back({path + ".webp", width});
  }
  if (jpeg.empty()) return "";
  // The largest candidate is the web copy itself, for WebP too (a browser shows what it gets).
  jpeg.push_back({picture, linked.width});
  if (!webp.empty()) webp.push_back(jpeg.back());
  // A browser without srcset gets the candidate for a dense screen.
  const auto fallback =
      std::find_if(jpeg.begin(), jpeg.end(), [&](const TCandidate& c) { return c.width >= 2 * shown; });
  const std::string sizes = Attribute("sizes", PictureSizes(shown));
  const std::string source =
      webp.empty() ? std::string() : "<source type=\"image/webp\"" + Attribute("srcset", Srcset(webp)) + sizes + ">";
  const std::string& src = fallback == jpeg.end() ? picture : fallback->path;
  return "<picture>" + source + "<img src=\"" + UrlAttribute(src) + "\"" +
         Attribute("srcset", Srcset(jpeg)) + sizes;
}

struct TModernCell {
  std::string markup;
  std::int32_t width = 0;  // the width the picture is shown at; 0 for an invalid picture
};

// The cell of the current album's photo at place, image-list entry index.
TModernCell ModernCell(const TRunState& run, std::int64_t place, std::int64_t index, bool firstRow) {
  const GallerySettings& s = run.settings;
  const std::string outputFolder = PagesFolder(run);
  TCellPaths paths = CellPaths(run, run.imageList[static_cast<std::size_t>(index)]);
  const auto [picture, linked] = MeasuredSizes(run, index, paths);
  std::string caption = ModernCaption(run, index, paths.fileName);

  TModernCell cell;
  std::string image;
  if (picture.empty()) {
    image = "<p>*Invalid Image*</p>";
  } else {
    TPixelSize shown = ShownOnPage(s, picture.width, picture.height);
    cell.width = shown.width;
    // With web copies the browser picks among the candidates for the screen's width.
    image = s.CopyImages.get() && run.tail.ResizeCopies ? PictureMarkup(run, outputFolder, paths, linked, shown.width) : "";
    const bool picture = !image.empty();
    if (!picture) image = "<img src=\"" + UrlAttribute(paths.shown) + "\"";
    const std::string alt = PictureAltText(run, index, paths.fileName) +
                            (paths.poster.empty() ? "" : ClipAltSuffix(run, index));
    image += Attribute("alt", alt) + Attribute("width", shown.width) +
             Attribute("height", shown.height) + (firstRow ? "" : " loading=\"lazy\"") + " decoding=\"async\">" +
             (picture ? "</picture>" : "");
  }

  // The picture opens the viewer, which shows the linked picture at its own size; the link mode
  // decides whether the caption links the picture too (and opens the viewer as well).
  if (s.HyperlinkImages.get() && cell.width > 0) {
    const std::string open =
        "<a href=\"" + LinkAddress(s, paths) + "\"" + (s.LinkInNewWindow.get() ? " target=\"new\"" : "");
    image = open + Attribute("data-pswp-width", linked.width) + Attribute("data-pswp-height", linked.height) +
            (paths.poster.empty() ? "" : ClipLinkAttributes()) + ">" + image +
            (paths.poster.empty() ? "" : ClipOverlay(run, index)) + "</a>";
    if (s.HyperlinkMode != 1 && !caption.empty()) caption = open + ">" + caption + "</a>";
  }
  cell.markup = std::string("<figure class=\"md-cell") + (paths.poster.empty() ? "" : " md-clip") + "\" id=\"" +
                PictureAnchor(place) + "\">" + image +
                (caption.empty() ? std::string() : "<figcaption>" + caption + "</figcaption>") + "</figure>";
  return cell;
}

std::string PageAddress(std::int32_t page) { return "gallery" + std::to_string(page) + ".html"; }

}  // namespace

void WriteModernSiteFiles(const TRunState& run, const std::string& outputFolder) {
  ForceDirectories(outputFolder + "assets/");
  for (const TModernAsset& file : kModernAssets) {
    std::string source = FindFileIgnoringCase(run.dataFolder + file.source);
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) throw Error("Cannot open file " + source);
    std::string destination = outputFolder + file.name;
    if (!WriteFileIfChanged(destination, bytes)) throw Error("Cannot create file " + destination);
  }
}

namespace {

TPixelSize UprightSize(const std::string& path) {
  TPixelSize size;
  GetPictureSize(path, size.height, size.width);
  return size;
}

TPixelSize LinkedPictureSize(const TRunState& run, const TCellPaths& paths, TPixelSize picture) {
  if (!run.settings.CopyImages.get()) return picture;
  // A clip links its video: the viewer shows it at its poster's size.
  if (!paths.poster.empty()) return picture;
  TPixelSize linked = UprightSize(PagesFolder(run) + paths.image);
  return linked.empty() ? picture : linked;
}

}  // namespace

std::pair<TPixelSize, TPixelSize> MeasuredSizes(const TRunState& run, std::int64_t index, const TCellPaths& paths) {
  if (run.pictureSizes.size() != run.imageList.size()) run.pictureSizes.assign(run.imageList.size(), std::nullopt);
  std::optional<std::pair<TPixelSize, TPixelSize>>& sizes = run.pictureSizes[static_cast<std::size_t>(index)];
  if (!sizes) {
    const TPixelSize picture = UprightSize(paths.measured);
    sizes.emplace(picture, LinkedPictureSize(run, paths, picture));
  }
  return *sizes;
}

std::string PictureAnchor(std::int64_t index) { return "pic" + std::to_string(index + 1); }

std::string CaptionText(const TRunState& run, std::int64_t index, const std::string& fileName) {
  const std::string block = CaptionBlock(run, index, fileName);
  std::string text;
  for (std::size_t start = 0; start < block.size();) {
    std::size_t end = block.find("<br>", start);
    if (end == std::string::npos) end = block.size();
    const std::string line = MarkupToText(std::string_view(block).substr(start, end - start));
    if (!line.empty()) text += (text.empty() ? "" : "\n") + line;
    start = end + 4;
  }
  return text;
}

std::string PictureText(const TRunState& run, std::int64_t index, const std::string& fileName) {
  std::string text;
  const std::string section = run.details ? DetailsSection(run, index, fileName) : std::string();
  if (!section.empty()) text = MarkupToText(run.details->ReadString(section, "Title", ""));
  if (text.empty()) text = PhotoTitle(run, index);  // text already, not markup
  if (text.empty() && !section.empty()) text = MarkupToText(run.details->ReadString(section, "Ref", ""));
  if (text.empty()) text = ChangeFileExt(fileName, "");
  return text;
}

std::string PictureAltText(const TRunState& run, std::int64_t index, const std::string& fileName) {
  return HtmlText(PictureText(run, index, fileName));
}

TPixelSize ShownOnPage(const GallerySettings& s, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0) return {};
  const std::int32_t thumb = s.ThumbSize.get();
  if (thumb <= 0) return {width, height};
  switch (s.ScalingMode) {
    case 0: {
      if (thumb >= 100) return {width, height};
      std::int32_t w = std::max<std::int32_t>(1, ScaledWidth(width, thumb));
      return {w, Proportional(height, w, width)};
    }
    case 1: return {Proportional(width, thumb, height), thumb};
    case 2: return {thumb, Proportional(height, thumb, width)};
    default: return {width, height};
  }
}

std::string PictureSizes(std::int32_t shown) {
  shown = std::min(shown, kMainWidth - 2 * kPageMargin);
  const std::string twoUp = "calc(50vw - " + std::to_string(kPageMargin + kNarrowGap / 2) + "px)";
  const std::int32_t fills = 2 * shown + 2 * kPageMargin + kNarrowGap;  // the screen two pictures fill
  if (fills < kNarrowScreen)
    return "(max-width: " + std::to_string(fills) + "px) " + twoUp + ", " + std::to_string(shown) + "px";
  std::string sizes = "(max-width: " + std::to_string(kNarrowScreen - 1) + "px) " + twoUp + ", ";
  if (shown + 2 * kPageMargin > kNarrowScreen)  // one column, narrower than the picture
    sizes += "(max-width: " + std::to_string(shown + 2 * kPageMargin) + "px) calc(100vw - " +
             std::to_string(2 * kPageMargin) + "px), ";
  return sizes + std::to_string(shown) + "px";
}

std::string ModernPageNavigation(const TRunState& run, const std::string& label) {
  const std::int32_t current = run.currentPage;
  std::string nav = "<nav class=\"md-pages\"" + Attribute("aria-label", label) + ">";
  if (current > 1) nav += "<a href=\"" + PageAddress(current - 1) + "\" rel=\"prev\">&lsaquo; Previous</a>";
  for (std::int32_t k = 1; k <= run.pageCount; ++k) {
    nav += "<a href=\"" + PageAddress(k) + "\"" + (k == current ? " aria-current=\"page\"" : "") + ">" +
           std::to_string(k) + "</a>";
  }
  if (current < run.pageCount) nav += "<a href=\"" + PageAddress(current + 1) + "\" rel=\"next\">Next &rsaquo;</a>";
  return nav + "</nav>";
}

std::string ModernGallery(TRunState& run) {
  const auto entries = static_cast<std::int64_t>(run.album.PhotoCount(run.imageList.size()));
  const std::int64_t perPage = std::int64_t(run.rows) * run.columns;
  std::string cells;
  std::int32_t widest = 0;
  for (std::int64_t i = 0; i < perPage && run.imagesPlaced < entries; ++i) {
    TModernCell cell = ModernCell(run, run.imagesPlaced, run.album.Photo(run.imagesPlaced), i < run.columns);
    cells += cell.markup;
    widest = std::max(widest, cell.width);
    ++run.imagesPlaced;
  }
  if (widest <= 0) widest = 240;
  // The style sheet makes the grid at most as wide as the gallery's columns of its widest
  // picture, so a wide screen shows the gallery's columns and a narrower one fewer.
  std::string grid = "<div class=\"md-grid\" style=\"--cell: " + std::to_string(widest) +
                     "px; --columns: " + std::to_string(run.columns) + "\">" + cells + "</div>";
  run.ui.SetProgress(std::min(run.imagesPlaced, 100));
  // An album of albums alone shows its cards without an empty grid of photos.
  const std::string cards = AlbumCards(run);
  if (!cards.empty() && entries == 0) grid.clear();
  if (run.pageCount <= 1) return cards + grid;
  return ModernPageNavigation(run, "Pages") + cards + grid + ModernPageNavigation(run, "Pages, again");
}

void ModernTagHandler(TRunState& run, const std::string& tagName, std::string& replacement) {
  const GallerySettings& s = run.settings;
  auto is = [&](const char* name) { return SameTextIgnoringCase(tagName, name); };
  const std::string title = s.TitleText.empty() ? "Pictalon Gallery" : s.TitleText.get();
  if (is("galltitle")) {
    // An album's pages are headed by its name, under the gallery's title.
    const std::string album = AlbumHeading(run);
    replacement = (album.empty() ? "" : album + " \u2013 ") + HtmlText(MarkupToText(title));
  } else if (is("gentag")) {
    replacement = GeneratorTag(run);
  } else if (is("description")) {
    std::string intro = MarkupToText(IntroText(s));
    replacement =
        "<meta name=\"description\" content=\"" + HtmlText(intro.empty() ? MarkupToText(title) : intro) + "\">";
  } else if (is("icon")) {
    replacement = "<link rel=\"icon\" href=\"" + run.album.ToRoot() + "assets/icon.svg\" type=\"image/svg+xml\">";
  } else if (is("pictcss")) {
    replacement = PictCssTag(run.album.ToRoot());
  } else if (is("script")) {
    replacement = ScriptTag(run) + "<script src=\"" + run.album.ToRoot() + "assets/viewer.js\" defer></script>";
  } else if (is("tblwidth")) {
    replacement = TableWidthText(s);
  } else if (is("backlink")) {
    std::string url = s.BackLinkURL.get();
    if (!url.empty()) {
      std::string target = run.backLinkUsed ? "#\" onclick=\"history.go(-1); return false" : url;
      replacement = "<p class=\"md-backlink\"><a href=\"" + target + "\">&lt; Back</a></p>";
    }
    run.backLinkUsed = true;
    replacement += AlbumTrail(run);
  } else if (is("userimg")) {
    std::string logo = GraphicAddress(run, kLogoGraphic);
    if (!logo.empty()) replacement = "<img class=\"md-logo\" src=\"" + HtmlText(logo) + "\" alt=\"\">";
  } else if (is("galleryheading")) {
    if (const std::string album = AlbumHeading(run); !album.empty())
      replacement = album;
    else if (!s.TitleGraphic.empty())
      replacement = "<img src=\"" + HtmlText(GraphicAddress(run, kTitleGraphic)) + "\" alt=\"" +
                    HtmlText(MarkupToText(title)) + "\">";
    else
      replacement = TitleWithBreaks(title);
  } else if (is("galleryintro")) {
    // The introduction is the gallery's, on its own pages only.
    if (!s.IntroText1.empty() && AlbumHeading(run).empty()) replacement = IntroWithBreaks(IntroText(s));
  } else if (is("gallery")) {
    replacement = ModernGallery(run);
  } else if (is("galleryfooter")) {
    replacement = s.FooterText.empty() ? CreditLine() : s.FooterText.get();
  } else if (is("pictfoot")) {
    if (!s.FooterText.empty()) replacement = "<p>" + CreditLine() + "</p>";
  }
}

}  // namespace pictalon
