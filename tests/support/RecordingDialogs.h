// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs for the tests of the windows beside the wizard: errors recorded instead of shown,
// windows shown without waiting for anyone, and a screen of the test's choosing.
#include <QRect>
#include <QStringList>
#include <QWidget>

#include "NonVis.h"

namespace pictalon::test {

class TRecordingDialogs : public TDialogService {
public:
  void ErrorBox(QWidget*, const QString& text) override { errors << text; }
  void GeneralErrorBox(QWidget*, const QString& text) override { errors << text; }
  void Show(QWidget& window) override { window.show(); }
  QRect ScreenGeometry(QWidget*) override { return screen; }

  QStringList errors;
  QRect screen{0, 0, 1024, 768};
};

}  // namespace pictalon::test
