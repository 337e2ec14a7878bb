// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Generate sequence's web copies: what is made, what is kept on the next run, what a cancel
// leaves, and the files that are copied as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>
#include <webp/decode.h>

#include "Error.h"
#include "FaultSandbox.h"
#include "GalleryFile.h"
#include "GenerateCommand.h"
#include "Helpers.h"
#include "Platform.h"
#include "SiteFiles.h"
#include "TestSupport.h"
#include "WebCopies.h"
#include "WebCopy.h"
#include "WorkingFiles.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;

class WebCopiesTest : public testing::Test {
protected:
  WebCopiesTest() : program_(dir.path()) {
    ApplyDefaultSettings(settings, dir.path());
    settings.OutputFolder.set(dir.path() + "out");
    settings.ScalingMode = 2;
    settings.ThumbSize.set(150);
  }

  std::string Copy(const std::string& name) const { return dir.path() + "out/gallimgs/" + name; }
  std::string Cell(const std::string& name) const { return Copy("cells/" + name); }
  TPixelSize SizeOf(const std::string& path) const {
    const test::TRgb rgb = test::DecodeRgb(test::ReadFile(path));
    return {rgb.width, rgb.height};
  }
  // The files under gallimgs/, relative to it, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(Copy("")))
      if (e.is_regular_file()) names.push_back(fs::relative(e.path(), Copy("")).string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static long long Changed(const std::string& path) {
    struct ::stat info {};
    ::stat(path.c_str(), &info);
    return static_cast<long long>(info.st_ino) * 1000000007LL + info.st_mtim.tv_nsec + info.st_mtim.tv_sec;
  }

  // Writes the gallery file for a run with web copies (of that longest side) or plain ones.
  std::string Gallery(bool web, std::int32_t longest = 600) {
    const std::string gallery = dir.path() + "G.pgs";
    std::string written;
    settings.CopyImages.set(true);
    EXPECT_TRUE(WriteGalleryFile(gallery, settings, TGalleryTail::WebCopies(web, longest), written));
    return gallery;
  }
  // A run that the user cancels at once; the pages it asks the browser for go to opened.
  TGenerateResult CancelledRun(const std::string& gallery, const std::vector<std::string>& images,
                               std::vector<std::string>& opened) {
    SetDocumentOpener([&](const std::string& path, bool) {
      opened.push_back(path);
      return true;
    });
    TGenerateHooks hooks;
    hooks.cancelled = [] { return true; };
    hooks.openFirstPage = true;
    const TGenerateResult result = GeneratePages(gallery, settings, images, hooks);
    SetDocumentOpener(nullptr);
    return result;
  }
  // The failure of a whole run, empty when it succeeded; the image list file must be gone either way.
  std::string RunFailure(bool web, const std::vector<std::string>& images) {
    std::string failure;
    try {
      GeneratePages(Gallery(web), settings, images);
    } catch (const Error& e) {
      failure = e.what();
    }
    EXPECT_FALSE(FileExists(ImageListFilePath()));
    return failure;
  }

  test::TempDir dir;
  test::ProgramFolderOverride program_;
  GallerySettings settings{};
};

// Neither web nor plain copies ever write an original: not when the images folder is the output's
// gallimgs/ (web copies then fail, naming the file), nor through a link in gallimgs/ to the
// original (which the copy replaces), on this run or the next.
TEST_F(WebCopiesTest, OriginalsAreNeverWritten) {
  const std::string photo = test::MakeJpeg(1200, 900);
  for (const bool web : {true, false}) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(web ? "web" : "plain") + (linked ? ", linked from gallimgs/" : ", in gallimgs/"));
      fs::remove_all(dir.path() + "out");
      const std::string original = dir.write(linked ? "photos/a.jpg" : "out/gallimgs/a.jpg", photo);
      if (linked) {
        fs::create_directories(Copy(""));
        fs::create_symlink(original, Copy("a.jpg"));
      }
      for (int run = 0; run < 2; ++run) {
        const std::string failure = RunFailure(web, {original});
        EXPECT_EQ(test::ReadFile(original), photo);
        if (web && !linked) {
          EXPECT_NE(failure.find(Copy("a.jpg") + ": it is the original picture"), std::string::npos) << failure;
          continue;
        }
        EXPECT_EQ(failure, "");
        EXPECT_EQ(fs::is_symlink(Copy("a.jpg")), false);
        EXPECT_EQ(SizeOf(Copy("a.jpg")), (web ? TPixelSize{600, 450} : TPixelSize{1200, 900}));
      }
    }
  }
}

