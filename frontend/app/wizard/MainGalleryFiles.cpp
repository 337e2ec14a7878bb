// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's settings binding and gallery files: the pages loaded from and saved to the current
// gallery's record, and the commands that open, start or name a gallery file.
#include "Main.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

#include "FineTune.h"
#include "GalleryFile.h"
#include "GalleryImages.h"
#include "GalleryOptions.h"
#include "GraphicOptions.h"
#include "Helpers.h"
#include "NonVis.h"
#include "Platform.h"
#include "StartPage.h"
#include "TextOptions.h"
#include "TextUtil.h"
#include "Toolbar.h"
#include "Translations.h"

namespace pictalon {

// ----------------------------------------------------------------------------------------------
// Settings binding

void TfrmSetup::ApplyDefaults() {
  ApplyDefaultSettings(current_.Settings());
  LoadForm();
}

void TfrmSetup::LoadForm() {
  EnsureWizardPages();
  LoadPages(current_.Settings(), current_.Tail());
}

void TfrmSetup::LoadPages(const GallerySettings& s, const TGalleryTail& tail) {
  // A damaged picture or colour text must not stop the rest of the gallery from loading: what
  // cannot be shown is reported once, after everything else is in place.
  std::vector<TMessage> problems;
  tsText->Load(s, problems);
  tsGraphic->Load(s, problems);
  tsText->SetMemoBackground(tsGraphic->BackgroundColour());
  tsGallery->Load(s, tail, problems);
  tsGallOpt->Load(s, tail);
  // A fine-tune dialog not yet made reads the record when it is.
  if (TfrmFineTune* fineTune = frmFineTune_ ? frmFineTune_->IfMade() : nullptr) fineTune->Load(s);
  ReportLoadProblems(problems);
}

void TfrmSetup::ReportLoadProblems(const std::vector<TMessage>& problems) {
  if (problems.empty()) return;
  QString message;
  for (const TMessage& problem : problems)
    message += (message.isEmpty() ? "" : "\n") + QString::fromStdString(WithFullStop(Translated(problem).toStdString()));
  dm_.ShowGeneralError(this, message);
}

void TfrmSetup::SaveForm() { SaveForm(false); }

void TfrmSetup::SaveForm(bool ask) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct RestoreCursor {
    ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
  } restore;
  EnsureWizardPages();
  GallerySettings& s = current_.Settings();
  tsText->Save(s);
  tsGraphic->Save(s);
  tsGallery->Save(s, current_.Tail());
  tsGallOpt->Save(s, current_.Tail());
  if (TfrmFineTune* fineTune = frmFineTune_ ? frmFineTune_->IfMade() : nullptr) fineTune->Save(s);
  current_.Write(ask);
}

// ----------------------------------------------------------------------------------------------
// Gallery files

void TfrmSetup::LoadGalleryList() {
  auto names = std::make_shared<std::vector<std::string>>(ListFilesWithExtension(GetUserDataFolder(), ".pgs"));
  // The Start page shows three rows of galleries: those are in the first frame, the others follow
  // in batches, so that hundreds of galleries start as quickly as a few.
  AddGalleries(names, 0, tsStart->GalleriesInView());
  RzToolbar2->SelectGallery(QString());
}

void TfrmSetup::AddGalleries(std::shared_ptr<const std::vector<std::string>> names, std::size_t from,
                             std::size_t count) {
  const QIcon icon = dm_.GalleryFileIcon();
  const std::size_t end = std::min(names->size(), from + count);
  for (std::size_t i = from; i < end; ++i) {
    QString caption = QString::fromStdString((*names)[i]);
    tsStart->AddGallery(icon, caption);
    RzToolbar2->AddGallery(caption);
  }
  if (end >= names->size()) return;
  auto rest = [this, names, end] { AddGalleries(names, end, 256); };
  if (painted_)
    QTimer::singleShot(0, this, rest);
  else
    afterFirstFrame_ = rest;
}

void TfrmSetup::OpenGallery(const std::string& path) {
  current_.Open(path);
  LoadForm();
  ShowWizardOnTextOptions();
}

void TfrmSetup::cbFilesChange(int index) {
  if (index >= 0) OpenListedGallery(RzToolbar2->GalleryName(index));
}

void TfrmSetup::OpenListedGallery(const QString& name) {
  OpenGallery(GetUserDataFolder() + name.toStdString());
  SetStatusText("<" + name + ">");
}

void TfrmSetup::btnNewClick() {
  current_.New();
  LoadForm();
  SaveForm(true);
  if (current_.Path().empty()) {
    ShowStartPage();
    return;
  }
  // From any page, the editor's included, the new gallery shows on the wizard's first tab.
  ShowWizardOnTextOptions();
  PageControl1Change();
  SetStatusText(QString::fromStdString(ExtractFileName(current_.Path())));
}

void TfrmSetup::btnSaveGallClick() {
  // With no gallery file yet, Save names one as the explicit commands do.
  SaveForm(true);
}

void TfrmSetup::btnSaveGallAsClick() {
  current_.SaveAs();
  SetStatusText("<" + QString::fromStdString(ExtractFileName(current_.Path())) + ">");
}

}  // namespace pictalon
