// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Video clips: what the probe tells, and the poster and web copy made of clips as phones and
// cameras leave them (made by make-clips.sh with Debian's ffmpeg and exiftool).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "PhotoMetadata.h"
#include "Platform.h"
#include "TestSupport.h"
#include "VideoCopy.h"

namespace pictalon {
namespace {

// PICTALON_TEST_CLIPS must expand to a string literal, since it is joined to "/" by literal
// concatenation.
const std::string kClips = PICTALON_TEST_CLIPS "/";

// The four-letter types of a box file's top-level boxes, in order.
std::vector<std::string> TopLevelBoxes(const std::string& bytes) {
  std::vector<std::string> boxes;
  // A box header needs 8 bytes: a big-endian 32-bit length, then the four-letter type. A file
  // starting 00 00 00 18 "ftyp" records "ftyp" and moves 24 bytes on.
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    std::uint64_t length = 0;
    for (int i = 0; i < 4; ++i) length = (length << 8) | static_cast<unsigned char>(bytes[at + i]);
    // The type is recorded before its length is checked, so a box with an unusable length still
    // appears as the last entry.
    boxes.push_back(bytes.substr(at + 4, 4));
    // Lengths below 8 stop the walk: 0 means the box runs to the end of the file, and 1 means a
    // 64-bit size that is not read here. Without this stop, a 0 would loop forever.
    if (length < 8) break;
    at += length;
  }
  return boxes;
}

double Brightness(const test::TRgb& picture) {
  double sum = 0;
  for (unsigned char value : picture.pixels) sum += value;
  // This is the mean over all channel bytes, from 0 to 255, with an empty picture giving 0 rather
  // than dividing by zero.
  return picture.pixels.empty() ? 0 : sum / double(picture.pixels.size());
}

struct TProbeCase {
  const char* clip;
  double seconds;
  TPixelSize upright;
  int rotation;
  bool sound, location, playable;
};

// Upright() is the size as shown once rotation is applied, so portrait.mov reports 160×240 with a
// 90° turn. Its turn or codec leaves it not playable as it stands.
TEST(ClipTest, ProbeTellsWhatAClipIs) {
  const TProbeCase cases[] = {
      {"sound.mp4", 3.0, {320, 240}, 0, true, false, true},
      {"portrait.mov", 2.0, {160, 240}, 90, true, true, false},
      {"silent.m4v", 3.0, {160, 120}, 0, false, false, true},
  };
  for (const TProbeCase& c : cases) {
    SCOPED_TRACE(c.clip);
    TClipInfo info;
    TMessage reason;
    // A failed ASSERT leaves the whole test, so later cases are skipped.
    ASSERT_TRUE(ProbeClip(kClips + c.clip, info, reason)) << reason.Text();
    EXPECT_NEAR(info.seconds, c.seconds, 0.1);
    EXPECT_EQ(info.Upright(), c.upright);
    EXPECT_EQ(info.rotation, c.rotation);
    EXPECT_EQ(info.sound, c.sound);
    EXPECT_EQ(info.location, c.location);
    EXPECT_EQ(info.playable, c.playable);
  }
}

// A damaged clip must fail the probe, the poster and the copy with the same reason text, and must
// leave no partial output file behind.
TEST(ClipTest, DamagedClipsAreNamedWithTheirReason) {
  const struct {
    const char* clip;
    const char* reason;
  } cases[] = {
      {"cut.mp4", "the file is cut short"},
      {"text.mov", "the video could not be decoded"},
      {"missing.mov", "the video could not be decoded"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    TClipInfo info;
    TMessage reason;
    EXPECT_FALSE(ProbeClip(kClips + c.clip, info, reason));
    EXPECT_EQ(reason.Text(), c.reason);
    TMessage posterReason, copyReason;
    EXPECT_FALSE(MakeClipPoster(kClips + c.clip, dir.file("poster.jpg"), posterReason));
    EXPECT_FALSE(MakeClipCopy(kClips + c.clip, dir.file("copy.mp4"), kClipLongestSide, copyReason));
    EXPECT_EQ(posterReason.Text(), reason.Text());
    EXPECT_EQ(copyReason.Text(), reason.Text());
    EXPECT_FALSE(FileExists(dir.file("poster.jpg")));
    EXPECT_FALSE(FileExists(dir.file("copy.mp4")));
  }
}

// The fourth case caps the longest side at 200. The 320×240 clip then becomes 200×150, keeping its
// 4:3 shape.
TEST(ClipTest, CopiesPlayInBrowsersUprightWithoutTheLocation) {
  const struct {
    const char* clip;
    std::int32_t longest;
    TPixelSize copy;
    bool sound;
  } cases[] = {
      {"sound.mp4", kClipLongestSide, {320, 240}, true},  // remuxed: its index moves to the front
      {"portrait.mov", kClipLongestSide, {160, 240}, true},
      {"silent.m4v", kClipLongestSide, {160, 120}, false},
      {"sound.mp4", 200, {200, 150}, true},  // larger than allowed: made smaller
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.longest));
    // All cases share one path, and each copy replaces the one before it.
    const std::string copy = dir.file("copy.mp4");
    TMessage reason;
    ASSERT_TRUE(MakeClipCopy(kClips + c.clip, copy, c.longest, reason)) << reason.Text();
    TClipInfo info;
    ASSERT_TRUE(ProbeClip(copy, info, reason)) << reason.Text();
    EXPECT_TRUE(info.playable);  // H.264 in 4:2:0, AAC, no turn
    EXPECT_EQ(info.rotation, 0);
    EXPECT_EQ(info.stored, c.copy);
    EXPECT_EQ(info.sound, c.sound);
    EXPECT_FALSE(info.location);
    const std::string bytes = test::ReadFile(copy);
    const std::vector<std::string> boxes = TopLevelBoxes(bytes);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov"), mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    // If moov is missing, it equals end() and cannot be below mdat. If both are missing, the
    // comparison is false, so the test also fails.
    EXPECT_TRUE(moov < mdat && mdat != boxes.end()) << "the index comes first";
    // These two byte strings mark the location metadata, and the copy must carry neither.
    EXPECT_EQ(bytes.find("\xA9xyz"), std::string::npos);
    EXPECT_EQ(bytes.find("ISO6709"), std::string::npos);
  }
}

