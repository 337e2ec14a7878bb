// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Albums.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "MediaFiles.h"
#include "TestSupport.h"

namespace pictalon {
namespace {

using test::TempDir;
using Lines = std::vector<std::string>;

// A photo tree as people keep one, with what a walk must pass over or see only once.
struct TreeFixture {
  TempDir dir;
  // Members start in declaration order, so dir must stay above root, which is built from
  // dir.path(); swapping them would read an unconstructed TempDir.
  std::string root = dir.path() + "photos/";
  TreeFixture() {
    // Eleven files with one byte each give mixed-case extensions, a video, a text file, a hidden
    // folder, a folder holding no pictures, and an out/ folder that can be left out as the
    // gallery's output.
    for (const char* name :
         {"photos/b.jpg", "photos/a.JPG", "photos/clip.mov", "photos/2025/10 Autumn/x.jpg",
          "photos/2025/2 Spring/IMG_1.jpg", "photos/2025/2 Spring/IMG_2.jpg", "photos/2025/2 Spring/notes.txt",
          "photos/Zürich, 2024/IMG_1.jpg", "photos/.hidden/h.jpg", "photos/empty/none/readme.txt",
          "photos/out/gallery-copy.jpg"})
      dir.write(name, "x");
    // The link points back at photos/, so a walk that follows it without checks would never end.
    std::filesystem::create_directory_symlink("..", root + "2025/loop");  // back up: a loop
    // This link reaches the same folder by a second name; the expected lists below show its two
    // images only once, under "2 Spring".
    std::filesystem::create_directory_symlink("2 Spring", root + "2025/again");  // a second way
  }
};

// Each case sets TListing's albums, heicAndVideo and outputFolder in that order. The defaults list
// only top-level JPEGs, and the extension test ignores case. Turning on heicAndVideo adds
// clip.mov. Turning on albums walks subfolders after the top-level files, in natural order, so "2
// Spring" comes before "10 Autumn". Giving an output folder drops out/gallery-copy.jpg. The hidden
// folder and notes.txt appear in no case.
TEST(Albums, ATreeIsListedFolderByFolderOnceAndWithoutHiddenOrOutputFolders) {
  TreeFixture tree;
  const std::string& r = tree.root;
  struct Case {
    TListing how;
    Lines expected;
  } cases[] = {
      {{}, {r + "a.JPG", r + "b.jpg"}},
      {{false, true, ""}, {r + "a.JPG", r + "b.jpg", r + "clip.mov"}},
      {{true, false, r + "out/"},
       {r + "a.JPG", r + "b.jpg", r + "2025/2 Spring/IMG_1.jpg", r + "2025/2 Spring/IMG_2.jpg",
        r + "2025/10 Autumn/x.jpg", r + "Zürich, 2024/IMG_1.jpg"}},
      {{true, false, ""},
       {r + "a.JPG", r + "b.jpg", r + "2025/2 Spring/IMG_1.jpg", r + "2025/2 Spring/IMG_2.jpg",
        r + "2025/10 Autumn/x.jpg", r + "out/gallery-copy.jpg", r + "Zürich, 2024/IMG_1.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.how.albums << c.how.heicAndVideo << c.how.outputFolder);
    Lines list;
    ListGalleryImages(tree.root, c.how, list);
    EXPECT_EQ(list, c.expected);
  }
}

// The last image lies outside /p and lands in the root album. That is why the root holds photos
// {0, 7}, with total 8 counting every descendant.
TEST(Albums, TheTreeComesFromTheListWithUniqueFolderNames) {
  const std::string r = "/p/";
  const Lines images = {r + "a.jpg", r + "2025/2 Spring/1.jpg", r + "2025/2 Spring/2.jpg",
                        r + "2025/10 Autumn/1.jpg", r + "2025-10-autumn/1.jpg", r + "Zürich, Ærø/1.jpg",
                        r + "日本/1.jpg", "/elsewhere/b.jpg"};
  // Albums come out depth first. Each photo index points into images, and each parent index points
  // into the returned vector.
  const std::vector<TAlbum> albums = AlbumTree("/p", images);
  struct Expected {
    std::string path, name, folder;
    std::size_t parent;
    std::vector<std::size_t> photos;
    // folder is a slug: lowercased, with spaces and slashes as hyphens and letters like ü, Æ and ø
    // spelled plainly. A name with no Latin letters becomes "album". "2025-10-autumn" sorts before
    // "2025/10 Autumn" by bytes ('-' is below '/'), so it keeps the plain slug and the other one
    // gets "-2".
    std::size_t total;
  } expected[] = {
      {"", "", "", kNoAlbum, {0, 7}, 8},
      {"2025", "2025", "albums/2025/", 0, {}, 3},
      {"2025/2 Spring", "2 Spring", "albums/2025-2-spring/", 1, {1, 2}, 2},
      {"2025/10 Autumn", "10 Autumn", "albums/2025-10-autumn-2/", 1, {3}, 1},  // named after the next, by path
      {"2025-10-autumn", "2025-10-autumn", "albums/2025-10-autumn/", 0, {4}, 1},
      {"Zürich, Ærø", "Zürich, Ærø", "albums/zurich-aero/", 0, {5}, 1},
      {"日本", "日本", "albums/album/", 0, {6}, 1},
  };
  // ASSERT stops the test before the loop can index past a shorter vector.
  ASSERT_EQ(albums.size(), std::size(expected));
  for (std::size_t i = 0; i < albums.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(albums[i].path, expected[i].path);
    EXPECT_EQ(albums[i].name, expected[i].name);
    EXPECT_EQ(albums[i].folder, expected[i].folder);
    EXPECT_EQ(albums[i].parent, expected[i].parent);
    EXPECT_EQ(albums[i].photos, expected[i].photos);
    EXPECT_EQ(albums[i].total, expected[i].total);
  }
  EXPECT_EQ(albums[0].children, (std::vector<std::size_t>{1, 4, 5, 6}));
  EXPECT_EQ(albums[1].children, (std::vector<std::size_t>{2, 3}));  // "2" before "10"
}

TEST(Albums, NamesInNaturalOrderAndDetailsKeys) {
  // Each name must sort strictly before the next. Digit runs compare as numbers, so "1" and "001a"
  // tie on 1 and the shorter name wins. "a9" comes before "A10" because 9 < 10 regardless of case,
  // and "Ä" sorts after the ASCII letters.
  const Lines sorted = {"1", "001a", "2", "2 Spring", "10", "10 Autumn", "a9", "A10", "b", "Ä"};
  for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
    SCOPED_TRACE(sorted[i]);
    EXPECT_TRUE(NaturalLess(sorted[i], sorted[i + 1]));
    EXPECT_FALSE(NaturalLess(sorted[i + 1], sorted[i]));
  }
  EXPECT_TRUE(NaturalLess("A", "a"));  // ties by bytes, so an order is total
  EXPECT_FALSE(NaturalLess("a", "a"));

  // The key is the image path relative to the folder, whether or not the folder ends in '/'. When
  // the folder is empty or is not a whole-component prefix, as with "/p" against "/px/", only the
  // file name remains.
  struct Case {
    const char *folder, *image, *key;
  } cases[] = {
      {"/p", "/p/IMG_1.jpg", "IMG_1.jpg"},
      {"/p/", "/p/2025/Spring Walk/IMG_1.jpg", "2025/Spring Walk/IMG_1.jpg"},
      {"/p", "/px/IMG_1.jpg", "IMG_1.jpg"},
      {"", "/p/IMG_1.jpg", "IMG_1.jpg"},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageDetailsKey(c.folder, c.image), c.key) << c.image;
}

// Kinds ignore case: jpg is Jpeg, heic and heif are Heic, and mov, mp4 and m4v are Video. "jpeg"
// is None, and so is ".mp4" with no stem. A picture copy keeps the name unless the kind is Heic or
// Video, in which case ".jpg" is appended. A video copy appends ".mp4" unless the name already
// ends in it in any case.
TEST(MediaFiles, KindsAndCopyNames) {
  struct Case {
    const char* name;
    TMediaKind kind;
    const char *picture, *video;
  } cases[] = {
      {"a.jpg", TMediaKind::Jpeg, "a.jpg", "a.jpg.mp4"},
      {"A.HEIC", TMediaKind::Heic, "A.HEIC.jpg", "A.HEIC.mp4"},
      {"b.heif", TMediaKind::Heic, "b.heif.jpg", "b.heif.mp4"},
      {"c.MOV", TMediaKind::Video, "c.MOV.jpg", "c.MOV.mp4"},
      {"d.Mp4", TMediaKind::Video, "d.Mp4.jpg", "d.Mp4"},
      {"e.m4v", TMediaKind::Video, "e.m4v.jpg", "e.m4v.mp4"},
      {"f.jpeg", TMediaKind::None, "f.jpeg", "f.jpeg.mp4"},
      {".mp4", TMediaKind::None, ".mp4", ".mp4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MediaKindOf(c.name), c.kind);
    EXPECT_EQ(PictureCopyName(c.name), c.picture);
    EXPECT_EQ(VideoCopyName(c.name), c.video);
  }
}

}  // namespace
}  // namespace pictalon
