// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Gallery Images page's listing boxes, "Include sub-folders as albums" and "Include HEIC
// photos and videos", driven as a user would: kept in the gallery file's tail, the albums box
// only for Modern pages, and the image list and status line following the boxes and the
// settings of Gallery Options they depend on.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

#include <filesystem>

#include "GalleryFile.h"
#include "GalleryImages.h"
#include "Platform.h"
#include "QtTestMain.h"
#include "TestJpeg.h"
#include "TestSupport.h"
#include "WizardFixture.h"
#include "WizardFrame.h"

using namespace pictalon;
using namespace pictalon::test;
namespace fs = std::filesystem;

namespace {

// Photos in the root, a year folder without photos of its own holding two albums, HEIC photos
// and a clip beside the JPEGs, and a hidden folder that is no album.
struct TTree {
  TempDir dir;
  std::string root = dir.path() + "photos";
  TTree() {
    const std::string jpeg = MakeJpeg(40, 30);
    for (const char* name : {"a.jpg", "b.jpg", "2025/Spring Walk/d.jpg", "2025/Spring Walk/e.jpg",
                             "2025/Autumn/g.jpg", "2025/Autumn/h.jpg", ".hidden/x.jpg"})
      dir.write(std::string("photos/") + name, jpeg);
    dir.write("photos/c.HEIC", "not decoded while listed");
    dir.write("photos/i.mp4", "nor this");
    dir.write("photos/2025/Spring Walk/f.mov", "nor this");
  }
};

// A gallery of the tree with these settings, started in the wizard.
std::string TreeGallery(const TTree& tree, TPageStyle style, bool copies, const TGalleryTail& listing) {
  GallerySettings s = DefaultSettings();
  s.ImageFolder.set(tree.root);
  s.OutputFolder.set(InProgram("Output/Tree"));
  s.CopyImages.set(copies);
  TGalleryTail tail = listing;
  tail.PageStyle = style;
  std::string path;
  if (!WriteGalleryFile(GetUserDataFolder() + "Tree.pgs", s, tail, path)) qFatal("cannot write the gallery");
  return path;
}

TGalleryTail Listing(bool albums, bool heicAndVideo) {
  TGalleryTail tail;
  tail.Albums = albums;
  tail.HeicAndVideo = heicAndVideo;
  return tail;
}

QString Status(TfrmSetup& w) { return Child<QLabel>(w, "pnlImgStatus")->text(); }
QString Note(TfrmSetup& w) { return Child<QLabel>(w, "lblListingNote")->text(); }

}  // namespace

class AlbumsWizardTest : public QObject {
  Q_OBJECT

private slots:
  void init() { ResetProgramFolder(); }

  // Each box is kept under its own key; a gallery without them shows both off, and a new
  // gallery takes HEIC photos and videos.
  void boxesAreKeptInTheTail_data() {
    QTest::addColumn<bool>("albums");
    QTest::addColumn<bool>("heicAndVideo");
    QTest::newRow("neither") << false << false;
    QTest::newRow("albums") << true << false;
    QTest::newRow("HEIC and videos") << false << true;
    QTest::newRow("both") << true << true;
  }
  void boxesAreKeptInTheTail() {
    QFETCH(bool, albums);
    QFETCH(bool, heicAndVideo);
    TTree tree;
    const std::string path = TreeGallery(tree, TPageStyle::Modern, true, {});
    TStartedProgram started(path);
    TfrmSetup& w = started.wizard();
    QCheckBox* boxAlbums = Child<QCheckBox>(w, "cbAlbums");
    QCheckBox* boxHeic = Child<QCheckBox>(w, "cbHeicAndVideo");
    QVERIFY(!boxAlbums->isChecked() && !boxHeic->isChecked());
    if (albums) boxAlbums->click();
    if (heicAndVideo) boxHeic->click();
    w.SaveForm();
    GallerySettings s;
    TGalleryTail back;
    QVERIFY(ReadGalleryFile(path, s, back));
    QCOMPARE(back.Albums, albums);
    QCOMPARE(back.HeicAndVideo, heicAndVideo);

    w.OpenGallery(path);
    QCOMPARE(boxAlbums->isChecked(), albums);
    QCOMPARE(boxHeic->isChecked(), heicAndVideo);
    // Modern pages need a tail anyway; the boxes add a key each only when on.
    QCOMPARE(ReadFile(path).find("Albums=") != std::string::npos, albums);
    QCOMPARE(ReadFile(path).find("HeicAndVideo=") != std::string::npos, heicAndVideo);
  }

  void aNewGalleryTakesHeicAndVideos() {
    TStartedProgram started;
    TfrmSetup& w = started.wizard();
    started.dialogs->saveAnswers = {QString::fromStdString(GetUserDataFolder() + "Fresh.pgs")};
    w.btnNewClick();
    QVERIFY(Child<QCheckBox>(w, "cbHeicAndVideo")->isChecked());
    QVERIFY(!Child<QCheckBox>(w, "cbAlbums")->isChecked());
  }