TEST(ClipTest, PosterIsUprightAndNotBlack) {
  const struct {
    const char* clip;
    TPixelSize size;
  } cases[] = {{"sound.mp4", {320, 240}}, {"portrait.mov", {160, 240}}, {"silent.m4v", {160, 120}}};
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    const std::string poster = dir.file("poster.jpg");
    TMessage reason;
    ASSERT_TRUE(MakeClipPoster(kClips + c.clip, poster, reason)) << reason.Text();
    const test::TRgb picture = test::DecodeRgb(test::ReadFile(poster));
    EXPECT_EQ(picture.width, c.size.width);
    EXPECT_EQ(picture.height, c.size.height);
    // Only a frame taken after the clip's black opening second passes 40. A poster made from the
    // first frame would fail.
    EXPECT_GT(Brightness(picture), 40.0);  // silent.m4v begins with a black second
  }
}

TEST(ClipTest, AStoppedCopyWritesNothing) {
  test::TempDir dir;
  for (const char* clip : {"sound.mp4", "portrait.mov"}) {
    SCOPED_TRACE(clip);
    TMessage reason;
    // The stop callback returns true at once. Stopping counts as a failure without a reason, so
    // reason stays empty, and the directory must stay empty of temporary files too.
    EXPECT_FALSE(MakeClipCopy(kClips + clip, dir.file("copy.mp4"), kClipLongestSide, reason, [] { return true; }));
    EXPECT_FALSE(MakeClipPoster(kClips + clip, dir.file("poster.jpg"), reason, [] { return true; }));
    EXPECT_TRUE(reason.empty()) << reason.Text();
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no copy, no temporary file";
  }
}

// The pages and the review window learn a clip's length from its metadata, as a photo's title.
TEST(ClipTest, MetadataGivesTheLength) {
  const struct {
    const char* clip;
    const char* length;
  } cases[] = {{"sound.mp4", "0:03"}, {"portrait.mov", "0:02"}, {"cut.mp4", ""}, {"text.mov", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    // Only the seventh field, the length, is set. Clips that cannot be read give an empty length
    // rather than an error.
    EXPECT_EQ(ReadPhotoMetadata(kClips + c.clip, ""), (TPhotoMetadata{"", "", "", "", "", "", c.length}));
  }
}

TEST(ClipTest, LengthText) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0, "0:00"}, {3.04, "0:03"}, {59.6, "1:00"}, {765, "12:45"}, {3723, "1:02:03"}, {-5, "0:00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(ClipLengthText(c.seconds), c.text);
  }
}

}  // namespace
}  // namespace pictalon
