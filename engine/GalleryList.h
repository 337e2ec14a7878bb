// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of a Modern gallery's pictures that its viewer goes through: a small script beside the
// pages (kGalleryListName, Helpers.h) that sets window.pictalonGallery to an array of entries, so
// the viewer can load it with a script element, from a server and from file:// alike.
#include <cstdint>
#include <string>
#include <string_view>

#include "GenerationRun.h"

namespace pictalon {

// text as a JSON string literal, quotes included, that also stays text inside a script element:
// valid UTF-8 whatever the bytes (an invalid sequence as U+FFFD), with '"', '\', control
// characters, '<', '>', '&' and the line and paragraph separators escaped.
std::string JsonString(std::string_view text);

// The entry of the current album's photo at place (0 the first) as a JSON object, every value from outside as text:
//   src      the picture the cell links (its address as the page's link holds it)
//   w, h     its pixel size
//   page     the number of the page its cell stands on
//   anchor   its cell's id on that page (PictureAnchor)
//   alt      the text that names it (PictureText)
//   caption  its caption as text (CaptionText), lines between '\n'
//   download the file a visitor downloads: the picture linked (the copy of the original when
//            originals are copied as they are)
//   info     what the photo tells of itself for the information panel (PictureInfoJson)
// Empty for a picture that cannot be read (its cell shows no picture to open).
std::string GalleryListEntry(const TRunState& run, std::int64_t place);

// Writes the current album's list into outputFolder: the entries of its every picture when the pictures are linked,
// none otherwise (the viewer opens only from a link, and the list names no file the pages do not
// link). Throws Error("Cannot create file ...") when it cannot be written.
void WriteGalleryList(const TRunState& run, const std::string& outputFolder);

}  // namespace pictalon
