// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The review window's details editing: the gallery's image details document, and the three texts
// of the selected image shown, suggested and stored.
#include "ImageReview.h"

#include <QCheckBox>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "Albums.h"
#include "ImageDetails.h"
#include "NonVis.h"
#include "MediaFiles.h"
#include "PhotoMetadata.h"
#include "ReviewAlbums.h"
#include "Picture.h"
#include "SelectionPreview.h"
#include "ThumbList.h"
#include "ThumbMaker.h"
#include "WizardHost.h"
#include "WorkingFiles.h"

namespace pictalon {
namespace {

constexpr int kPreviewBox = 186;

}  // namespace

// ----------------------------------------------------------------------------------------------
// The image details document

void TfrmImageReview::OpenDetails() {
  const std::string gallery = wizard_.CurrentGalleryFile();
  if (details_ && details_->Dirty()) {
    // The last write failed: its changes are kept rather than read over.
    if (!gallery.empty() && ImageDetailsPathInUserData(gallery) == details_->Path()) {
      ShowDetailsState();
      return;
    }
    SaveDetails(true);
  }
  details_.reset();
  if (!gallery.empty()) {
    details_ = std::make_unique<TImageDetails>(gallery);
    if (!details_->Writable())
      dm_.Dialogs().ErrorBox(this, QString::fromStdString(details_->Problem()) + "\n" +
                                       tr("Image details typed now cannot be stored."));
  }
  ShowDetailsState();
}

void TfrmImageReview::SaveDetails(bool tellUser) {
  if (!details_ || details_->Save() || !tellUser || !details_->Writable()) return;
  dm_.Dialogs().ErrorBox(this, tr("Cannot write the image details file %1")
                                   .arg(QString::fromStdString(details_->Path())));
}

// The boxes can be stored to only with a details document that may be written.
void TfrmImageReview::ShowDetailsState() {
  const bool usable = details_ && details_->Writable();
  for (QLineEdit* edit : {ebTitle, ebRef, ebSize}) edit->setEnabled(usable);
  if (!details_)
    RzStatusPane1->setText(tr("No gallery file: save the gallery to keep image details"));
  else if (!details_->Writable())
    RzStatusPane1->setText(tr("Image details cannot be read"));
  else
    RzStatusPane1->clear();
}

// ----------------------------------------------------------------------------------------------
// Selection and the three texts

void TfrmImageReview::ClearSelectionState() {
  currentSection_.clear();
  currentSize_ = QSize();
  currentLength_.clear();
  preview_->Cancel();
  imgSelect->clear();
  for (QLineEdit* edit : {ebTitle, ebRef, ebSize}) edit->clear();
  ShowPhotoMetadata({});
}

void TfrmImageReview::ShowPhotoMetadata(const std::string& path) {
  const TPhotoMetadata meta = path.empty() ? TPhotoMetadata{} : PhotoMetadata(path);
  const QString title = wizard_.UsesPhotoTitles() ? QString::fromStdString(meta.title) : QString();
  ebTitle->setPlaceholderText(title);
  ebTitle->setToolTip(title.isEmpty() ? QString()
                                      : tr("The photo's own title, used when you type none. "
                                           "Right arrow takes it to edit; typing replaces it."));
  QString taken = QString::fromStdString(meta.taken);
  const QDateTime time = QDateTime::fromString(taken, "yyyy-MM-dd HH:mm:ss");
  if (time.isValid()) taken = QLocale().toString(time, QLocale::ShortFormat);
  pnlTaken->setText(taken.isEmpty() ? QString() : tr("Taken: %1").arg(taken));
}

bool TfrmImageReview::ebTitleKeyDown(QKeyEvent* key) {
  if (key->key() != Qt::Key_Right || key->modifiers() != Qt::NoModifier || !ebTitle->text().isEmpty() ||
      ebTitle->placeholderText().isEmpty())
    return false;
  ebTitle->setText(TitleShowingText(ebTitle->placeholderText()));
  return true;
}

QString TfrmImageReview::PixelSizeText() const {
  return QString::number(currentSize_.width()) + " x " + QString::number(currentSize_.height()) +
         (currentLength_.isEmpty() ? QString() : ", " + currentLength_);
}

void TfrmImageReview::lvThumbsSelectItem(const QItemSelection& selected) {
  if (selected.indexes().isEmpty()) return;  // a deselection
  // What the boxes hold belongs to the image shown so far, even when the selection was moved
  // without the focus leaving a box.
  btnSaveClick();
  ClearSelectionState();
  if (wizard_.ImageListVersion() != runListVersion_) {
    // The thumbnails show a list the gallery no longer has: they are replaced, not described.
    QueueFormActivate();
    return;
  }
  const TThumbItem& item = model_->Item(selected.indexes().front().row());

  // A picture that cannot be read any more leaves its details alone (the error is reported). The
  // size comes from its header at once, the preview from a thread of its own when it is decoded.
  currentSize_ = PictureSize(item.path);
  if (MediaKindOf(item.path) == TMediaKind::Video) currentLength_ = QString::fromStdString(PhotoMetadata(item.path).length);
  preview_->Request(item.path, {kPreviewBox, kPreviewBox});

  lvAlbums->FollowRow(selected.indexes().front().row());
  // A photo below the images folder is known by its path there: one name in two albums is two photos.
  const std::string key = ImageDetailsKey(reviewFolder_, item.path);
  TImageTexts texts = details_ ? details_->Read(key) : TImageTexts{};
  if (texts.ref.isEmpty() && cbUseStem->isChecked())
    texts.ref = QString::fromStdString(FileStem(item.caption));
  if (cbShowSize->isChecked()) texts.size = PixelSizeText();
  ebTitle->setText(texts.title);
  ebRef->setText(texts.ref);
  ebSize->setText(texts.size);
  ShowPhotoMetadata(item.path);
  currentSection_ = key;
  // The first selection of an image stores its defaults at once.
  btnSaveClick();
}

void TfrmImageReview::btnSaveClick() {
  if (!details_ || !details_->Writable() || currentSection_.empty()) return;
  details_->Write(currentSection_, {ebTitle->text(), ebRef->text(), ebSize->text()});
}

void TfrmImageReview::cbShowSizeClick(bool checked) {
  if (currentSection_.empty()) return;
  if (checked)
    ebSize->setText(PixelSizeText());
  else
    ebSize->setText(details_ ? details_->Read(currentSection_).size : QString());
}

}  // namespace pictalon
