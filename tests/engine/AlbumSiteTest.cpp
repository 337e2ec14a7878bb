// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A gallery of a tree of folders, made by the real pictgen: the site is walked from its first page
// by following its links, as a visitor would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "GalleryFile.h"
#include "Helpers.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TypeDef.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// An attribute value as a browser reads it, then as a path on disk: character references and
// percent escapes undone.
std::string PathOfAddress(std::string value) {
  const std::pair<const char*, const char*> references[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [reference, text] : references)
    for (std::size_t at; (at = value.find(reference)) != std::string::npos;) value.replace(at, std::strlen(reference), text);
  std::string path;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '%' && i + 2 < value.size()) {
      path += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      path += value[i];
    }
  }
  return path;
}

// Every page reached from first by its links, each link and picture checked on disk on the way.
struct TWalk {
  std::set<std::string> pages;   // as canonical paths
  std::vector<std::string> missing;  // "page: address" of a link or picture not on disk
};

// The values of every href and src attribute of html.
std::vector<std::string> Addresses(const std::string& html) {
  std::vector<std::string> found;
  for (const char* name : {" href=\"", " src=\""}) {
    for (std::size_t at = html.find(name); at != std::string::npos; at = html.find(name, at + 1)) {
      const std::size_t start = at + std::strlen(name);
      found.push_back(html.substr(start, html.find('"', start) - start));
    }
  }
  return found;
}

TWalk Walk(const std::string& first) {
  TWalk walk;
  std::vector<std::string> queue{fs::canonical(first).string()};
  while (!queue.empty()) {
    const std::string page = queue.back();
    queue.pop_back();
    if (!walk.pages.insert(page).second) continue;
    const std::string html = ReadFile(page), folder = fs::path(page).parent_path().string() + "/";
    for (const std::string& address : Addresses(html)) {
      if (address.find("://") != std::string::npos || address.empty() || address[0] == '#') continue;
      const std::string path = PathOfAddress(address), target = path[0] == '/' ? path : folder + path;
      if (!fs::exists(target)) {
        walk.missing.push_back(page + ": " + address);
      } else if (fs::path(target).extension() == ".html") {
        queue.push_back(fs::canonical(target).string());
      }
    }
  }
  return walk;
}

