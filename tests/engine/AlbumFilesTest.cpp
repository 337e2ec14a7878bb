// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A site with albums: the files it publishes (each album's pages, list of pictures and copies),
// the names a publish may delete, and what a run removes that an album which is gone left in the
// output folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GalleryFile.h"
#include "GoneAlbums.h"
#include "Helpers.h"
#include "Platform.h"
#include "SiteFiles.h"
#include "TestJpeg.h"
#include "TestSupport.h"
#include "WebCopies.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;

// Photos of the root (two pages of two), a year folder without photos of its own holding two
// albums, and a photo name in the root and in an album.
struct TAlbumSite {
  test::TempDir dir;
  GallerySettings settings{};
  TGalleryTail tail;
  std::vector<std::string> images;

  TAlbumSite() {
    ApplyDefaultSettings(settings, dir.path());
    settings.ImageFolder.set(dir.path() + "photos");
    settings.OutputFolder.set(dir.path() + "out/");
    settings.Rows.set(1);
    settings.Columns.set(2);
    settings.CopyImages.set(true);
    tail.PageStyle = TPageStyle::Modern;
    tail.Albums = true;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "2025/Spring/a.jpg", "2025/Autumn/x.jpg"})
      images.push_back(dir.path() + "photos/" + name);
  }
  void Write(const std::vector<std::string>& names) const {
    for (const std::string& name : names) dir.write("out/" + name, name);
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const TSiteFile& file : SiteFiles(settings, tail, images)) names.push_back(file.name + (file.page ? " (page)" : ""));
    return names;
  }
};

const std::vector<std::string> kRootFiles = {"pictalon.css", "gallery-list.js", "gallimgs/a.jpg", "gallimgs/b.jpg",
                                             "gallimgs/c.jpg", "gallery1.html", "gallery2.html"};
const std::vector<std::string> kAlbumFiles = {
    "albums/2025/gallery-list.js",   "albums/2025-spring/gallery-list.js", "albums/2025-spring/gallimgs/a.jpg",
    "albums/2025-autumn/gallery-list.js", "albums/2025-autumn/gallimgs/x.jpg", "albums/2025/gallery1.html",
    "albums/2025-spring/gallery1.html",   "albums/2025-autumn/gallery1.html"};

// Each album adds its list, its copies and its pages by its own photos (one for an album of
// albums alone), pictures before pages; what else lies in its folder is the user's.
TEST(AlbumSiteFilesTest, EachAlbumAddsItsPagesListAndCopies) {
  TAlbumSite site;
  site.Write(kRootFiles);
  site.Write(kAlbumFiles);
  site.Write({"albums/2025/gallery2.html", "albums/2025-spring/notes.txt", "albums/2025-spring/pictalon.css",
              "albums/2025-spring/gallimgs/b.jpg", "albums/gone/gallery1.html"});
  const std::vector<std::string> expected = {
      "pictalon.css", "gallery-list.js", "gallimgs/a.jpg", "gallimgs/b.jpg", "gallimgs/c.jpg",
      "albums/2025/gallery-list.js", "albums/2025-spring/gallery-list.js", "albums/2025-spring/gallimgs/a.jpg",
      "albums/2025-autumn/gallery-list.js", "albums/2025-autumn/gallimgs/x.jpg", "gallery1.html (page)",
      "gallery2.html (page)", "albums/2025/gallery1.html (page)", "albums/2025-spring/gallery1.html (page)",
      "albums/2025-autumn/gallery1.html (page)"};
  EXPECT_EQ(site.Listed(), expected);
  for (const TSiteFile& file : SiteFiles(site.settings, site.tail, site.images)) EXPECT_TRUE(IsSiteFileName(file.name)) << file.name;

  // Without albums, or with Classic pages, the root alone: the tree's photos on its pages.
  const struct {
    const char* what;
    bool albums;
    TPageStyle style;
    std::size_t pages;
  } roots[] = {{"albums off", false, TPageStyle::Modern, 3}, {"Classic pages", true, TPageStyle::Classic, 3}};
  site.Write({"gallery3.html"});
  for (const auto& c : roots) {
    SCOPED_TRACE(c.what);
    site.tail.Albums = c.albums;
    site.tail.PageStyle = c.style;
    for (const std::string& name : site.Listed()) EXPECT_EQ(name.rfind("albums/", 0), std::string::npos) << name;
    std::size_t pages = 0;
    for (const TSiteFile& file : SiteFiles(site.settings, site.tail, site.images)) pages += file.page;
    EXPECT_EQ(pages, c.pages);
  }
}

