// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run with albums leaves behind for an album that is gone. Each run records the album
// folders it wrote in the output folder's "albums/.pictalon-albums"; the next run removes, from
// the folders recorded but no longer made, what Pictalon wrote there, and nothing else.
#include <string>
#include <vector>

#include "Albums.h"
#include "GalleryFile.h"
#include "TypeDef.h"

namespace pictalon {

// The record of the album folders a run wrote, relative to the output folder.
constexpr const char* kAlbumsRecord = "albums/.pictalon-albums";

// After a run made albums (the albums of AlbumTree; none, or the root alone, when the gallery
// has no albums): removes from each album folder in the record that albums no longer names its
// pages, its list of pictures and its copies as its copies record lists them, then each of its
// folders that is empty afterwards; then records albums' folders (or removes the record when
// there are none). A recorded name that is no plain album folder name (IsAlbumFolderName), a
// folder that is a symbolic link and a record that is no regular file or is larger than any
// tree's are passed over. Failures to remove are no error: the next run tries again only for
// what the record still names, which is what the run made.
void RemoveGoneAlbums(const std::string& outputFolder, const std::vector<TAlbum>& albums);

// As above, for a gallery of settings and tail generated over images.
void RemoveGoneAlbums(const GallerySettings& settings, const TGalleryTail& tail,
                      const std::vector<std::string>& images);

}  // namespace pictalon
