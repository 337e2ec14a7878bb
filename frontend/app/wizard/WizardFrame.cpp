// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WizardFrame.h"

#include <QAccessibleWidget>
#include <QBitmap>
#include <QPainter>
#include <QPointer>

#include <map>

#include "Platform.h"

namespace pictalon {

namespace {

// One page's tab as screen readers find it; it stays registered while the bar lives, and is
// only reached while its page's tab is in the bar.
class TPageTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  // A tab's interface is tied to a page number rather than a tab index, so it stays the same
  // object while ShowPages takes tabs out and puts them back at other indexes. bar_ is a QPointer,
  // so it reads null once the bar is destroyed.
  TPageTabAccessible(TPageTabs* bar, int page) : bar_(bar), page_(page) {}

  int Page() const { return page_; }

  // Only the action interface is offered, so a screen reader can press the tab but asks nothing
  // else of it.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }
  // A tab whose page is hidden, or whose bar is gone, is invalid, and every method below then
  // answers empty or does nothing.
  bool isValid() const override { return bar_ && bar_->TabOf(page_) >= 0; }
  QObject* object() const override { return nullptr; }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  void setText(QAccessible::Text, const QString&) override {}

  // The tab starts from the bar's state and then marks selection. For example, with pages 0, 2 and
  // 3 shown and current index 1, page 2's tab is selected, and it is focused only while the bar
  // has keyboard focus.
  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    state = parent()->state();
    const bool current = bar_->TabOf(page_) == bar_->currentIndex();
    state.selectable = true;
    state.selected = current;
    state.focused = current && bar_->hasFocus();
    return state;
  }
  // tabRect is in the bar's coordinates and is mapped to the screen. For example, a tab at (110,
  // 0) in a bar whose corner is at (300, 200) reports (410, 200).
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect tab = bar_->tabRect(bar_->TabOf(page_));
    return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
  }
  QString text(QAccessible::Text t) const override {
    if (!isValid()) return {};
    const int tab = bar_->TabOf(page_);
    if (t == QAccessible::Name) return bar_->tabText(tab);
    if (t == QAccessible::Description) return bar_->tabToolTip(tab);
    return {};
  }

  QStringList actionNames() const override { return {pressAction()}; }
  // Pressing makes the tab current, as a click would. A hidden page's tab ignores the press.
  void doAction(const QString& action) override {
    if (isValid() && action == pressAction()) bar_->setCurrentIndex(bar_->TabOf(page_));
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
  QPointer<TPageTabs> bar_;
  int page_;
};

// The bar as screen readers find it: a list of the tabs it holds, named after the current one.
class TPageTabsAccessible : public QAccessibleWidget {
public:
  explicit TPageTabsAccessible(TPageTabs* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
  // The tab interfaces were registered with Qt in child(), so they are deleted by id when the
  // bar's interface goes.
  ~TPageTabsAccessible() override {
    for (const auto& [page, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
  }

  // Only the tabs in the bar count, that is, those of the shown pages.
  int childCount() const override { return Bar()->count(); }
  // The index is turned into a page, and each page gets one registered interface for the bar
  // interface's life. With pages 0 and 2 shown, child(1) is page 2's interface; once page 1 shows
  // too, child(2) returns that same object.
  QAccessibleInterface* child(int index) const override {
    const int page = Bar()->PageAt(index);
    if (page < 0) return nullptr;
    auto found = tabs_.find(page);
    if (found != tabs_.end()) return QAccessible::accessibleInterface(found->second);
    auto* tab = new TPageTabAccessible(Bar(), page);
    tabs_[page] = QAccessible::registerAccessibleInterface(tab);
    return tab;
  }
  // The dynamic_cast turns away interfaces that are not tabs. The index is looked up through the
  // page, so it is the tab's current position, or -1 while its page is hidden.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* tab = dynamic_cast<const TPageTabAccessible*>(child);
    return tab ? Bar()->TabOf(tab->Page()) : -1;
  }
  // x and y are screen coordinates, mapped into the bar before tabAt.
  QAccessibleInterface* childAt(int x, int y) const override {
    const int index = Bar()->tabAt(Bar()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    return Bar()->hasFocus() ? child(Bar()->currentIndex()) : nullptr;
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Bar()->tabText(Bar()->currentIndex());
    return QAccessibleWidget::text(t);
  }

private:
  // widget() is the bar given to the constructor, which the factory checked is a TPageTabs.
  TPageTabs* Bar() const { return static_cast<TPageTabs*>(widget()); }
  // Maps a page number to the registered id of its tab. It is mutable because the const child()
  // fills it on first use.
  mutable std::map<int, QAccessible::Id> tabs_;
};

// Answers only for objects of class TPageTabs and returns null for any other, leaving them to Qt's
// other factories.
QAccessibleInterface* PageTabsAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String(TPageTabs::staticMetaObject.className()) && object->isWidgetType())
    return new TPageTabsAccessible(static_cast<TPageTabs*>(object));
  return nullptr;
}

}  // namespace

TPageTabs::TPageTabs(QWidget* parent) : QTabBar(parent) {
  // The function-local static runs its initializer once, on the first bar made, so the factory is
  // installed once per process. The comma yields true so the call can initialize it.
  static const bool installed = (QAccessible::installFactory(PageTabsAccessible), true);
  Q_UNUSED(installed);
  // The bar is as wide as its tabs: there is nothing to scroll to.
  setUsesScrollButtons(false);
}

