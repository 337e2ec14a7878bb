// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review window's albums: beside the thumbnails, a list of the folders of a tree's image
// list, each naming the run of its photos in the list by its path ("2025 › Spring Walk"). A row
// per folder rather than headers among the thumbnails: the thumbnail list stays a grid of equal
// cells, which is what keeps it fast for tens of thousands of photos.
#include <QListWidget>

#include <string>
#include <vector>

namespace pictalon {

class TAlbumList : public QListWidget {
  Q_OBJECT

public:
  explicit TAlbumList(QWidget* parent = nullptr);

  // The folders of images (read from folder; a folder's photos follow one another, as the image
  // list keeps them), one row each in list order; hidden when they are all of one folder.
  void SetImages(const std::string& folder, const std::vector<std::string>& images);
  void Clear();
  // The album of the photo at row becomes current (without albumChosen).
  void FollowRow(int row);
  // The row of the first photo of each album, in list order.
  const std::vector<int>& FirstRows() const { return firsts_; }

signals:
  // The user chose the album whose first photo is at firstRow.
  void albumChosen(int firstRow);

private:
  std::vector<int> firsts_;
  bool following_ = false;
};

// How an album's path (relative, '/' between its folders) is shown: "2025 › Spring Walk"; the
// images folder's own photos by that folder's name.
QString AlbumCaption(const std::string& folder, const std::string& path);

}  // namespace pictalon
