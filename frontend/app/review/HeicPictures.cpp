// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeicPictures.h"

#include <QCoreApplication>

#include <cstring>
#include <new>

#include "Error.h"
#include "HeicDecoding.h"
#include "Platform.h"
#include "Translations.h"
#include "WebCopies.h"

namespace pictalon {
namespace {

// The rows libheif holds as a picture of its own.
std::function<void(const THeicRows&)> Into(QImage& image) {
  // The callback holds image by reference, so the target must outlive the decode call that
  // receives it. Each call replaces the whole picture with the rows it is given.
  return [&image](const THeicRows& rows) {
    image = QImage(rows.size.width, rows.size.height, QImage::Format_RGB888);
    // A null QImage means the allocation failed; throwing here stops the copy from writing into
    // null scan lines.
    if (image.isNull()) throw std::bad_alloc();
    // Rows are copied one by one because the source stride may be wider than the pixels. For
    // example, at width 4000 each copy takes 12000 bytes from the row's start.
    for (int y = 0; y < rows.size.height; ++y)
      std::memcpy(image.scanLine(y), rows.pixels + std::size_t(y) * rows.stride, std::size_t(rows.size.width) * 3);
  };
}

}  // namespace

bool LoadHeicThumbnail(const std::string& path, THeicPicture& picture) {
  TPixelSize full;
  // The full size is filled in even when no thumbnail decodes.
  const THeicDecoded decoded = DecodeHeicThumbnail(path, Into(picture.image), full);
  picture.fullSize = QSize(full.width, full.height);
  return decoded.why == TNotResized::None;
}

void LoadHeicPicture(const std::string& path, THeicPicture& picture) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes))
    throw Error(QCoreApplication::translate("TThumbMaker", "Cannot read the file").toStdString());
  const THeicDecoded decoded = DecodeHeic(bytes, Into(picture.image));
  // Throws before fullSize is set, so a failure leaves the old fullSize in picture.
  if (decoded.why != TNotResized::None) throw Error(Translated(NotResizedReason(decoded.why)).toStdString());
  picture.fullSize = QSize(decoded.size.width, decoded.size.height);
}

}  // namespace pictalon
