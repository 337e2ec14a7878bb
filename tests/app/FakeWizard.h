// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the wizard window: its page rules and working state as plain fields.
#include <string>
#include <vector>

#include "WizardHost.h"

namespace pictalon {

// The wizard's page rules as the editor sees them.
class TFakeWizard : public TWizardHost {
public:
  // Plain fields that tests set and read directly; each override only stores or returns one of
  // them, apart from the page rules below.
  int active = kStartPage;
  bool wizardTabs = false;
  bool editorTab = false;
  bool back = false, next = false;
  int returnPage = kStartPage;
  QString status = "  ";
  std::string galleryFile, cellStyleSheet;
  std::vector<std::string> images;
  std::string imageFolder;

  int ActivePageIndex() const override { return active; }
  void SetActivePageIndex(int index) override { active = index; }
  // Only showing the tabs recomputes Back and Next from the current page; hiding them leaves both
  // flags as they were.
  void ShowWizardTabs(bool visible) override {
    wizardTabs = visible;
    if (visible) UpdateBackNext();
  }
  void SetEditorTabVisible(bool visible) override { editorTab = visible; }
  // Hides the tabs first, which leaves Back/Next alone, then puts the active and return pages back
  // to the Start page and hides the editor tab.
  void ShowStartPage() override {
    ShowWizardTabs(false);
    editorTab = false;
    active = kStartPage;
    returnPage = kStartPage;
  }
  // Back is on above page 1 and Next below page 4: page 3 gives both on, page 1 gives Back off,
  // page 4 gives Next off.
  void UpdateBackNext() override {
    back = active > 1;
    next = active < 4;
  }
  int ReturnPage() const override { return returnPage; }
  void SetReturnPage(int index) override { returnPage = index; }
  void SetStatusText(const QString& text) override { status = text; }
  QString StatusText() const override { return status; }
  std::string CurrentGalleryFile() const override { return galleryFile; }
  std::string CurrentCellStyleSheet() const override { return cellStyleSheet; }
  const std::vector<std::string>& ImageList() const override { return images; }
  // Always 0, so reassigning images never changes the reported version.
  std::uint64_t ImageListVersion() const override { return 0; }
  std::string ImageFolder() const override { return imageFolder; }
};

}  // namespace pictalon
