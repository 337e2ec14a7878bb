// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeicPictures.h"

#include <QCoreApplication>

#include "Error.h"
#include "HeicDecoding.h"
#include "Platform.h"
#include "Translations.h"
#include "WebCopies.h"

namespace pictalon {
namespace {

// Decodes with decode into picture's pixels and, when it decoded, shows them in picture's image.
template <class Decode>
THeicDecoded Load(THeicPicture& picture, Decode decode) {
  const THeicDecoded decoded = decode([&](TPixelSize size) {
    picture.pixels.resize(std::size_t(size.width) * std::size_t(size.height) * 3);
    return picture.pixels.data();
  });
  if (decoded.why == TNotResized::None)
    picture.image = QImage(picture.pixels.data(), decoded.size.width, decoded.size.height, decoded.size.width * 3,
                           QImage::Format_RGB888);
  return decoded;
}

}  // namespace

bool LoadHeicThumbnail(const std::string& path, THeicPicture& picture) {
  TPixelSize full;
  const THeicDecoded decoded =
      Load(picture, [&](const auto& rowsFor) { return DecodeHeicThumbnail(path, rowsFor, full); });
  picture.fullSize = QSize(full.width, full.height);
  return decoded.why == TNotResized::None;
}

void LoadHeicPicture(const std::string& path, THeicPicture& picture) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes))
    throw Error(QCoreApplication::translate("TThumbMaker", "Cannot read the file").toStdString());
  const THeicDecoded decoded = Load(picture, [&](const auto& rowsFor) { return DecodeHeic(bytes, rowsFor); });
  if (decoded.why != TNotResized::None) throw Error(Translated(NotResizedReason(decoded.why)).toStdString());
  picture.fullSize = QSize(decoded.size.width, decoded.size.height);
}

}  // namespace pictalon