// A web copy that cannot be made fails the run as a plain copy does, naming the file and the
// reason: a source that cannot be read (a dangling link, a file gone since the list was made) or
// a copy that cannot be written (a folder in its way, a full disk).
TEST_F(WebCopiesTest, AFailedCopyFailsTheRunNamingTheFile) {
  const std::string good = dir.write("photos/good.jpg", test::MakeJpeg(1200, 900));
  fs::create_symlink(dir.path() + "photos/none.jpg", dir.path() + "photos/dangling.jpg");
  const struct {
    const char* name;
    std::string image;
    std::string says;
  } cases[] = {
      {"dangling link", dir.path() + "photos/dangling.jpg", "Cannot read " + dir.path() + "photos/dangling.jpg: No such file"},
      {"file gone", dir.path() + "photos/gone.jpg", "Cannot read " + dir.path() + "photos/gone.jpg: No such file"},
      {"folder in the way", dir.write("photos/way.jpg", test::MakeJpeg(800, 600)), "Cannot write " + Copy("way.jpg") + ": "},
  };
  for (const auto& c : cases) {
    for (const bool web : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (web ? ", web" : ", plain"));
      fs::remove_all(dir.path() + "out");
      fs::create_directories(Copy("way.jpg/inside"));
      const std::string failure = RunFailure(web, {good, c.image});
      EXPECT_EQ(failure.rfind(c.says, 0), 0u) << failure;
      EXPECT_FALSE(FileExists(dir.path() + "out/gallery1.html"));
    }
  }

  // Four photos on an output file system with room for about one web copy.
  if (!test::SandboxUnavailableReason().empty())
    GTEST_SKIP() << "no disk-full case: " << test::SandboxUnavailableReason();
  std::vector<std::string> four;
  for (int i = 0; i < 4; ++i) four.push_back(dir.write("photos/" + std::to_string(i) + ".jpg", test::MakeJpeg(1200, 900)));
  settings.OutputFolder.set(dir.path() + "disk/out");
  fs::create_directories(dir.path() + "disk");
  const std::string gallery = Gallery(true);
  const test::TSandboxResult full = test::RunWithFault(dir.path() + "disk/", test::TFault::DiskFull, 16384, nullptr, [&] {
    try {
      GeneratePages(gallery, settings, four);
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  });
  ASSERT_TRUE(full.ok) << full.report;
  EXPECT_EQ(full.report.rfind("Cannot write " + dir.path() + "disk/out/gallimgs/", 0), 0u) << full.report;
  EXPECT_NE(full.report.find("No space left on device"), std::string::npos) << full.report;
}

// The record matches names exactly (a.jpg beside A.jpg, a name beginning with a blank), a record
// of the earlier version keeps its copies, and a new resizer makes every copy again.
TEST_F(WebCopiesTest, TheRecordKnowsEachNameAndTheResizer) {
  const std::vector<std::string> images = {dir.write("photos/a.jpg", test::MakeJpeg(800, 600)),
                                           dir.write("photos/A.jpg", test::MakeJpeg(600, 800)),
                                           dir.write("photos/ b.jpg", test::MakeJpeg(640, 480))};
  const TGalleryTail web = TGalleryTail::WebCopies(true, 400);
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 3u);
  TWebCopiesReport again = MakeWebCopies(settings, web, images);
  EXPECT_EQ(again.made, 0u);
  EXPECT_EQ(again.kept, 3u);
  std::string record = test::ReadFile(Copy(kWebCopiesRecord));

  // The same record as the earlier version wrote it, without the candidates' widths: an upgrade
  // keeps these copies of Classic pages.
  std::string earlier = record;
  earlier.replace(0, earlier.find('\n'), "pictalon-copies 1");
  for (std::size_t at; (at = earlier.find("\t\t")) != std::string::npos;) earlier.erase(at, 1);
  dir.write("out/gallimgs/" + std::string(kWebCopiesRecord), earlier);
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 0u) << earlier;

  for (std::size_t at; (at = record.find(" r" + std::to_string(kWebCopyResizerVersion) + "\t")) != std::string::npos;)
    record.replace(at, 3, " r0\t");
  dir.write("out/gallimgs/" + std::string(kWebCopiesRecord), record);
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 3u);
}

