// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's commands and its closing: Generate, Publish, the review and fine-tune windows, help,
// and what a close does while pages are generated.
#include "Main.h"

#include <QCloseEvent>

#include "About.h"
#include "FineTune.h"
#include "GalleryImages.h"
#include "GenerateRun.h"
#include "NonVis.h"
#include "Platform.h"
#include "TextUtil.h"

namespace pictalon {

// ----------------------------------------------------------------------------------------------
// Commands and closing

void TfrmSetup::btnGenerateClick() {
  if (run_->Running()) return;
  SaveForm();
  run_->Run({current_.Path(), current_.Settings(), tsGallery->ImageList()});
}

void TfrmSetup::btnPublishClick() {
  if (run_->Running()) return;
  SaveForm();
  if (IsBlank(current_.Tail().PublishTo)) {
    dm_.Dialogs().ErrorBox(this, tr("Enter where to publish the site in \"Publish to:\" first, for example "
                                    "sftp://user@example.org/~/public_html"));
    return;
  }
  run_->Publish({current_.Path(), current_.Settings(), tsGallery->ImageList()});
}

void TfrmSetup::btnReviewClick() {
  if (QWidget* review = frmImageReview_ ? frmImageReview_(true) : nullptr) dm_.Dialogs().Show(*review);
}

void TfrmSetup::btnFineTuneClick() {
  if (TfrmFineTune* fineTune = frmFineTune_ ? frmFineTune_->get() : nullptr)
    dm_.Dialogs().Show(*fineTune);
}

void TfrmSetup::GettingStarted1Click() {
  dm_.Dialogs().OpenDocument(QString::fromStdString(GetProgramFolder() + "Guide/index.html"));
}

void TfrmSetup::AboutPictalon1Click() {
  TfrmAbout about(dm_, this);
  dm_.Dialogs().Exec(about);
}

void TfrmSetup::DialogButtonsClickOk() { close(); }

void TfrmSetup::closeEvent(QCloseEvent* event) {
  if (run_ && run_->Running()) {
    // The engine is writing pages: the window closes when it has finished.
    closeAfterRun_ = true;
    event->ignore();
    return;
  }
  RunGuarded(dm_, this, [this] {
    if (!current_.Path().empty() && FileExists(current_.Path())) SaveForm();
  });
  try {
    AskSaveEditorChanges();
  } catch (...) {
    // The user asked to keep the editor's text and it could not be written: closing now would
    // lose it, so the window stays open with the text.
    dm_.ShowException(this, std::current_exception());
    event->ignore();
    return;
  }
  // The other windows close with the wizard: the program ends with it.
  if (TfrmFineTune* fineTune = frmFineTune_ ? frmFineTune_->IfMade() : nullptr) fineTune->close();
  if (QWidget* review = frmImageReview_ ? frmImageReview_(false) : nullptr) review->close();
  event->accept();
}

void TfrmSetup::AskSaveEditorChanges() {
  if (askSaveEditorChanges_) askSaveEditorChanges_();
}

}  // namespace pictalon
