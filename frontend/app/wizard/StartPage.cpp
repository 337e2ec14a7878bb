// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "Widgets.h"
#include "WizardFrame.h"

namespace pictalon {

namespace {

// The banner: the product name on a sky gradient.
QImage DrawBanner(QSize size, const QString& subtitle) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // A diagonal gradient, from dark blue at the top left to light blue at the bottom right.
  QLinearGradient sky(0, 0, size.width(), size.height());
  sky.setColorAt(0, QColor(40, 70, 140));
  sky.setColorAt(1, QColor(120, 170, 230));
  p.fillRect(image.rect(), sky);
  QFont font;
  // The title is half the banner's height, 36 px at 73 px, and sits 6 px above centre to leave
  // room for the subtitle.
  font.setPixelSize(size.height() / 2);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(image.rect().adjusted(0, -6, 0, -6), Qt::AlignCenter, "Pictalon");
  font.setPixelSize(11);
  font.setBold(false);
  p.setFont(font);
  // The 11 px subtitle is bottom-aligned 6 px above the lower edge.
  p.drawText(image.rect().adjusted(0, 0, 0, -6), Qt::AlignHCenter | Qt::AlignBottom, subtitle);
  return image;
}

// The banner as it was last drawn, kept under the texts and font it was drawn with: drawing its
// two lines of text loads two fonts, which cost the wizard's first frame more than reading the
// pixels does.
QPixmap Banner(QSize size) {
  // The key holds everything the drawing depends on: the translated subtitle, the default font's
  // description and the size, joined with '|'. A new language, font or size therefore draws afresh
  // instead of reusing old pixels.
  const QString subtitle = TStartPage::tr("web galleries from your photos");
  const TStartMemo memo("start-banner.cache",
                        QStringList{subtitle, QFont().toString(), QString::number(size.width()),
                                    QString::number(size.height())}
                            .join('|')
                            .toStdString());
  QImage image(size, QImage::Format_RGB32);
  // RGB32 uses four bytes per pixel with rows already aligned, so at 216 by 73 this is 216 × 4 ×
  // 73 = 63072 bytes.
  const std::size_t pixels = std::size_t(image.sizeInBytes());
  const std::optional<std::string> remembered = memo.Value();
  // A remembered value of any other length is ignored, and the banner is drawn and remembered
  // again.
  if (remembered && remembered->size() == pixels) {
    std::memcpy(image.bits(), remembered->data(), pixels);
    return QPixmap::fromImage(image);
  }
  image = DrawBanner(size, subtitle);
  memo.Remember(std::string_view(reinterpret_cast<const char*>(image.constBits()), pixels));
  return QPixmap::fromImage(image);
}

}  // namespace

TStartPage::TStartPage(QWidget* parent) : QWidget(parent) {
  setObjectName("tsStart");
  auto* banner = new QLabel;
  banner->setObjectName("imgBanner");
  // The same size each start keeps the memo key unchanged, so the remembered pixels are reused.
  banner->setPixmap(Banner(QSize(216, 73)));
  banner->setAccessibleName("Pictalon");
  lvFiles = new QListWidget;
  lvFiles->setObjectName("lvFiles");
  lvFiles->setViewMode(QListView::IconMode);
  lvFiles->setIconSize(QSize(32, 32));
  lvFiles->setMovement(QListView::Static);
  lvFiles->setResizeMode(QListView::Adjust);
  lvFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvFiles->setWordWrap(true);
  lvFiles->setGridSize(QSize(110, 64));
  // Hundreds of galleries must not hold up the first frame: every item takes the grid's size
  // and the list is laid out in batches.
  lvFiles->setUniformItemSizes(true);
  lvFiles->setLayoutMode(QListView::Batched);
  // The fixed size lets GalleriesInView count the visible items before the page is laid out or
  // shown.
  lvFiles->setFixedSize(565, 150);
  lvFiles->setMouseTracking(true);
  lvFiles->viewport()->setCursor(Qt::PointingHandCursor);
  // The filter is on the list itself, which receives the key presses, so eventFilter can catch
  // Enter.
  lvFiles->installEventFilter(this);
  btnNew = new QPushButton(tr("New Gallery..."));
  btnNew->setObjectName("btnNew");
  btnNew->setFixedWidth(140);
  btnEdit = new QPushButton(tr("Edit Pictalon Template..."));
  btnEdit->setObjectName("btnEdit");
  btnEdit->setFixedWidth(152);

  auto* frame = new QFrame;
  frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* inner = new QVBoxLayout(frame);
  inner->addWidget(banner, 0, Qt::AlignHCenter);
  inner->addSpacing(8);
  inner->addWidget(FieldLabel(tr("Double-click to open an existing Gallery:"), lvFiles));
  inner->addWidget(lvFiles, 0, Qt::AlignHCenter);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnNew);
  buttons->addWidget(btnEdit);
  buttons->addStretch();
  inner->addLayout(buttons);
  inner->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);

  connect(lvFiles, &QListWidget::itemDoubleClicked, this, &TStartPage::lvFilesDblClick);
  // The buttons' clicks are passed on as the page's own signals, leaving the commands to whoever
  // connects to them.
  connect(btnNew, &QPushButton::clicked, this, &TStartPage::newRequested);
  connect(btnEdit, &QPushButton::clicked, this, &TStartPage::editRequested);
}

void TStartPage::AddGallery(const QIcon& icon, const QString& name) {
  lvFiles->addItem(new QListWidgetItem(icon, name));
}

// Whole columns are counted and rows are rounded up, so a partly visible row counts. With a frame
// width of 1, (565 − 2) / 110 gives 5 columns and (150 − 2 + 63) / 64 gives 3 rows, 15 galleries.
// At least one column is counted, so a narrow list still gets a first batch.
std::size_t TStartPage::GalleriesInView() const {
  const QSize grid = lvFiles->gridSize();
  const int frame = 2 * lvFiles->frameWidth();
  const int columns = std::max(1, (lvFiles->width() - frame) / grid.width());
  const int rows = (lvFiles->height() - frame + grid.height() - 1) / grid.height();
  return std::size_t(columns * rows);
}

void TStartPage::lvFilesDblClick() {
  QListWidgetItem* item = lvFiles->currentItem();
  // The current item may be unselected, for example after a Ctrl+click, and then nothing is
  // emitted.
  if (item && item->isSelected()) emit galleryChosen(item->text());
}

bool TStartPage::eventFilter(QObject* watched, QEvent* event) {
  // Enter opens the selected gallery, as a double click does.
  if (watched == lvFiles && event->type() == QEvent::KeyPress) {
    int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      lvFilesDblClick();
      // Returning true consumes the key, so the list does not also act on Enter.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pictalon
