// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC photos through pictgen, as phones write them (made by make-heic-photos.sh): each becomes a
// JPEG copy the pages show, upright by the container's word, with its own title and no GPS; a
// damaged one is left out and named, and the run succeeds for the rest.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Exif.h"
#include "GalleryFile.h"
#include "Helpers.h"
#include "Platform.h"
#include "TestJpeg.h"
#include "SiteFiles.h"
#include "TestSupport.h"
#include "WebCopies.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;

class HeicPictgenTest : public testing::Test {
protected:
  HeicPictgenTest() {
    for (const char* file : {PICTGEN_PROGRAM, ENGINE_LIBRARY})
      fs::copy_file(file, dir.path() + fs::path(file).filename().string());
    dir.write("Data/pictalon.css", "body {\r\n}\r\n");
    dir.write("Data/gallerycell6.css", ".gallerycell {\r\n}\r\n");
    dir.write("Templates/PictBase.html", "<#gentag><#gallery>");
    for (const char* name : {"portrait.heic", "cut.heic"})
      fs::copy_file(std::string(PICTALON_HEIC_PHOTOS) + "/" + name, dir.file(std::string("photos/") + name));
    dir.write("photos/a.jpg", test::MakeJpeg(40, 30));
    ApplyDefaultSettings(settings, dir.path());
    settings.ImageFolder.set(dir.path() + "photos");
    settings.CopyImages.set(true);
    settings.ScalingMode = 1;  // cells 60 pixels high: cell pictures of 120
    settings.ThumbSize.set(60);
    tail.PhotoCaptions = true;
    tail.HeicAndVideo = true;
  }

  // pictgen's exit status and standard error.
  std::pair<int, std::string> Pictgen() {
    std::string written;
    ForceDirectories(dir.path() + "Data/User");
    EXPECT_TRUE(WriteGalleryFile(gallery, settings, tail, written));
    const std::string err = dir.path() + "stderr.txt";
    const int raw = std::system(("'" + dir.path() + "pictgen' '" + gallery + "' >/dev/null 2>'" + err + "'").c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::ReadFile(err)};
  }
  std::string Output(const std::string& name) const { return dir.path() + "Output/" + name; }

  test::TempDir dir;
  GallerySettings settings{};
  TGalleryTail tail;
  const std::string gallery = dir.path() + "Data/User/Phone.pgs";
};