// A damaged or huge record costs no more than its bound: a line longer than any the program writes,
// a damaged line and a cut last line are left out (those copies are made again), the rest kept.
TEST(WebCopiesRecord, ADamagedOrHugeRecordKeepsItsGoodLines) {
  test::TempDir dir;
  dir.write("g/" + std::string(kWebCopiesRecord), "pictalon-copies 2\n"
            "s1\tc1\t1\t0\t\ta.jpg\n"
            "s2\tc2\t0\t1\t\t" + std::string(20 * 1024 * 1024, 'x') + "\n"
            "damaged\n"
            "s3\tc3\t0\t9\tw320,77,../x,400\tb\tc.jpg\n"
            "s4\tc4\t1\t0\t\tcut.jpg");
  const TCopiesRecord record = ReadCopiesRecord(dir.path() + "g/");
  ASSERT_EQ(record.size(), 2u);
  const TCopyRecord& a = record.at("a.jpg");
  EXPECT_EQ(std::tie(a.stamp, a.copy, a.cell, a.why), std::make_tuple("s1", "c1", true, TNotResized::None));
  EXPECT_TRUE(CandidateFiles("a.jpg", a).empty());
  const TCopyRecord& b = record.at("b\tc.jpg");  // the name is the rest of the line, tabs and all
  EXPECT_EQ(std::tie(b.stamp, b.copy, b.cell, b.why), std::make_tuple("s3", "c3", false, TNotResized::None));
  // Only the widths a page offers: a damaged one names no other file.
  EXPECT_EQ(CandidateFiles("b.jpg", b),
            (std::vector<std::string>{"w320/b.jpg", "w320/b.jpg.webp", "w400/b.jpg", "w400/b.jpg.webp"}));
  // The earlier version's record, without widths, is read as one of copies without candidates;
  // a record of no known version is taken as empty.
  dir.write("g/" + std::string(kWebCopiesRecord), "pictalon-copies 1\ns1\tc1\t1\t0\tb\tc.jpg\n");
  const TCopiesRecord earlier = ReadCopiesRecord(dir.path() + "g/");
  ASSERT_EQ(earlier.size(), 1u);
  const TCopyRecord& old = earlier.at("b\tc.jpg");
  EXPECT_EQ(std::tie(old.stamp, old.copy, old.cell, old.why), std::make_tuple("s1", "c1", true, TNotResized::None));
  EXPECT_TRUE(CandidateFiles("b.jpg", old).empty());
  dir.write("g/" + std::string(kWebCopiesRecord), "pictalon-copies 9\ns1\tc1\t1\t0\t\ta.jpg\n");
  EXPECT_TRUE(ReadCopiesRecord(dir.path() + "g/").empty());
}

