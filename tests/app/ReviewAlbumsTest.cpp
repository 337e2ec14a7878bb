// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The review window over a tree of folders, offscreen: the albums listed beside the thumbnails,
// each photo's texts under its path below the images folder, and moves across albums.
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include "ImageDetails.h"
#include "ImageReview.h"
#include "NonVis.h"
#include "QtTestMain.h"
#include "RecordingDialogs.h"
#include "ReviewAlbums.h"
#include "ThumbList.h"
#include "TestJpeg.h"
#include "TestSupport.h"
#include "FixedWizard.h"

using namespace pictalon;

namespace {

// Photos of the images folder, two albums in a year folder that has none of its own, and a name
// ("a.jpg") in the root and in both albums; listed as the Gallery Images page lists a tree.
struct Fixture {
  test::TempDir dir;
  test::ProgramFolderOverride program{dir.path()};
  TdmNonVis dm;
  test::TFixedWizard wizard;
  std::unique_ptr<TfrmImageReview> window;

  explicit Fixture(const std::vector<std::string>& names) {
    dm.SetDialogService(std::make_unique<test::TRecordingDialogs>());
    wizard.gallery = dir.path() + "Data/User/Tree.pgs";
    wizard.imageFolder = dir.path() + "photos";
    std::vector<std::string> images;
    const std::string jpeg = test::MakeJpeg(40, 30);
    for (const std::string& name : names) images.push_back(dir.write("photos/" + name, jpeg));
    wizard.SetImages(images);
    window = std::make_unique<TfrmImageReview>(dm, wizard);
    QSignalSpy done(window.get(), &TfrmImageReview::ThumbnailsDone);
    dm.Dialogs().Show(*window);
    if (!done.wait(10000)) qFatal("no thumbnail run");
  }
  QListWidget& Albums() const { return *window->findChild<QListWidget*>("lvAlbums"); }
  int Selected() const { return window->lvThumbs->currentIndex().row(); }
  void Select(int row) {
    window->lvThumbs->selectionModel()->setCurrentIndex(window->Thumbs().index(row), QItemSelectionModel::ClearAndSelect);
  }
};

const std::vector<std::string> kTree = {"a.jpg", "b.jpg", "2025/Autumn/a.jpg", "2025/Autumn/c.jpg",
                                        "2025/Spring Walk/a.jpg"};

}  // namespace

class ReviewAlbumsTest : public QObject {
  Q_OBJECT

private slots:
  // A row per folder with photos, by its path, in list order; a flat folder shows no list.
  void albumsBesideTheThumbnails_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("albums");
    QTest::addColumn<QList<int>>("firsts");
    QStringList tree;
    for (const std::string& name : kTree) tree << QString::fromStdString(name);
    QTest::newRow("a tree") << tree << QStringList{"photos", "2025 \u203A Autumn", "2025 \u203A Spring Walk"}
                            << QList<int>{0, 2, 4};
    QTest::newRow("albums only") << QStringList{"2025/x/a.jpg", "2025/y/a.jpg"}
                                 << QStringList{"2025 \u203A x", "2025 \u203A y"} << QList<int>{0, 1};
    QTest::newRow("one folder") << QStringList{"a.jpg", "b.jpg"} << QStringList{"photos"} << QList<int>{0};
  }
  void albumsBesideTheThumbnails() {
    QFETCH(QStringList, names);
    QFETCH(QStringList, albums);
    QFETCH(QList<int>, firsts);
    std::vector<std::string> list;
    for (const QString& name : names) list.push_back(name.toStdString());
    Fixture f(list);
    QListWidget& shown = f.Albums();
    QStringList texts;
    for (int i = 0; i < shown.count(); ++i) texts << shown.item(i)->text();
    QCOMPARE(texts, albums);
    QCOMPARE(shown.isVisible(), albums.size() > 1);
    const std::vector<int>& rows = static_cast<TAlbumList&>(shown).FirstRows();
    QCOMPARE(QList<int>(rows.begin(), rows.end()), firsts);
    QCOMPARE(shown.currentRow(), 0);  // the first photo is selected: its album is current
  }

  // Each photo's texts are stored under its path below the images folder, the images folder's
  // own photos under their bare names: one name in two albums keeps two titles.
  void eachPhotoKeepsItsOwnTexts() {
    Fixture f(kTree);
    const struct {
      int row;
      const char* key;
      const char* title;
    } photos[] = {{0, "a.jpg", "Home"}, {2, "2025/Autumn/a.jpg", "Leaves"}, {4, "2025/Spring Walk/a.jpg", "Blossom"}};
    for (const auto& photo : photos) {
      f.Select(photo.row);
      f.window->ebTitle->setText(photo.title);
      f.window->btnSaveClick();
    }
    for (const auto& photo : photos) {
      QCOMPARE(f.window->Details()->Read(photo.key).title, QString(photo.title));
      QCOMPARE(f.window->Details()->Read(photo.key).ref, QString("a"));  // the file stem, as ever
      f.Select(photo.row);
      QCOMPARE(f.window->ebTitle->text(), QString(photo.title));
    }
    QCOMPARE(f.window->Details()->Read("Autumn/a.jpg").title, QString());
    f.window->close();
    const std::string file = test::ReadFile(f.dir.path() + "Data/User/Tree.dat");
    QVERIFY2(file.find("[2025/Spring Walk/a.jpg]") != std::string::npos, file.c_str());
  }

  // The keys move on from an album's last photo to the next album's first; the album list
  // follows, and choosing an album there selects its first photo.
  void movesAcrossAlbums() {
    Fixture f(kTree);
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QListView* list = f.window->lvThumbs;
    list->setFocus();
    f.Select(1);  // the images folder's last photo
    QCOMPARE(f.Albums().currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(f.Selected(), 2);
    QCOMPARE(f.Albums().currentRow(), 1);
    QCOMPARE(f.window->ebRef->text(), QString("a"));
    QTest::keyClick(list, Qt::Key_Left);
    QCOMPARE(f.Selected(), 1);
    QCOMPARE(f.Albums().currentRow(), 0);

    QTest::mouseClick(f.Albums().viewport(), Qt::LeftButton, {}, f.Albums().visualItemRect(f.Albums().item(2)).center());
    QCOMPARE(f.Selected(), 4);
    f.Albums().setFocus();
    QTest::keyClick(&f.Albums(), Qt::Key_Up);
    QCOMPARE(f.Selected(), 2);
    QCOMPARE(f.Albums().currentRow(), 1);
  }
};

PICTALON_QTEST_MAIN(ReviewAlbumsTest)
#include "ReviewAlbumsTest.moc"
