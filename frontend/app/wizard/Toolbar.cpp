// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Toolbar.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyleOption>

#include "NonVis.h"
#include "Widgets.h"
#include "WizardFrame.h"

namespace pictalon {

namespace {

// Auto-raise keeps the button flat until the pointer is over it; icons are drawn at 16 × 16
// whatever size they come in.
QToolButton* IconButton(const char* name, const QIcon& icon, const QString& hint) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setIcon(icon);
  button->setIconSize(QSize(16, 16));
  button->setAutoRaise(true);
  SetHint(button, hint);
  return button;
}

// The line between groups of a tool bar, as the style draws it.
class TToolbarSeparator : public QWidget {
public:
  // Square at the style's separator extent; the row's layout decides the height it actually gets.
  QSize sizeHint() const override {
    const int extent = style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this);
    return {extent, extent};
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // Without the horizontal state the style draws the separator for a vertical tool bar.
    option.state |= QStyle::State_Horizontal;
    style()->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &option, &painter, this);
  }
};

// Gives TWizardToolbar widgets the ToolBar role for assistive technology. Returning null for every
// other class leaves those to Qt's other factories.
QAccessibleInterface* ToolbarAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TWizardToolbar::staticMetaObject.className()) && object->isWidgetType())
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::ToolBar);
  return nullptr;
}

}  // namespace

TWizardToolbar::TWizardToolbar(TdmNonVis& dm, QWidget* parent) : QWidget(parent), dm_(dm) {
  // The function-local static installs the factory once per process, however many toolbars are
  // made; the comma expression only gives it a value to hold.
  static const bool accessible = (QAccessible::installFactory(ToolbarAccessible), true);
  Q_UNUSED(accessible);
  setObjectName("RzToolbar2");
  using TIcon = TdmNonVis::TCommandIcon;
  btnNew2 = IconButton("btnNew2", TdmNonVis::CommandIcon(TIcon::New), tr("New Gallery..."));
  btnEdit2 = IconButton("btnEdit2", TdmNonVis::CommandIcon(TIcon::EditTemplate), tr("Edit Pictalon Template..."));
  btnSaveGall = IconButton("btnSaveGall", TdmNonVis::CommandIcon(TIcon::Save), tr("Save Current Gallery..."));
  btnSaveGallAs = IconButton("btnSaveGallAs", TdmNonVis::CommandIcon(TIcon::SaveAs), tr("Save As..."));
  cbFiles = new QComboBox;
  cbFiles->setObjectName("cbFiles");
  cbFiles->setFixedWidth(161);
  // Its width is fixed: no need to measure every gallery name to size it.
  cbFiles->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbFiles->setMinimumContentsLength(12);
  cbFiles->setItemDelegate(new TGalleryComboDelegate(cbFiles));
  // Named by what it chooses; its value is the gallery shown.
  cbFiles->setAccessibleName(tr("Open a gallery"));
  cbFiles->setToolTip(tr("Open a gallery"));
  pnlStatus = new QLabel("  ");
  pnlStatus->setObjectName("pnlStatus");
  pnlStatus->setFixedWidth(276);
  pnlStatus->setAlignment(Qt::AlignCenter);
  QFont bold = pnlStatus->font();
  bold.setBold(true);
  pnlStatus->setFont(bold);
  // A palette rather than a style sheet, which would bring Qt's style sheet machinery into the start.
  QPalette navy = pnlStatus->palette();
  navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
  pnlStatus->setPalette(navy);
  btnInfo = IconButton("btnInfo", TdmNonVis::CommandIcon(TIcon::Help), tr("Help"));
  btnInfo->setMenu(dm_.pmInfo);
  // InstantPopup opens the help menu on press, since the button has no action of its own.
  btnInfo->setPopupMode(QToolButton::InstantPopup);

  // Spaced as the style spaces a tool bar.
  auto* row = new QHBoxLayout(this);
  // Each side gets the style's tool bar frame width plus its item margin, as a style-drawn tool
  // bar would.
  const int margin = style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, this) +
                     style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, this);
  row->setContentsMargins(margin, margin, margin, margin);
  row->setSpacing(style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this));
  for (QToolButton* button : {btnNew2, btnEdit2, btnSaveGall, btnSaveGallAs}) row->addWidget(button);
  row->addWidget(new TToolbarSeparator);
  row->addWidget(cbFiles);
  row->addWidget(pnlStatus);
  row->addWidget(btnInfo);
  row->addStretch();

  connect(btnNew2, &QToolButton::clicked, this, &TWizardToolbar::newRequested);
  connect(btnEdit2, &QToolButton::clicked, this, &TWizardToolbar::editRequested);
  connect(btnSaveGall, &QToolButton::clicked, this, &TWizardToolbar::saveRequested);
  connect(btnSaveGallAs, &QToolButton::clicked, this, &TWizardToolbar::saveAsRequested);
  // activated fires only on the user's choice, so SelectGallery's programmatic index changes do
  // not open a gallery.
  connect(cbFiles, qOverload<int>(&QComboBox::activated), this, &TWizardToolbar::galleryChosen);
}

void TWizardToolbar::AddGallery(const QString& name) {
  // The combo's delegate draws the bitmap itself, with red as its transparent colour.
  cbFiles->addItem(name);
  // count() − 1 is the row just added.
  cbFiles->setItemData(cbFiles->count() - 1, dm_.GalleryFileBitmap16(), Qt::DecorationRole);
}

void TWizardToolbar::SelectGallery(const QString& name) {
  // An empty name, or one that findText does not find (−1), leaves no gallery selected.
  cbFiles->setCurrentIndex(name.isEmpty() ? -1 : cbFiles->findText(name, Qt::MatchExactly));
}

void TWizardToolbar::SetStatusText(const QString& text) {
  pnlStatus->setText(text);
  // repaint draws at once instead of scheduling an update, so the text shows even while the caller
  // keeps the event loop busy.
  pnlStatus->repaint();
}

}  // namespace pictalon