// A page's number is its position in pages_. Its icon is kept unbuilt until ShowPages first shows
// it.
void TPageTabs::AddPage(std::function<QIcon()> icon, const QString& caption) {
  pages_.push_back({std::move(icon), caption, QIcon()});
}

// shown needs an entry for every added page. For example, with four pages, {1,0,1,1} wants pages
// {0,2,3}. The tabs are rebuilt only when that list differs from the pages now in the bar, so
// changing just the current page keeps the tabs.
void TPageTabs::ShowPages(const std::vector<bool>& shown, int page) {
  std::vector<int> wanted;
  for (int i = 0; i < int(pages_.size()); ++i)
    if (shown[i]) wanted.push_back(i);
  std::vector<int> present;
  for (int i = 0; i < count(); ++i) present.push_back(PageAt(i));
  if (wanted != present) {
    // Taking the tabs out and putting them in again lays the bar out afresh.
    while (count() > 0) removeTab(count() - 1);
    for (int i : wanted) {
      TPage& tab = pages_[i];
      // std::exchange calls makeIcon once and clears it, so the built icon is reused on every
      // later showing.
      if (tab.makeIcon) tab.icon = std::exchange(tab.makeIcon, nullptr)();
      // The page number kept as tab data is what PageAt and TabOf translate through.
      setTabData(addTab(tab.icon, tab.caption), i);
    }
    // Tells screen readers the tab list changed, so they ask child() again.
    QAccessibleEvent reorder(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
  }
  // A hidden page leaves the current tab as the bar has it.
  if (TabOf(page) >= 0) setCurrentIndex(TabOf(page));
}

// An index with no tab gives an invalid QVariant, so it gives -1.
int TPageTabs::PageAt(int index) const {
  const QVariant page = tabData(index);
  return page.isValid() ? page.toInt() : -1;
}

int TPageTabs::TabOf(int page) const {
  for (int i = 0; i < count(); ++i)
    if (PageAt(i) == page) return i;
  return -1;
}

// Widths below 110 are raised to 110. For example, a hint of 80 becomes 110, and 150 stays 150.
QSize TPageTabs::tabSizeHint(int index) const {
  QSize hint = QTabBar::tabSizeHint(index);
  return {qMax(hint.width(), 110), hint.height()};
}

// The file must begin with the key and a line break, and what follows is the value. With key "k1",
// the file "k1\n640 480\n" gives "640 480\n". A file for another key, or an empty key, gives
// nothing.
std::optional<std::string> TStartMemo::Value() const {
  std::string text;
  if (key_.empty() || !ReadWholeFile(GetUserDataFolderPath() + fileName_, text) ||
      text.size() <= key_.size() || text.compare(0, key_.size(), key_) != 0 || text[key_.size()] != '\n')
    return std::nullopt;
  return text.substr(key_.size() + 1);
}

void TStartMemo::Remember(std::string_view value) const {
  if (key_.empty()) return;
  // The whole file is rewritten, so only the last key's value is kept.
  WriteFileAtomic(GetUserDataFolderPath() + fileName_, key_ + '\n' + std::string(value));
}

// Only the first line is read, and it must hold exactly two numbers, both non-zero. "640 480"
// gives 640×480, while "640", "0 480" or "640 480 3" give an invalid size.
QSize TPageAreaMemo::Size() const {
  const std::optional<std::string> value = memo_.Value();
  if (!value) return {};
  const QStringList size = QString::fromStdString(*value).split('\n').value(0).split(' ');
  bool wide = false, high = false;
  const QSize remembered(size.value(0).toInt(&wide), size.value(1).toInt(&high));
  return wide && high && size.size() == 2 && !remembered.isEmpty() ? remembered : QSize();
}

void TPageAreaMemo::Remember(QSize size) const {
  memo_.Remember(QString("%1 %2\n").arg(size.width()).arg(size.height()).toStdString());
}

// The row's background is filled here instead of by the style, so the bitmap's masked pixels show
// Highlight or Base.
void TGalleryComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  int textLeft = option.rect.left() + 2;
  QPixmap bitmap = index.data(Qt::DecorationRole).value<QPixmap>();
  if (!bitmap.isNull()) {
    QPixmap shown = bitmap;
    // createMaskFromColor makes the pure red pixels transparent.
    shown.setMask(bitmap.createMaskFromColor(QColor(255, 0, 0)));
    painter->drawPixmap(option.rect.left() + 2, option.rect.top(), shown);
    // For example, with a rect starting at x 0 and a bitmap 16 wide, the bitmap is drawn at x 2
    // and the text begins at x 22.
    textLeft = option.rect.left() + bitmap.width() + 6;
  }
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRect(textLeft, option.rect.top(), option.rect.right() - textLeft,
                          option.rect.height()),
                    Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
}

QSize TGalleryComboDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  QSize hint = QStyledItemDelegate::sizeHint(option, index);
  // The row is 8 pixels wider than the style's hint and at least 16 high. A font 13 pixels high
  // gives 16, and one 20 high gives 20.
  return {hint.width() + 8, qMax(16, option.fontMetrics.height())};
}

}  // namespace pictalon