  // What is listed and what the status line and the note say, from a gallery loaded with the
  // boxes set and from the boxes clicked on the page.
  void listingFollowsTheBoxes_data() {
    QTest::addColumn<bool>("modern");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<bool>("albums");
    QTest::addColumn<bool>("heicAndVideo");
    QTest::addColumn<int>("listed");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("note");
    const QString none;
    const auto leftOut = [](int n) {
      return QString::number(n) + " HEIC photos and clips left out: the pages can show them only as copies "
                                  "(\"Copy images to output folder\" on Gallery Options).";
    };
    const QString classic = "Albums are made for Modern pages only (\"Page style:\" on Gallery Options).";
    QTest::newRow("the folder's JPEGs") << true << true << false << false << 2 << "2 JPG images selected" << none;
    QTest::newRow("albums") << true << false << true << false << 6 << "6 JPG images selected in 3 albums" << none;
    QTest::newRow("HEIC left out without copies")
        << true << false << true << true << 6 << "6 JPG images selected in 3 albums" << leftOut(3);
    QTest::newRow("HEIC and clips with copies")
        << true << true << true << true << 9 << "9 photos and clips selected in 3 albums" << none;
    QTest::newRow("the folder's HEIC and clips") << true << true << false << true << 4 << "4 photos and clips selected" << none;
    QTest::newRow("no albums for Classic pages")
        << false << true << true << true << 4 << "4 photos and clips selected" << classic;
    QTest::newRow("Classic without copies")
        << false << false << true << true << 2 << "2 JPG images selected"
        << classic + "\n" + leftOut(2);
  }
  void listingFollowsTheBoxes() {
    QFETCH(bool, modern);
    QFETCH(bool, copies);
    QFETCH(bool, albums);
    QFETCH(bool, heicAndVideo);
    QFETCH(int, listed);
    QFETCH(QString, status);
    QFETCH(QString, note);
    TTree tree;
    const TPageStyle style = modern ? TPageStyle::Modern : TPageStyle::Classic;
    {
      TStartedProgram started(TreeGallery(tree, style, copies, Listing(albums, heicAndVideo)));
      TfrmSetup& w = started.wizard();
      QCOMPARE(int(w.ImageList().size()), listed);
      QCOMPARE(Status(w), status);
      QCOMPARE(Note(w), note);
      QCOMPARE(Child<QCheckBox>(w, "cbAlbums")->isEnabled(), modern);
    }
    TStartedProgram started(TreeGallery(tree, style, copies, {}));
    TfrmSetup& w = started.wizard();
    const std::uint64_t version = w.ImageListVersion();
    if (albums) Child<QCheckBox>(w, "cbAlbums")->click();
    if (heicAndVideo) Child<QCheckBox>(w, "cbHeicAndVideo")->click();
    QCOMPARE(int(w.ImageList().size()), listed);
    QCOMPARE(Status(w), status);
    QCOMPARE(Note(w), note);
    QVERIFY(w.ImageListVersion() != version || (!albums && !heicAndVideo));
    // Hidden folders are never albums, and an album's photos follow one another.
    for (const std::string& image : w.ImageList()) QVERIFY(image.find(".hidden") == std::string::npos);
  }

  // The page style and the copies are chosen on Gallery Options: the albums box and the list
  // follow the user's choice there at once.
  void listingFollowsGalleryOptions() {
    TTree tree;
    TStartedProgram started(TreeGallery(tree, TPageStyle::Classic, false, Listing(true, true)));
    TfrmSetup& w = started.wizard();
    QCheckBox* albums = Child<QCheckBox>(w, "cbAlbums");
    QVERIFY(albums->isChecked() && !albums->isEnabled());
    QCOMPARE(w.ImageList().size(), std::size_t(2));

    Child<QRadioButton>(w, "rbPageModern")->click();
    QVERIFY(albums->isEnabled());
    QCOMPARE(w.ImageList().size(), std::size_t(6));
    QCOMPARE(w.ImageList()[2], tree.root + "/2025/Autumn/g.jpg");  // "Autumn" before "Spring Walk"
    QVERIFY(Note(w).startsWith("3 HEIC photos and clips left out"));

    Child<QCheckBox>(w, "cbCopyImgs")->click();
    QCOMPARE(w.ImageList().size(), std::size_t(9));
    QCOMPARE(Note(w), QString());

    Child<QRadioButton>(w, "rbPageClassic")->click();
    QVERIFY(!albums->isEnabled() && albums->isChecked());
    QCOMPARE(w.ImageList().size(), std::size_t(4));
    w.SaveForm();
    GallerySettings s;
    TGalleryTail back;
    QVERIFY(ReadGalleryFile(w.CurrentGalleryFile(), s, back));
    QVERIFY(back.Albums && back.PageStyle == TPageStyle::Classic);  // kept for Modern pages later
  }

  // Chosen files keep working: with HEIC photos and videos the dialog offers them, and they
  // join as a folder's would.
  void chosenFilesFollowTheHeicBox() {
    TTree tree;
    TStartedProgram started(TreeGallery(tree, TPageStyle::Modern, true, Listing(false, true)));
    TfrmSetup& w = started.wizard();
    TGalleryImagesPage& g = *Child<TGalleryImagesPage>(w, "tsGallery");
    const QString root = QString::fromStdString(tree.root);
    started.dialogs->openAnswers = {{root + "/a.jpg", root + "/c.HEIC"}};
    g.ebImgFolderAltBtnClick();
    QVERIFY(started.dialogs->lastOpen.filter.contains("*.heic") && started.dialogs->lastOpen.filter.contains("*.MOV"));
    QCOMPARE(w.ImageList().size(), std::size_t(2));
    Child<QCheckBox>(w, "cbHeicAndVideo")->click();
    QCOMPARE(w.ImageList(), std::vector<std::string>{tree.root + "/a.jpg"});
    QCOMPARE(Child<QLineEdit>(w, "ebImgFolder")->text(), root + "/");
    g.ebImgFolderAltBtnClick();  // no answer: the choice stands
    QCOMPARE(started.dialogs->lastOpen.filter, QString("JPG Images (*.jpg)"));
  }
};

PICTALON_QTEST_MAIN(AlbumsWizardTest)
#include "AlbumsWizardTest.moc"
