// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Video clips in the review window: the poster as the thumbnail, upright, the clip's size, and a
// damaged clip's reason in place of a thumbnail.
#include <gtest/gtest.h>

#include "Error.h"
#include "Picture.h"
#include "ThumbMaker.h"

namespace pictalon {
namespace {

const std::string kClips = PICTALON_TEST_CLIPS "/";

TEST(ClipPicture, ThePosterIsTheThumbnail) {
  const struct {
    const char* clip;
    QSize size;
    const char* error;  // the thumbnail's error; empty: made
  } cases[] = {
      {"sound.mp4", {320, 240}, ""},
      {"portrait.mov", {160, 240}, ""},  // stored lying, turned upright
      {"cut.mp4", {}, "the file is cut short"},
      {"text.mov", {}, "the video could not be decoded"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip);
    const std::string path = kClips + c.clip;
    for (const bool previewsFirst : {false, true}) {
      const TThumbResult thumb = previewsFirst ? MakeFirstThumbnail(path) : MakeThumbnail(path);
      EXPECT_EQ(thumb.error, c.error);
      EXPECT_EQ(thumb.fullSize, c.size);
      EXPECT_EQ(thumb.rect, c.size.isEmpty() ? QRect() : ThumbDestRect(c.size).ToQRect());
      EXPECT_EQ(thumb.jpeg.empty(), c.size.isEmpty());
    }
    if (c.size.isEmpty()) {
      EXPECT_THROW(PictureSize(path), Error);
    } else {
      EXPECT_EQ(PictureSize(path), c.size);
      EXPECT_EQ(LoadPictureToFit(path, {80, 80}, false).size(), c.size.scaled(80, 80, Qt::KeepAspectRatio));
    }
  }
}

}  // namespace
}  // namespace pictalon
