// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The gallery's site: the files in the output folder that Generate writes and a published gallery
// needs, and nothing else that may lie there. This is the one list of them: a new kind of site
// file is added in SiteFiles alone.
#include <cstddef>
#include <string>
#include <vector>

#include "GalleryFile.h"
#include "TypeDef.h"

namespace pictalon {

struct TSiteFile {
  std::string name;   // relative to the output folder, '/' between folders
  bool page = false;  // a page: published after the pictures and style sheets it shows
};

// The site files of a gallery generated from settings, tail and images that are in its output
// folder, pictures and style sheets first, then the pages in page order. Pictures are there only
// when the images are copied to the output folder (otherwise the pages link the originals). With
// albums (ListingOf), each album of AlbumTree adds the same in its own folder ("albums/<slug>/"):
// its pages by its own photos (one for an album of albums alone), its list of pictures and its
// copies, in the album's "gallimgs/"; the style sheet, the assets and the graphics are the root's.
std::vector<TSiteFile> SiteFiles(const GallerySettings& settings, const TGalleryTail& tail,
                                 const std::vector<std::string>& images);

// Whether name is one SiteFiles can list: the style sheet, a page, a Modern site's asset or list
// of pictures, or a file of "gallimgs/", "gallimgs/cells/" or a candidates' folder
// ("gallimgs/w400/", a width of kPictureWidths) named without control characters, "." or "..",
// and not beginning ".pictalon" (the names a publish keeps for itself on the server); or, below
// "albums/<name>/" with a name that IsAlbumFolderName takes, a page, a list of pictures or such
// a file of its "gallimgs/". A publish deletes only names that pass, so a record on a server can
// never lead it to another file.
bool IsSiteFileName(const std::string& name);

// Whether name is a folder name AlbumTree can give an album (without "albums/"): lower-case
// ASCII letters, digits and '-', not beginning with '-', at most 255 bytes; so never "." or "..".
bool IsAlbumFolderName(const std::string& name);

// How many of the site's pictures record where they were taken, JPEG or HEIC (web copies and the
// JPEG copies of HEIC photos never do; originals copied as they are may).
std::size_t SitePicturesWithGps(const std::string& outputFolder, const std::vector<TSiteFile>& files);

}  // namespace pictalon
