// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReviewAlbums.h"

#include <algorithm>

#include "Albums.h"
#include "Platform.h"

namespace pictalon {

TAlbumList::TAlbumList(QWidget* parent) : QListWidget(parent) {
  setObjectName("lvAlbums");
  setAccessibleName(tr("Albums"));
  setFixedWidth(150);
  // A long path is cut at its start: the deepest folder's name is the one to see (the tool tip
  // has it whole).
  setTextElideMode(Qt::ElideLeft);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  setVisible(false);
  // Rows changed by FollowRow are skipped through following_, and row -1 (no current row) is
  // ignored, so albumChosen reports only the user's choice.
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!following_ && row >= 0 && std::size_t(row) < firsts_.size()) emit albumChosen(firsts_[std::size_t(row)]);
  });
}

QString AlbumCaption(const std::string& folder, const std::string& path) {
  // An empty path means the images folder's own photos: trailing slashes are trimmed first (a lone
  // "/" is kept) so the folder's last name is shown.
  if (path.empty()) {
    std::string name = folder;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return QString::fromStdString(ExtractFileName(name));
  }
  return QString::fromStdString(path).replace('/', QString::fromUtf8(" \u203A "));
}

void TAlbumList::SetImages(const std::string& folder, const std::vector<std::string>& images) {
  Clear();
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < images.size(); ++i) {
    const std::string key = ImageDetailsKey(folder, images[i]);
    const std::size_t slash = key.rfind('/');
    const std::string path = slash == std::string::npos ? std::string() : key.substr(0, slash);
    // Albums are runs of neighbouring images: keys "a/1", "a/2", "b/3" give paths "a", "b" and
    // firsts_ {0, 2}; a folder met again later gets a second row.
    if (!paths.empty() && paths.back() == path) continue;
    paths.push_back(path);
    firsts_.push_back(int(i));
  }
  const QSignalBlocker quiet(this);
  for (std::size_t a = 0; a < paths.size(); ++a) {
    // An album ends where the next begins: with firsts_ {0, 2} and five images, the rows hold 2
    // and 3 photos.
    const std::size_t end = a + 1 < firsts_.size() ? std::size_t(firsts_[a + 1]) : images.size();
    auto* item = new QListWidgetItem(AlbumCaption(folder, paths[a]), this);
    item->setToolTip(tr("%1: %n photos", nullptr, int(end - std::size_t(firsts_[a]))).arg(item->text()));
  }
  setVisible(paths.size() > 1);
}

void TAlbumList::Clear() {
  const QSignalBlocker quiet(this);
  clear();
  firsts_.clear();
  setVisible(false);
}

void TAlbumList::FollowRow(int row) {
  // The last album starting at or before row holds it: with firsts_ {0, 2}, row 3 gives album 1.
  const auto after = std::upper_bound(firsts_.begin(), firsts_.end(), row);
  if (after == firsts_.begin()) return;
  following_ = true;
  setCurrentRow(int(after - firsts_.begin()) - 1);
  following_ = false;
}

}  // namespace pictalon
