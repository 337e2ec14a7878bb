// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Generate sequence's clip copies: each clip's poster and web copy beside the photos' copies,
// kept on the next run, a damaged clip left out with its reason, a cancel that makes no clip.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GalleryFile.h"
#include "GenerateCommand.h"
#include "Platform.h"
#include "TestSupport.h"
#include "VideoCopy.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;
// Folder of the shipped test clips; the trailing slash lets a clip's file name be appended
// directly.
const std::string kClips = PICTALON_TEST_CLIPS "/";

class ClipCopiesTest : public testing::Test {
protected:
  // program_ is declared after dir, so dir already exists when its path is passed here.
  ClipCopiesTest() : program_(dir.path()) {
    ApplyDefaultSettings(settings, dir.path());
    settings.OutputFolder.set(dir.path() + "out");
    settings.CopyImages.set(true);
    settings.ScalingMode = 2;
    settings.ThumbSize.set(150);
    photo = dir.write("photos/photo.jpg", test::MakeJpeg(1200, 900));
  }
  std::string Copy(const std::string& name) const { return dir.path() + "out/gallimgs/" + name; }
  TPixelSize PictureSize(const std::string& path) const {
    const test::TRgb rgb = test::DecodeRgb(test::ReadFile(path));
    return {rgb.width, rgb.height};
  }
  // Folds the inode and modification time into one number, so a file that is replaced or rewritten
  // reads differently; if stat fails, the zeroed struct gives 0.
  static long long Changed(const std::string& path) {
    struct ::stat info {};
    ::stat(path.c_str(), &info);
    return static_cast<long long>(info.st_ino) * 1000000007LL + info.st_mtim.tv_nsec + info.st_mtim.tv_sec;
  }
  // Rewrites the gallery file on every call, so both runs of a case use the same settings; only
  // the style and the web-copy switch vary.
  TGenerateResult Run(bool web, TPageStyle style, const std::function<bool()>& cancelled = {}) {
    TGalleryTail tail = TGalleryTail::WebCopies(web, TGalleryTail::kMinLongestSide);
    tail.PageStyle = style;
    tail.HeicAndVideo = true;
    const std::string gallery = dir.path() + "G.pgs";
    std::string written;
    EXPECT_TRUE(WriteGalleryFile(gallery, settings, tail, written));
    TGenerateHooks hooks;
    hooks.cancelled = cancelled;
    // One photo and three clips; cut.mp4 is the one expected to be left out with a reason.
    return GeneratePages(gallery, settings, {photo, kClips + "sound.mp4", kClips + "portrait.mov", kClips + "cut.mp4"},
                         hooks);
  }

  test::TempDir dir;
  test::ProgramFolderOverride program_;
  GallerySettings settings{};
  std::string photo;
};

TEST_F(ClipCopiesTest, EachClipGetsItsPosterAndWebCopyOnce) {
  const struct {
    const char* what;
    bool web;
    TPageStyle style;
    TPixelSize soundPoster, portraitPoster;
    const char* candidate;  // a poster's candidate that must be there, or nothing
  } cases[] = {
      {"plain copies", false, TPageStyle::Classic, {320, 240}, {160, 240}, nullptr},
      // The smallest web copies are as large as the clips: the posters keep their size.
      {"web copies", true, TPageStyle::Classic, {320, 240}, {160, 240}, nullptr},
      {"Modern pages", true, TPageStyle::Modern, {320, 240}, {160, 240}, "w160/sound.mp4.jpg"},
  };
  // Each case starts from an empty output folder, so its first run makes every copy and its second
  // run finds them all in place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.path() + "out");
    const TGenerateResult first = Run(c.web, c.style);
    EXPECT_EQ(PictureSize(Copy("sound.mp4.jpg")), c.soundPoster);
    EXPECT_EQ(PictureSize(Copy("portrait.mov.jpg")), c.portraitPoster);
    // A case with no candidate passes this check without looking at the disk.
    EXPECT_TRUE(!c.candidate || FileExists(Copy(c.candidate))) << (c.candidate ? c.candidate : "");
    // The .mov clip's web copy gets ".mp4" appended to its full name, while sound.mp4 keeps its
    // own name.
    for (const char* video : {"sound.mp4", "portrait.mov.mp4"}) {
      TClipInfo info;
      TMessage reason;
      EXPECT_TRUE(ProbeClip(Copy(video), info, reason) && info.playable) << video << reason.Text();
    }
    EXPECT_FALSE(FileExists(Copy("portrait.mov")));  // the original is not published
    ASSERT_EQ(first.leftOut.size(), 1u);
    EXPECT_EQ(first.leftOut[0].file, kClips + "cut.mp4");
    EXPECT_EQ(first.leftOut[0].reason.Text(), "the file is cut short");

    // Taken between the two runs; if the second run makes a copy again, its inode or time changes
    // and the checks below fail.
    const long long poster = Changed(Copy("portrait.mov.jpg")), video = Changed(Copy("portrait.mov.mp4"));
    const TGenerateResult second = Run(c.web, c.style);
    EXPECT_EQ(Changed(Copy("portrait.mov.jpg")), poster) << "an unchanged clip is not made again";
    EXPECT_EQ(Changed(Copy("portrait.mov.mp4")), video);
    EXPECT_EQ(second.leftOut.size(), 1u);
  }
}

TEST_F(ClipCopiesTest, ACancelledRunMakesNoClip) {
  // The hook answers "cancelled" from its first call, so the run stops before any clip's copy or
  // poster is written.
  const TGenerateResult result = Run(true, TPageStyle::Modern, [] { return true; });
  EXPECT_EQ(result.outcome, TGenerateOutcome::Cancelled);
  for (const char* copy : {"sound.mp4", "sound.mp4.jpg", "portrait.mov.mp4", "portrait.mov.jpg"})
    EXPECT_FALSE(FileExists(Copy(copy))) << copy;
}

}  // namespace
}  // namespace pictalon
