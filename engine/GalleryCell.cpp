// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GalleryCell.h"

#include <cmath>
#include <limits>

#include "AlbumPages.h"
#include "HeicDecoding.h"
#include "Helpers.h"
#include "MediaFiles.h"
#include "PictureInfo.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

static_assert(std::numeric_limits<long double>::digits == 64,
              "scaled widths are computed in x87 80-bit extended precision");

std::int32_t ScaledWidth(std::int32_t width, std::int32_t thumbSize) {
  long double quotient = static_cast<long double>(thumbSize) / 100.0L;
  long double product = static_cast<long double>(width) * quotient;
  // |product| < 2^63 for any 32-bit inputs; the narrowing wraps as a 32-bit store would.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(truncl(product))));
}

std::string UrlAttribute(const std::string& path) { return HtmlText(UrlOfPath(path)); }

std::string HtmlText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
  return out;
}

namespace {

struct Scaling {
  std::string height;  // " height=\"..\"" or empty
  std::string width;
};

std::string Attribute(const char* name, std::int32_t value) {
  return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

Scaling ScaleImage(TRunState& run, const std::string& measuredPath) {
  const GallerySettings& s = run.settings;
  std::int32_t thumbSize = s.ThumbSize.get();
  Scaling scaling;
  switch (s.ScalingMode) {
    case 0: {
      std::int32_t height = -1, width = -1;
      GetPictureSize(measuredPath, height, width);
      run.lastImageHeight = height;
      if (thumbSize >= 100) {
        run.lastImageWidth = width;
        scaling.height = Attribute("height", height);
      } else {
        run.lastImageWidth = ScaledWidth(width, thumbSize);
      }
      scaling.width = Attribute("width", run.lastImageWidth);
      break;
    }
    case 1:
      run.lastImageHeight = thumbSize;
      scaling.height = Attribute("height", thumbSize);
      break;
    case 2:
      run.lastImageWidth = thumbSize;
      scaling.width = Attribute("width", thumbSize);
      break;
    default:
      break;
  }
  return scaling;
}

}  // namespace

std::string CaptionBlock(const TRunState& run, std::int64_t index, const std::string& fileName) {
  std::string title, ref, size;
  if (const std::string section = DetailsSection(run, index, fileName); run.details && !section.empty()) {
    title = run.details->ReadString(section, "Title", "");
    ref = run.details->ReadString(section, "Ref", "");
    size = run.details->ReadString(section, "Size", "");
  }
  std::string block;
  if (!IsBlank(title)) block += "Title: " + title + "<br>";
  // A typed title wins; the photo's own is text from outside, never markup.
  else if (const std::string& own = PhotoTitle(run, index); !own.empty())
    block += "Title: " + HtmlText(own) + "<br>";
  if (!IsBlank(ref)) block += "Ref: " + ref + "<br>";
  if (!IsBlank(size)) block += "Size: " + size + "<br>";
  // The details are the user's own texts and may hold markup; a file name is only a name.
  if (block.empty() && run.settings.FileNameAsCaption.get()) block = HtmlText(fileName);
  return block;
}

const std::string& PhotoTitle(const TRunState& run, std::int64_t index) {
  static const std::string none;
  return run.tail.PhotoCaptions ? PhotoOwnMetadata(run, index).title : none;
}

std::array<std::string, 3> GraphicAddresses(const GallerySettings& s, const std::vector<std::string>& images) {
  const StringSlot* graphics[] = {&s.LogoGraphic, &s.TitleGraphic, &s.BackgroundImage};
  std::array<std::string, 3> addresses;
  for (std::size_t i = 0; i < addresses.size(); ++i) addresses[i] = UrlOfPath(TrimBlanks(graphics[i]->get()));
  if (s.CopyImages.get()) {
    std::array<std::string, 3> names = GraphicCopyNames(s, images);
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!names[i].empty()) addresses[i] = UrlOfPath("gallimgs/" + names[i]);
  }
  return addresses;
}