// Plain copies are made only for what changed, and Cancel stops them: no pages are made or opened.
TEST_F(WebCopiesTest, PlainCopiesAreIncrementalAndCanBeCancelled) {
  const std::vector<std::string> images = {dir.write("photos/a.jpg", test::MakeJpeg(80, 60)),
                                           dir.write("photos/b.jpg", test::MakeJpeg(60, 80))};
  EXPECT_EQ(CopyImagesToOutput(settings, images), 2u);
  const long long a = Changed(Copy("a.jpg")), b = Changed(Copy("b.jpg"));
  dir.write("photos/b.jpg", test::MakeJpeg(70, 80));
  EXPECT_EQ(CopyImagesToOutput(settings, images), 2u);
  EXPECT_EQ(Changed(Copy("a.jpg")), a);
  EXPECT_NE(Changed(Copy("b.jpg")), b);
  EXPECT_EQ(SizeOf(Copy("b.jpg")), (TPixelSize{70, 80}));

  fs::remove_all(dir.path() + "out");
  std::vector<std::string> opened;
  const TGenerateResult result = CancelledRun(Gallery(false), images, opened);
  EXPECT_EQ(result.outcome, TGenerateOutcome::Cancelled);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(FileExists(Copy("a.jpg")));
  EXPECT_FALSE(FileExists(dir.path() + "out/gallery1.html"));
}

TEST_F(WebCopiesTest, MadeOnceAndRedoneOnlyWhenTheirSourceOrShapeChanges) {
  const std::vector<std::string> images = {
      dir.write("photos/a.jpg", test::MakeJpeg(1200, 900)),
      dir.write("photos/p.jpg", test::WithApp1(test::MakeJpeg(1200, 900), test::ExifPayload(6))),
      dir.write("photos/bad.jpg", "not a picture"),
  };
  TGalleryTail web = TGalleryTail::WebCopies(true, 600);
  std::vector<std::pair<std::size_t, std::size_t>> progress;
  TWebCopiesReport report =
      MakeWebCopies(settings, web, images, [&](std::size_t d, std::size_t t) { progress.emplace_back(d, t); });
  EXPECT_EQ(report.made, 3u);
  EXPECT_EQ(report.notResized, (std::vector<TNotResizedImage>{{images[2], TNotResized::NotJpeg}}));
  EXPECT_FALSE(report.cancelled);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), std::make_pair(std::size_t(3), std::size_t(3)));
  EXPECT_EQ(SizeOf(Copy("a.jpg")), (TPixelSize{600, 450}));
  EXPECT_EQ(SizeOf(Cell("a.jpg")), (TPixelSize{300, 225}));
  EXPECT_EQ(SizeOf(Copy("p.jpg")), (TPixelSize{450, 600}));
  EXPECT_EQ(SizeOf(Cell("p.jpg")), (TPixelSize{300, 400}));
  EXPECT_EQ(test::ReadFile(Copy("bad.jpg")), "not a picture");
  EXPECT_EQ(Files(), (std::vector<std::string>{".pictalon-copies", "a.jpg", "bad.jpg", "cells/a.jpg",
                                               "cells/p.jpg", "p.jpg"}));

  // Nothing changed: nothing is made again, and the undecodable file is still reported.
  const long long a = Changed(Copy("a.jpg")), p = Changed(Copy("p.jpg")), cell = Changed(Cell("p.jpg"));
  progress.clear();
  report = MakeWebCopies(settings, web, images, [&](std::size_t d, std::size_t t) { progress.emplace_back(d, t); });
  EXPECT_EQ(progress.back(), std::make_pair(std::size_t(3), std::size_t(3)));
  EXPECT_EQ(report.made, 0u);
  EXPECT_EQ(report.kept, 3u);
  EXPECT_EQ(report.notResized, (std::vector<TNotResizedImage>{{images[2], TNotResized::NotJpeg}}));
  EXPECT_EQ(Changed(Copy("a.jpg")), a);
  EXPECT_EQ(Changed(Cell("p.jpg")), cell);

  // A changed source is made again, alone.
  dir.write("photos/a.jpg", test::MakeJpeg(800, 900));
  report = MakeWebCopies(settings, web, images);
  EXPECT_EQ(report.made, 1u);
  EXPECT_EQ(SizeOf(Copy("a.jpg")), (TPixelSize{533, 600}));
  EXPECT_EQ(Changed(Copy("p.jpg")), p);

  // A deleted cell picture, or a copy replaced since (a plain copy of the original), is made again.
  std::remove(Cell("p.jpg").c_str());
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 1u);
  EXPECT_TRUE(FileExists(Cell("p.jpg")));
  ASSERT_TRUE(CopyOrMoveFile(images[1], Copy("p.jpg"), false));
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 1u);
  EXPECT_EQ(SizeOf(Copy("p.jpg")), (TPixelSize{450, 600}));

  // New shaping settings remake all; a cell that would not be smaller goes, so the page shows the copy.
  settings.ThumbSize.set(400);
  web.LongestSide = 800;
  report = MakeWebCopies(settings, web, images);
  EXPECT_EQ(report.made, 3u);
  EXPECT_EQ(SizeOf(Copy("p.jpg")), (TPixelSize{600, 800}));
  EXPECT_FALSE(FileExists(Cell("a.jpg")));
  EXPECT_FALSE(FileExists(Cell("p.jpg")));
}

