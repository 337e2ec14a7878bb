// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Modern page style: the same pages, texts and settings as the classic ones, written as
// semantic HTML5 from the template "Modern.html", with a responsive grid of described, sized
// pictures and an in-page picture viewer copied into the site.
#include <cstdint>
#include <string>
#include <vector>

#include "GalleryCell.h"
#include "GenerationRun.h"
#include "Helpers.h"
#include "PageBuild.h"
#include "WebCopy.h"

namespace pictalon {

// The template is kModernTemplateName (Helpers.h).
// The Modern style sheet's source in the data folder; the pages link it as "pictalon.css".
constexpr const char* kModernStyleSource = "Modern/modern.css";
// The rules of album cards and trails, which follow the Modern style sheet's in a gallery of albums.
constexpr const char* kAlbumsStyleSource = "Modern/albums.css";

// Copies kModernAssets into outputFolder. Throws Error("Cannot open file ...") when a source cannot be read,
// Error("Cannot create file ...") when a file cannot be written.
void WriteModernSiteFiles(const TRunState& run, const std::string& outputFolder);

// The text that names image-list entry index's picture: its typed title as text (MarkupToText),
// else the photo's own title (see PhotoTitle), else its reference as text, else its file name
// without the extension. PictureAltText is the same, escaped once for the alt attribute.
std::string PictureText(const TRunState& run, std::int64_t index, const std::string& fileName);
std::string PictureAltText(const TRunState& run, std::int64_t index, const std::string& fileName);

// The caption of image-list entry index as the text a browser shows of the cell's caption, one
// line per caption line ("Title: ...", "Ref: ..."), '\n' between them; empty without a caption.
std::string CaptionText(const TRunState& run, std::int64_t index, const std::string& fileName);

// The id of the cell of the current album's photo at place, the same on every run: "pic" and place
// counted from 1.
std::string PictureAnchor(std::int64_t place);

// The upright size of image-list entry index's picture (empty when it cannot be read) and that of
// the picture its cell links, which the viewer shows (the copy where images are copied, the web
// copy when copies are resized; a clip's poster), both measured once per run.
std::pair<TPixelSize, TPixelSize> MeasuredSizes(const TRunState& run, std::int64_t index, const TCellPaths& paths);

// The width and height a Modern page shows a picture of this upright size at, as the scaling
// settings say; empty for an empty size.
TPixelSize ShownOnPage(const GallerySettings& s, std::int32_t width, std::int32_t height);

// The sizes attribute of a picture the page shows shown pixels wide: how wide it shows at every
// screen width, as the Modern style sheet lays it out (two columns on a narrow screen).
std::string PictureSizes(std::int32_t shown);

// The page navigation of the current page (label names the landmark), and the page's pictures
// framed by it; the gallery advances the images placed.
std::string ModernPageNavigation(const TRunState& run, const std::string& label);
std::string ModernGallery(TRunState& run);

// Answers a template tag of a Modern page.
void ModernTagHandler(TRunState& run, const std::string& tagName, std::string& replacement);

}  // namespace pictalon