std::set<std::string> PagesOnDisk(const std::string& folder) {
  std::set<std::string> pages;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".html") pages.insert(fs::canonical(entry.path()).string());
  return pages;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class AlbumSiteTest : public testing::Test {
protected:
  AlbumSiteTest() {
    fs::copy_file(PICTGEN_PROGRAM, dir.path() + "pictgen");
    fs::copy_file(ENGINE_LIBRARY, dir.path() + fs::path(ENGINE_LIBRARY).filename().string());
    for (const char* data : {"Data", "Templates"})
      fs::copy(std::string(PICTALON_DATA_DIR) + "/" + data, dir.path() + data, fs::copy_options::recursive);
    // The tree: photos in the root; a year without photos of its own holding two albums, one of
    // two pages, with a photo name in both; an empty and a hidden folder; a link back up.
    const std::pair<const char*, int> photos[] = {
        {"root1.jpg", 40},          {"root2.jpg", 40},          {"2025/Spring Walk/a1.jpg", 40},
        {"2025/Spring Walk/a2.jpg", 40}, {"2025/Spring Walk/a3.jpg", 40}, {"2025/Spring Walk/a4.jpg", 40},
        {"2025/Spring Walk/same.jpg", 48}, {"2025/Zürich, Summer/same.jpg", 56}, {".hidden/h.jpg", 40},
        {"2025/Zürich, Summer/z1.jpg", 40},
    };
    for (const auto& [name, width] : photos) dir.write(std::string("photos/") + name, test::MakeJpeg(width, 30));
    fs::create_directories(dir.path() + "photos/Empty");
    fs::create_directory_symlink("../..", dir.path() + "photos/2025/Spring Walk/up");
    ApplyDefaultSettings(settings, dir.path());
    settings.ImageFolder.set(dir.path() + "photos");
    settings.OutputFolder.set(dir.path() + "Output");
    settings.TitleText.set("Our <b>Photos</b>");
    settings.Rows.set(2);
    settings.Columns.set(2);
    settings.CopyImages.set(true);
    tail.PageStyle = TPageStyle::Modern;
    tail.Albums = true;
  }

  void Generate() {
    std::string written;
    ForceDirectories(dir.path() + "Data/User");
    ASSERT_TRUE(WriteGalleryFile(gallery(), settings, tail, written));
    const std::string out = dir.path() + "stdout.txt";
    const int raw = std::system(("'" + dir.path() + "pictgen' '" + gallery() + "' >'" + out + "' 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << ReadFile(out);
    ASSERT_EQ(ReadFile(out), output() + "gallery1.html\n");
  }
  std::string gallery() const { return dir.path() + "Data/User/Tree.pgs"; }
  std::string output() const { return dir.path() + "Output/"; }
  // The folder of the album whose pages hold text, relative to the output folder.
  std::string AlbumWith(const std::string& text) const {
    for (const std::string& page : PagesOnDisk(output()))
      if (ReadFile(page).find(text) != std::string::npos)
        return fs::relative(fs::path(page).parent_path(), output()).string() + "/";
    return "";
  }

  test::TempDir dir;
  GallerySettings settings{};
  TGalleryTail tail;
};

TEST_F(AlbumSiteTest, EveryPageIsReachedAndEveryLinkAndPictureIsThere) {
  Generate();
  const TWalk walk = Walk(output() + "gallery1.html");
  EXPECT_EQ(walk.missing, std::vector<std::string>{});
  EXPECT_EQ(walk.pages, PagesOnDisk(output()));
  // The root, the year, the two albums and the second page of the album of five.
  EXPECT_EQ(walk.pages.size(), 5u);
  for (const std::string& page : walk.pages) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(fs::exists(fs::path(page).parent_path() / "gallery-list.js"));
  }
  EXPECT_FALSE(fs::exists(output() + "albums/empty"));
  EXPECT_EQ(ReadFile(output() + "gallery1.html").find("h.jpg"), std::string::npos);
}

TEST_F(AlbumSiteTest, CardsTrailsAndCopiesPerAlbum) {
  Generate();
  const std::string root = ReadFile(output() + "gallery1.html");
  EXPECT_EQ(Count(root, "<li class=\"md-album\">"), 1u) << root;
  EXPECT_NE(root.find("<span class=\"md-album-name\">2025</span></a><p>7 photos</p>"), std::string::npos);
  EXPECT_EQ(root.find("md-trail"), std::string::npos);

  const std::string year = AlbumWith(">2025</span></li>");
  ASSERT_FALSE(year.empty());
  const std::string yearPage = ReadFile(output() + year + "gallery1.html");
  EXPECT_LT(yearPage.find(">Spring Walk</span></a><p>5 photos</p>"), yearPage.find(">Zürich, Summer</span></a><p>2 photos</p>"));
  EXPECT_EQ(yearPage.find("md-grid"), std::string::npos) << "an album of albums only shows no empty grid";

  const std::string walk = AlbumWith("<span aria-current=\"page\">Spring Walk</span>");
  ASSERT_FALSE(walk.empty());
  const std::string walkPage = ReadFile(output() + walk + "gallery1.html");
  const std::string trail = "<nav class=\"md-trail\" aria-label=\"Albums\"><ol><li><a href=\"../../gallery1.html\">Our Photos</a>"
                            "<span aria-hidden=\"true\"> \u203a </span></li><li><a href=\"../../" +
                            year + "gallery1.html\">2025</a><span aria-hidden=\"true\"> \u203a </span></li>"
                            "<li><span aria-current=\"page\">Spring Walk</span></li></ol></nav>";
  EXPECT_NE(walkPage.find(trail), std::string::npos) << walkPage;
  EXPECT_NE(walkPage.find("href=\"../../pictalon.css\""), std::string::npos);
  EXPECT_TRUE(fs::exists(output() + walk + "gallery2.html"));

  // One name in two albums: two copies, each of its own photo.
  const std::string zurich = AlbumWith("<span aria-current=\"page\">Zürich, Summer</span>");
  ASSERT_FALSE(zurich.empty());
  EXPECT_EQ(ReadFile(output() + walk + "gallimgs/same.jpg"), ReadFile(dir.path() + "photos/2025/Spring Walk/same.jpg"));
  EXPECT_EQ(ReadFile(output() + zurich + "gallimgs/same.jpg"), ReadFile(dir.path() + "photos/2025/Zürich, Summer/same.jpg"));
  EXPECT_FALSE(fs::exists(output() + "gallimgs/same.jpg"));
}

// A root without photos of its own is no empty gallery: its one page shows its albums' cards.
TEST_F(AlbumSiteTest, ARootWithoutPhotosOfItsOwnShowsItsAlbums) {
  fs::remove(dir.path() + "photos/root1.jpg");
  fs::remove(dir.path() + "photos/root2.jpg");
  Generate();
  const std::string root = ReadFile(output() + "gallery1.html");
  EXPECT_EQ(Count(root, "<li class=\"md-album\">"), 1u);
  EXPECT_EQ(root.find("md-grid"), std::string::npos);
  EXPECT_FALSE(fs::exists(output() + "gallery2.html"));
  EXPECT_EQ(Walk(output() + "gallery1.html").pages.size(), 5u);
}

// A title typed under a photo's path relative to the images folder reaches that photo only; a
// bare name reaches none of the albums' photos of that name.
TEST_F(AlbumSiteTest, DetailsByRelativePathReachOnlyTheirPhoto) {
  dir.write("Data/User/Tree.dat",
            "[2025/Spring Walk/same.jpg]\r\nTitle=Walk title\r\n[same.jpg]\r\nTitle=Bare title\r\n"
            "[root1.jpg]\r\nTitle=Root title\r\n");
  Generate();
  std::string site;
  for (const std::string& page : PagesOnDisk(output())) site += ReadFile(page);
  EXPECT_EQ(Count(site, "Title: Walk title"), 1u);
  EXPECT_EQ(Count(site, "Title: Root title"), 1u);
  EXPECT_EQ(Count(site, "Bare title"), 0u);
  const std::string zurich = AlbumWith("<span aria-current=\"page\">Zürich, Summer</span>");
  EXPECT_EQ(ReadFile(output() + zurich + "gallery-list.js").find("title"), std::string::npos);
}

// Without the key, or with it over a folder without sub-folders, the pages are a gallery of one
// folder's, byte for byte.
TEST_F(AlbumSiteTest, WithoutAlbumsThePagesAreTheFoldersOwn) {
  tail.Albums = false;
  Generate();
  EXPECT_FALSE(fs::exists(output() + "albums"));
  std::map<std::string, std::string> flat;
  for (const std::string& page : PagesOnDisk(output())) flat[fs::path(page).filename()] = ReadFile(page);
  EXPECT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat["gallery1.html"].find("md-album"), std::string::npos);

  fs::remove_all(dir.path() + "photos/2025");
  fs::remove_all(output());
  tail.Albums = true;
  Generate();
  EXPECT_EQ(ReadFile(output() + "gallery1.html"), flat["gallery1.html"]);
}

}  // namespace
}  // namespace pictalon