TEST(PictureWidths, FromAboutTheShownWidthToWhatADenseScreenNeedsBelowTheWebCopy) {
  GallerySettings settings;
  struct Case {
    int mode, thumb;
    TPixelSize upright;
    std::int32_t copyWidth;
    std::int32_t shown;
    std::vector<std::int32_t> widths;
  } cases[] = {
      // From 0.9x to 2.5x, or to 3x of a phone's column for a small picture.
      {1, 225, {1200, 900}, 1600, 300, {320, 400, 500, 640, 800}},  // landscape, 300 wide
      {1, 225, {900, 1200}, 1600, 169, {160, 200, 250, 320, 400, 500, 640}},  // portrait of the same height
      {2, 300, {900, 1200}, 1600, 300, {320, 400, 500, 640, 800}},
      {0, 25, {1200, 900}, 800, 300, {320, 400, 500, 640}},  // a small web copy caps them
      {0, 25, {3600, 2700}, 1600, 900, {1000, 1280}},
      {0, 100, {1600, 1200}, 1600, 1600, {}},  // shown as the web copy: no candidate beside it
      {2, 100, {1600, 1200}, 1600, 100, {160, 200, 250, 320}},
      {3, 0, {1200, 900}, 1200, 1200, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.thumb) + " " + std::to_string(c.upright.width));
    settings.ScalingMode = c.mode;
    settings.ThumbSize.set(c.thumb);
    EXPECT_EQ(ShownWidth(settings, c.upright), c.shown);
    EXPECT_EQ(PictureWidths(c.shown, c.copyWidth), c.widths);
  }
  EXPECT_TRUE(PictureWidths(0, 1600).empty());
}