TEST_F(HeicPictgenTest, CopiesShownUprightWithTitleWithoutGpsAndTheDamagedOneNamed) {
  struct TCase {
    const char* name;
    bool resize;
    const char* shown;  // the picture the cell shows
  } const cases[] = {
      {"web copies", true, "gallimgs/cells/portrait.heic.jpg"},
      {"plain copies", false, "gallimgs/portrait.heic.jpg"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    tail.ResizeCopies = c.resize;
    tail.LongestSide = 320;
    const auto [status, err] = Pictgen();
    EXPECT_EQ(status, 0) << err;
    EXPECT_NE(err.find(dir.path() + "photos/cut.heic (the file is cut short)\n"), std::string::npos) << err;
    EXPECT_EQ(err.find("portrait.heic ("), std::string::npos) << err;

    const std::string copy = test::ReadFile(Output("gallimgs/portrait.heic.jpg"));
    const test::TRgb pixels = test::DecodeRgb(copy);
    EXPECT_EQ(pixels.width, 200);  // its Exif's "rotate 90" is not applied again
    EXPECT_EQ(pixels.height, 300);
    if (pixels.width == 200) {
      EXPECT_GT(pixels.At(5, 5)[1], 200);  // the white corner, top left
    }
    EXPECT_FALSE(JpegHasGps(Output("gallimgs/portrait.heic.jpg")));
    EXPECT_EQ(copy.find("Exif"), std::string::npos);
    if (c.resize) {
      EXPECT_EQ(test::DecodeRgb(test::ReadFile(Output("gallimgs/cells/portrait.heic.jpg"))).height, 120);
    }
    EXPECT_FALSE(FileExists(Output("gallimgs/portrait.heic")));
    EXPECT_FALSE(FileExists(Output("gallimgs/cut.heic.jpg")));
    EXPECT_FALSE(FileExists(Output("gallimgs/cut.heic")));

    const std::string page = test::ReadFile(Output("gallery1.html"));
    EXPECT_NE(page.find(std::string("<img src=\"") + c.shown + "\""), std::string::npos) << page;
    EXPECT_NE(page.find("href=\"gallimgs/portrait.heic.jpg\""), std::string::npos) << page;
    EXPECT_NE(page.find("Title: Harbour at dusk"), std::string::npos) << page;
    EXPECT_NE(page.find("gallimgs/a.jpg"), std::string::npos);
    EXPECT_EQ(page.find("cut.heic"), std::string::npos) << page;
  }
}

// For Modern pages a HEIC gets the candidates a JPEG gets, made again only when it changes; the
// damaged one is reported left out on every run, never copied as it is; a clip is not this step's.
TEST_F(HeicPictgenTest, ModernCandidatesIncrementalAndLeftOut) {
  settings.OutputFolder.set(dir.path() + "out");
  const std::vector<std::string> images = {dir.path() + "photos/portrait.heic", dir.path() + "photos/cut.heic",
                                           dir.write("photos/clip.mp4", "not this step's")};
  TGalleryTail web = TGalleryTail::WebCopies(true, 320);
  web.PageStyle = TPageStyle::Modern;
  const std::vector<TLeftOutFile> leftOut = {
      {images[1], NotResizedReason(TNotResized::CutShort)}};
  for (const std::size_t made : {1u, 0u}) {
    SCOPED_TRACE(made);
    const TWebCopiesReport report = MakeWebCopies(settings, web, images);
    EXPECT_EQ(report.made, made);
    EXPECT_EQ(report.kept, 1 - made);
    EXPECT_EQ(report.leftOut, leftOut);
    EXPECT_TRUE(report.notResized.empty());
    EXPECT_TRUE(report.failure.empty()) << report.failure.Text();
    for (const char* file : {"portrait.heic.jpg", "w160/portrait.heic.jpg", "w160/portrait.heic.jpg.webp"})
      EXPECT_TRUE(FileExists(dir.path() + "out/gallimgs/" + file)) << file;
    for (const char* file : {"cut.heic", "cut.heic.jpg", "clip.mp4", "clip.mp4.jpg"})
      EXPECT_FALSE(FileExists(dir.path() + "out/gallimgs/" + file)) << file;
  }
  EXPECT_EQ(WithoutLeftOut(images, leftOut), (std::vector<std::string>{images[0], images[2]}));
}

// A publish sends a HEIC's JPEG copy, which tells nothing of where it was taken; a HEIC original
// among the site's files would be counted by the GPS warning as a JPEG is.
TEST_F(HeicPictgenTest, PublishedCopiesCarryNoGpsWhileAHeicOriginalWouldCount) {
  tail.ResizeCopies = true;
  const auto [status, err] = Pictgen();
  ASSERT_EQ(status, 0) << err;
  std::vector<TSiteFile> files = SiteFiles(settings, tail, {dir.path() + "photos/portrait.heic"});
  EXPECT_NE(std::find_if(files.begin(), files.end(),
                         [](const TSiteFile& file) { return file.name == "gallimgs/portrait.heic.jpg"; }),
            files.end());
  EXPECT_EQ(SitePicturesWithGps(Output(""), files), 0u);
  fs::copy_file(dir.path() + "photos/portrait.heic", Output("gallimgs/original.heic"));
  files.push_back({"gallimgs/original.heic", false});
  EXPECT_EQ(SitePicturesWithGps(Output(""), files), 1u);
}

}  // namespace
}  // namespace pictalon
