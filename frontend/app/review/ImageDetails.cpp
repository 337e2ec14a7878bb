// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageDetails.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include "GalleryFile.h"
#include "Platform.h"
#include "TypeDef.h"
#include "WorkingFiles.h"

namespace pictalon {

QString TitleShowingText(const QString& text) {
  QString title;
  qsizetype bytes = 0;
  // Whole characters as the user sees them: an accent is never parted from its letter.
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  // Each pass takes one grapheme, from the last boundary to the next. The loop ends when no
  // boundary is left (-1).
  for (qsizetype from = 0, to; (to = characters.toNextBoundary()) != -1; from = to) {
    // Each grapheme is escaped on its own so that its reference is counted and kept whole. "&"
    // counts as the 5 bytes of "&amp;".
    const QString shown = text.mid(from, to - from).toHtmlEscaped();
    bytes += shown.toUtf8().size();
    // The grapheme that passes the limit is dropped and the loop stops, even if later ones would
    // fit.
    if (bytes > qsizetype(StringSlot::kMaxText)) break;
    title += shown;
  }
  return title;
}

TImageDetails::TImageDetails(const std::string& galleryPath)
    : doc_(ImageDetailsPathInUserData(galleryPath)) {
  std::string bytes;
  // A missing file leaves problem_ empty; only an existing file that fails to read makes
  // Writable() false.
  if (FileExists(doc_.FileName()) && !ReadWholeFile(doc_.FileName(), bytes))
    problem_ = QCoreApplication::translate("TImageDetails", "Cannot read %1")
                   .arg(QString::fromStdString(doc_.FileName()))
                   .toStdString();
}

TImageTexts TImageDetails::Read(const std::string& section) const {
  // A missing key reads as an empty string.
  auto text = [&](const char* key) { return QString::fromStdString(doc_.ReadString(section, key, "")); };
  return {text("Title"), text("Ref"), text("Size")};
}

void TImageDetails::WriteKey(const std::string& section, const char* key, const QString& text) {
  // A stored value never holds a line break, so "\n" tells a missing key.
  const std::string stored = doc_.ReadString(section, key, "\n");
  const bool missing = stored == "\n";
  // A missing key is written even when the text is empty, so the key then exists.
  if (!missing && QString::fromStdString(stored) == text) return;
  doc_.WriteString(section, key, text.toStdString());
  dirty_ = true;
}

void TImageDetails::Write(const std::string& section, const TImageTexts& texts) {
  WriteKey(section, "Title", texts.title);
  WriteKey(section, "Ref", texts.ref);
  WriteKey(section, "Size", texts.size);
}

bool TImageDetails::Save() {
  // The check comes first so that an unreadable file is never written over.
  if (!Writable()) return false;
  if (!dirty_) return true;
  // dirty_ is cleared only after the write succeeds, so a failed save keeps the changes for the
  // next try.
  if (!doc_.UpdateFile()) return false;
  dirty_ = false;
  return true;
}

}  // namespace pictalon