// Modern pages: candidates for the screen's width in JPEG and WebP in place of the cell picture,
// made once, and those no longer wanted removed.
TEST_F(WebCopiesTest, ModernCandidatesAreMadeOnceAndThoseNoLongerWantedGo) {
  const std::vector<std::string> images = {
      dir.write("photos/a.jpg", test::MakeJpeg(1200, 900)),
      dir.write("photos/p.jpg", test::WithApp1(test::MakeJpeg(1200, 900), test::ExifPayload(6))),
      dir.write("photos/bad.jpg", "not a picture"),
  };
  settings.ScalingMode = 1;
  settings.ThumbSize.set(225);
  TGalleryTail web = TGalleryTail::WebCopies(true, 1200);
  web.PageStyle = TPageStyle::Modern;
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 3u);
  struct Case {
    const char* name;
    std::vector<std::int32_t> widths;
    TPixelSize copy;
  } cases[] = {
      {"a.jpg", {320, 400, 500, 640, 800}, {1200, 900}},
      {"p.jpg", {160, 200, 250, 320, 400, 500, 640}, {900, 1200}},  // upright
  };
  std::vector<std::string> expected = {".pictalon-copies", "a.jpg", "bad.jpg", "p.jpg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::int32_t width : c.widths) {
      SCOPED_TRACE(width);
      const std::string jpeg = "w" + std::to_string(width) + "/" + c.name;
      expected.insert(expected.end(), {jpeg, jpeg + ".webp"});
      const TPixelSize size = ShrinkTo(c.copy, width, 0);
      EXPECT_EQ(SizeOf(Copy(jpeg)), size);
      const std::string webp = test::ReadFile(Copy(jpeg + ".webp"));
      int w = 0, h = 0;
      ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const uint8_t*>(webp.data()), webp.size(), &w, &h));
      EXPECT_EQ((TPixelSize{w, h}), size);
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(), expected);
  // The site lists each of them, so a publish sends them and its record may name them.
  settings.CopyImages.set(true);
  std::vector<std::string> listed, wanted;
  for (const TSiteFile& file : SiteFiles(settings, web, images)) listed.push_back(file.name);
  for (const std::string& file : expected)
    if (file != kWebCopiesRecord) wanted.push_back("gallimgs/" + file);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, wanted);
  for (const std::string& name : listed) EXPECT_TRUE(IsSiteFileName(name)) << name;

  // A second run makes nothing.
  const long long webp = Changed(Copy("w160/p.jpg.webp"));
  const TWebCopiesReport again = MakeWebCopies(settings, web, images);
  EXPECT_EQ(std::make_pair(again.made, again.kept), std::make_pair(std::size_t(0), std::size_t(3)));
  EXPECT_EQ(Changed(Copy("w160/p.jpg.webp")), webp);
  // A deleted candidate is made again.
  std::remove(Copy("w400/a.jpg.webp").c_str());
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 1u);
  EXPECT_TRUE(FileExists(Copy("w400/a.jpg.webp")));

  // Larger pictures: the smallest candidates go; Classic pages: all go, and cell pictures come.
  settings.ThumbSize.set(300);
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 3u);
  EXPECT_FALSE(FileExists(Copy("w320/a.jpg")));
  EXPECT_FALSE(FileExists(Copy("w320/a.jpg.webp")));
  EXPECT_TRUE(FileExists(Copy("w1000/a.jpg.webp")));
  web.PageStyle = TPageStyle::Classic;
  EXPECT_EQ(MakeWebCopies(settings, web, images).made, 3u);
  EXPECT_EQ(Files(), (std::vector<std::string>{".pictalon-copies", "a.jpg", "bad.jpg", "cells/a.jpg",
                                               "cells/p.jpg", "p.jpg"}));
}

// A file name has at most 255 bytes: one too long for ".webp" to be added keeps its web copy and
// gets no candidates (the page shows the web copy), where it would fail the run.
TEST_F(WebCopiesTest, ANameTooLongForItsWebpGetsNoCandidates) {
  const std::string name = std::string(247, 'x') + ".jpg";
  const std::vector<std::string> images = {dir.write("photos/" + name, test::MakeJpeg(1200, 900))};
  TGalleryTail web = TGalleryTail::WebCopies(true, 1200);
  web.PageStyle = TPageStyle::Modern;
  const TWebCopiesReport report = MakeWebCopies(settings, web, images);
  EXPECT_EQ(report.made, 1u);
  EXPECT_TRUE(report.failure.empty());
  EXPECT_EQ(Files(), (std::vector<std::string>{".pictalon-copies", name}));
}

// A cancel starts no further copy; every file there is whole, and the engine does not run.
TEST_F(WebCopiesTest, CancelLeavesOnlyWholeFiles) {
  std::vector<std::string> images;
  for (int i = 0; i < 8; ++i)
    images.push_back(dir.write("photos/" + std::to_string(i) + ".jpg", test::MakeJpeg(1600, 1200)));
  std::vector<std::string> opened;
  const TGenerateResult result = CancelledRun(Gallery(true, 400), images, opened);
  EXPECT_EQ(result.outcome, TGenerateOutcome::Cancelled);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(FileExists(ImageListFilePath()));
  std::size_t copies = 0;
  for (const std::string& name : Files()) {
    if (name == ".pictalon-copies") continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(SizeOf(Copy(name)).empty(), false);  // decodes whole: no half-written file
    if (name.rfind("cells/", 0) != 0) ++copies;
  }
  EXPECT_LT(copies, images.size());
  // The next run makes only what the cancelled one did not.
  EXPECT_EQ(MakeWebCopies(settings, TGalleryTail::WebCopies(true, 400), images).made, images.size() - copies);
}

}  // namespace
}  // namespace pictalon