// An album's web copies are listed from its own copies record, as the root's are.
TEST(AlbumSiteFilesTest, AnAlbumsCandidatesComeFromItsOwnRecord) {
  TAlbumSite site;
  site.tail.ResizeCopies = true;
  const std::string copies = site.dir.path() + "out/albums/2025-spring/gallimgs/";
  site.Write({"albums/2025-spring/gallimgs/a.jpg", "albums/2025-spring/gallimgs/cells/a.jpg",
              "albums/2025-spring/gallimgs/w400/a.jpg", "albums/2025-spring/gallimgs/w400/a.jpg.webp"});
  TCopyRecord entry;
  entry.stamp = "1 2 plain";
  entry.cell = true;
  entry.widths = {400};
  entry.webp = true;
  WriteCopiesRecord(copies, {{"a.jpg", entry}});
  const std::vector<std::string> listed = site.Listed();
  for (const char* name : {"albums/2025-spring/gallimgs/cells/a.jpg", "albums/2025-spring/gallimgs/w400/a.jpg",
                           "albums/2025-spring/gallimgs/w400/a.jpg.webp"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
}

// A copy in an album that records where it was taken is counted as the root's are.
TEST(AlbumSiteFilesTest, AlbumPicturesWithGpsAreCounted) {
  TAlbumSite site;
  site.dir.write("out/albums/2025-autumn/gallimgs/x.jpg",
                 test::WithApp1(test::MakeJpeg(40, 30), test::ExifPayload(1, false, true)));
  site.dir.write("out/gallimgs/a.jpg", test::MakeJpeg(40, 30));
  const std::vector<TSiteFile> files = SiteFiles(site.settings, site.tail, site.images);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(SitePicturesWithGps(site.settings.OutputFolder.get(), files), 1u);
}

TEST(AlbumSiteFilesTest, AlbumNamesKeepTheGuarantees) {
  const struct {
    std::string name;
    bool site;
  } cases[] = {
      {"albums/2025-spring/gallery1.html", true},
      {"albums/album-2/gallery12.html", true},
      {"albums/a/gallery-list.js", true},
      {"albums/a/gallimgs/x.jpg", true},
      {"albums/a/gallimgs/cells/x.jpg", true},
      {"albums/a/gallimgs/w400/x.jpg.webp", true},
      {"albums/" + std::string(255, 'a') + "/gallery1.html", true},
      {"albums/" + std::string(256, 'a') + "/gallery1.html", false},
      {"albums/../gallery1.html", false},
      {"albums/./gallery1.html", false},
      {"albums/../../x/gallery1.html", false},
      {"albums//gallery1.html", false},
      {"albums/Spring/gallery1.html", false},
      {"albums/-a/gallery1.html", false},
      {"albums/a b/gallery1.html", false},
      {"albums/a/b/gallery1.html", false},
      {"albums/a/pictalon.css", false},
      {"albums/a/notes.txt", false},
      {"albums/a/gallimgs/../x.jpg", false},
      {"albums/a/gallimgs/.pictalon-copies", false},
      {"albums/a/gallimgs/w401/x.jpg", false},
      {"albums/.pictalon-albums", false},
      {"albums/a/.pictalon.sha256", false},
      {"albums/a", false},
      {"albums/a/", false},
      {"albums/gallery1.html", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSiteFileName(c.name), c.site) << c.name;
}

// After a run: what a gone album's folder held of Pictalon's goes, a current album and a user's
// file stay, and a record naming anything but a plain album folder leads nowhere.
TEST(GoneAlbumsTest, OnlyWhatAGoneAlbumLeftIsRemoved) {
  const struct {
    const char* what;
    std::string record;
    std::vector<std::string> before;
    std::vector<std::string> after;  // what stays of before
    std::vector<std::string> gone;   // folders no longer there
  } cases[] = {
      {"a gone album", "spring\n",
       {"albums/spring/gallery1.html", "albums/spring/gallery2.html", "albums/spring/gallery-list.js",
        "albums/spring/gallimgs/a.jpg", "albums/spring/gallimgs/cells/a.jpg", "albums/spring/gallimgs/w400/a.jpg"},
       {},
       {"albums/spring"}},
      {"a current album", "autumn\n", {"albums/autumn/gallery1.html", "albums/autumn/gallimgs/a.jpg"},
       {"albums/autumn/gallery1.html", "albums/autumn/gallimgs/a.jpg"}, {}},
      {"a user's file", "spring\n",
       {"albums/spring/gallery1.html", "albums/spring/notes.txt", "albums/spring/gallimgs/mine.jpg"},
       {"albums/spring/notes.txt", "albums/spring/gallimgs/mine.jpg"}, {}},
      {"a copy the record does not list", "spring\n", {"albums/spring/gallimgs/b.jpg"}, {"albums/spring/gallimgs/b.jpg"}, {}},
      {"a name out of the albums", "../x\n..\n.\n/tmp\nx/../..\n", {"x/gallery1.html", "gallery1.html"},
       {"x/gallery1.html", "gallery1.html"}, {}},
      {"a damaged record", std::string("spr\0ing\nSpring\n-a\n", 18), {"albums/spring/gallery1.html"},
       {"albums/spring/gallery1.html"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string out = dir.path() + "out/";
    for (const std::string& name : c.before) dir.write("out/" + name, name);
    dir.write("out/" + std::string(kAlbumsRecord), c.record);
    if (fs::exists(out + "albums/spring/gallimgs")) {
      TCopyRecord entry;
      entry.stamp = "1 2";
      entry.cell = true;
      entry.widths = {400};
      WriteCopiesRecord(out + "albums/spring/gallimgs/", {{"a.jpg", entry}});
    }
    TAlbum root, autumn;
    autumn.folder = "albums/autumn/";
    RemoveGoneAlbums(out, {root, autumn});
    for (const std::string& name : c.before) {
      const bool stays = std::find(c.after.begin(), c.after.end(), name) != c.after.end();
      EXPECT_EQ(fs::exists(out + name), stays) << name;
    }
    for (const std::string& folder : c.gone) EXPECT_FALSE(fs::exists(out + folder)) << folder;
    EXPECT_EQ(test::ReadFile(out + kAlbumsRecord), "autumn\n");
  }
}

// A recorded album folder that is a link is not gone through, and turning albums off removes
// the albums' folders the same way, the record with them.
TEST(GoneAlbumsTest, LinksAreNotFollowedAndNoAlbumsRemovesThemAll) {
  test::TempDir dir;
  const std::string out = dir.path() + "out/";
  dir.write("elsewhere/gallery1.html", "the user's");
  dir.write("out/albums/autumn/gallery1.html", "page");
  dir.write("out/" + std::string(kAlbumsRecord), "linked\nautumn\n");
  fs::create_directory_symlink(dir.path() + "elsewhere", out + "albums/linked");
  RemoveGoneAlbums(out, std::vector<TAlbum>(1));
  EXPECT_EQ(test::ReadFile(dir.path() + "elsewhere/gallery1.html"), "the user's");
  EXPECT_TRUE(fs::is_symlink(out + "albums/linked"));
  EXPECT_FALSE(fs::exists(out + "albums/autumn"));
  EXPECT_FALSE(fs::exists(out + kAlbumsRecord));

  // The albums folder itself a link: nothing is read through it.
  fs::remove(out + "albums/linked");
  fs::remove(out + "albums");
  dir.write("elsewhere/.pictalon-albums", "spring\n");
  dir.write("elsewhere/spring/gallery1.html", "the user's");
  fs::create_directory_symlink(dir.path() + "elsewhere", out + "albums");
  RemoveGoneAlbums(out, std::vector<TAlbum>(1));
  EXPECT_EQ(test::ReadFile(dir.path() + "elsewhere/spring/gallery1.html"), "the user's");
}

// Through pictgen: a run that generated its pages tidies the album folders, so a gallery whose
// albums are turned off loses the ones an earlier run recorded; a run that fails touches none.
TEST(GoneAlbumsTest, PictgenRunWithoutAlbumsRemovesTheirFolders) {
  test::TempDir dir;
  for (const char* file : {PICTGEN_PROGRAM, ENGINE_LIBRARY})
    fs::copy_file(file, dir.path() + fs::path(file).filename().string());
  dir.write("Data/pictalon.css", "body {\r\n}\r\n");
  dir.write("Data/gallerycell6.css", ".gallerycell {\r\n}\r\n");
  GallerySettings settings{};
  ApplyDefaultSettings(settings, dir.path());
  settings.ImageFolder.set(dir.path() + "photos");
  dir.write("photos/a.jpg", test::MakeJpeg(40, 30));
  const std::string gallery = dir.path() + "Data/User/Trip.pgs";
  ForceDirectories(dir.path() + "Data/User");
  std::string written;
  ASSERT_TRUE(WriteGalleryFile(gallery, settings, TGalleryTail{}, written));
  const std::string page = dir.path() + "Output/albums/spring/gallery1.html";
  for (const bool templateThere : {false, true}) {
    SCOPED_TRACE(templateThere);
    if (templateThere) dir.write("Templates/PictBase.html", "<#gentag><#gallery>");
    dir.write("Output/albums/spring/gallery1.html", "from a run with albums");
    dir.write("Output/albums/.pictalon-albums", "spring\n");
    const std::string command = "'" + dir.path() + "pictgen' '" + gallery + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status == 0, templateThere);
    EXPECT_EQ(fs::exists(page), !templateThere);
  }
  EXPECT_FALSE(fs::exists(dir.path() + "Output/albums"));
  EXPECT_TRUE(fs::exists(dir.path() + "Output/gallery1.html"));
}

}  // namespace
}  // namespace pictalon