std::string GraphicAddress(const TRunState& run, TGraphic graphic) {
  // Copies lie beside the root's pages; an album's pages reach them from below.
  return FromRoot(run, run.graphicAddresses ? (*run.graphicAddresses)[graphic]
                                             : GraphicAddresses(run.settings, run.imageList)[graphic]);
}

TCellPaths CellPaths(const TRunState& run, const std::string& entry) {
  const GallerySettings& s = run.settings;
  TCellPaths paths;
  paths.fileName = ExtractFileName(entry);
  paths.copyName = PictureCopyName(paths.fileName);
  // Copies live in the output folder's "gallimgs" folder beside the pages, so the pages point
  // to them relatively and the output folder stays a site that can be published or moved.
  // Web copies are smaller than the picture the page sizes: the original is measured, and the
  // cell shows its cell picture when one was made.
  if (s.CopyImages.get()) {
    paths.image = paths.shown = "gallimgs/" + paths.copyName;
    paths.measured = PagesFolder(run) + paths.image;
    if (run.tail.ResizeCopies) {
      paths.measured = entry;
      // Modern pages offer candidates in place of cell pictures, and the copy step removes any.
      const std::string cell = "gallimgs/cells/" + paths.copyName;
      if (run.tail.PageStyle != TPageStyle::Modern && FileExists(PagesFolder(run) + cell)) paths.shown = cell;
    }
  } else {
    paths.image = paths.shown = paths.measured = entry;
  }
  // A clip's cell shows its poster, which is measured too, and links its web copy (clips are
  // listed only when the images are copied).
  if (s.CopyImages.get() && MediaKindOf(paths.fileName) == TMediaKind::Video) {
    // Beside the album's pages, as every copy of the album is.
    const std::string cell = "gallimgs/cells/" + paths.copyName;
    paths.poster = "gallimgs/" + paths.copyName;
    paths.image = "gallimgs/" + VideoCopyName(paths.fileName);
    paths.measured = PagesFolder(run) + paths.poster;
    paths.shown = run.tail.ResizeCopies && FileExists(PagesFolder(run) + cell) ? cell : paths.poster;
  }
  return paths;
}

std::string LinkAddress(const GallerySettings& s, const TCellPaths& paths) {
  std::string url = s.ImageURL.get();
  // The name follows the typed address, so it cannot become a scheme of its own.
  return IsBlank(url) ? UrlAttribute(paths.image) : AddTrailingSlash(url) + HtmlText(UrlEncodePath(paths.copyName));
}

std::string MakeGalleryCell(TRunState& run, std::int64_t index) {
  const GallerySettings& s = run.settings;
  TCellPaths paths = CellPaths(run, run.imageList[static_cast<std::size_t>(index)]);

  Scaling scaling = ScaleImage(run, paths.measured);
  std::string image;
  if (run.lastImageHeight == -1 || run.lastImageWidth == -1) {
    image = "*Invalid Image*";
  } else {
    image = "<img src=\"" + UrlAttribute(paths.shown) + "\" border=\"0\"" + scaling.height +
            scaling.width + " " + (s.DisableImageToolbar.get() ? "GALLERYIMG=\"no\"" : "") + ">";
  }

  std::string caption = CaptionBlock(run, index, paths.fileName);
  std::string open = "<a href=\"" + LinkAddress(s, paths) + "\"" +
                     (s.LinkInNewWindow.get() ? " target=\"new\"" : "") + ">";

  std::string body;
  if (!s.HyperlinkImages.get()) {
    body = image + "<br>" + caption + "<br>";
  } else {
    switch (s.HyperlinkMode) {
      case 0: body = image + "<br>" + open + caption + "</a><br>"; break;
      case 1: body = open + image + "</a><br>" + caption + "<br>"; break;
      case 2: body = open + image + "<br>" + caption + "</a><br>"; break;
      default: break;
    }
  }
  return "<td align=\"center\" valign=\"top\" class=\"gallerycell\">" + body + "</td>";
}

}  // namespace pictalon
