// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a gallery of albums (Modern pages with the tail key Albums): each album's pages in
// a folder of its own (see TAlbum::folder), a trail back up on each, and before an album's own
// photos a card for each of its sub-albums. A gallery without albums has none of this.
#include <cstdint>
#include <string>
#include <vector>

#include "GenerationRun.h"

namespace pictalon {

// The albums of the run's image list when the gallery makes albums (see ListingOf), else none.
std::vector<TAlbum> RunAlbums(const TRunState& run);

// The details key of each image-list entry with albums (see ImageDetailsKey), empty for one the
// image details file cannot hold apart from every other (see DetailsKeyFits); none without albums.
std::vector<std::string> RunDetailsKeys(const TRunState& run);

// Whether the image details file can hold key as a section name as it is: it trims a name's
// blanks and ends it at a line break, so a key with blanks at either end or a control character
// would reach another section. ('[', ']' and '=' are no matter: a section line is whatever lies
// between its first and last character.) The file also matches names without regard to ASCII
// letter case, which RunDetailsKeys minds.
bool DetailsKeyFits(const std::string& key);

// The section of image-list entry index (file name fileName) in the image details file: its
// details key with albums, else its file name; empty when it has none.
std::string DetailsSection(const TRunState& run, std::int64_t index, const std::string& fileName);

// The number of pages of the current album: every page holds Rows x Columns photos; an album of
// albums has its cards on its first page, so one without photos of its own has one page.
std::int32_t AlbumPageCount(const TRunState& run);

// The output folder of the current album's pages (the output folder itself for the root).
std::string PagesFolder(const TRunState& run);

// An address as the root's pages have it, as the current album's pages reach it: a relative one
// with the way up to the root before it.
std::string FromRoot(const TRunState& run, const std::string& address);

// The trail of the current album, "<nav aria-label="Albums">...", the root's and every album's
// name on the way a link, the album's own plain text; empty for the root.
std::string AlbumTrail(const TRunState& run);

// The current album's name as page text; empty for the root.
std::string AlbumHeading(const TRunState& run);

// The cards of the current album's sub-albums on its first page, in the gallery's order; empty
// on every other page and for an album without sub-albums.
std::string AlbumCards(const TRunState& run);

// A date as a card shows it, as page text: "3&nbsp;May&nbsp;2025" for a time taken
// "2025-05-03 ..."; empty when it holds no date.
std::string CardDate(const std::string& taken);

}  // namespace pictalon
