// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gallery of a tree of folders: every folder below the images folder that holds photos, at any
// depth, is an album, and so is every folder on the way to one. The image list holds the photos
// of the whole tree, a folder's photos together (see ListGalleryImages); the albums are read off
// it, so the desktop program, pictgen and the engine all see the same tree.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pictalon {

// How the images folder is listed.
struct TListing {
  bool albums = false;        // the sub-folders too, as albums
  bool heicAndVideo = false;  // HEIC photos and video clips beside the JPEGs
  std::string outputFolder;   // never listed as an album, when it lies inside the images folder
};

// Appends the gallery's files of folder (see MediaKindOf; names beginning with '.' skipped),
// sorted without regard to letter case; the list is not cleared. With how.albums, then those of
// its sub-folders, each folder's files together, sub-folders in natural order of their names
// (see NaturalLess) and depth first. Hidden folders and the output folder are passed over, links
// to folders are followed, and a folder reached a second way (a link loop included) is listed
// only the first time. Names that cannot be in the image list (see FitsImageList) are left out.
void ListGalleryImages(const std::string& folder, const TListing& how, std::vector<std::string>& list);

// Whether how lists a file of this name: a JPEG, or with how.heicAndVideo a HEIC photo or a clip.
bool ListingTakes(const TListing& how, std::string_view name);

// Names compared as people read them: runs of digits by their value ("2" before "10"), the rest
// without regard to ASCII letter case, ties broken by bytes.
bool NaturalLess(const std::string& a, const std::string& b);

constexpr std::size_t kNoAlbum = static_cast<std::size_t>(-1);

struct TAlbum {
  std::string path;    // relative to the images folder, parts joined by '/'; empty for the root
  std::string name;    // the folder's own name; empty for the root
  std::string folder;  // where its pages go, relative to the output folder: "albums/<slug>/";
                       // empty for the root, whose pages are the gallery's own
  std::size_t parent = kNoAlbum;
  std::vector<std::size_t> children;  // its sub-albums, in natural order of their names
  std::vector<std::size_t> photos;    // its own photos: indices into the image list, in list order
  std::size_t total = 0;              // photos in it and in every album below it
};

// The albums of images, listed from imageFolder: the root first (index 0, present even without
// photos of its own), then every album in the order of its first photo in the list. An image
// outside imageFolder belongs to the root. Each album's folder name is made of its path's
// letters and digits (accented Latin letters without their accents, lower case, '-' between
// parts and for whatever else), "album" when none is left, and is unique without regard to
// letter case: later ones (by path) get "-2", "-3" and so on.
std::vector<TAlbum> AlbumTree(const std::string& imageFolder, const std::vector<std::string>& images);

// The key of image's texts in the image details file: its path relative to imageFolder, parts
// joined by '/', for a photo below it; the bare name for a photo of the folder itself (and for
// one outside it), as details files have always been keyed.
std::string ImageDetailsKey(const std::string& imageFolder, const std::string& image);

}  // namespace pictalon
