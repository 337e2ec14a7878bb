// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A video clip in the pages: in Modern pages its cell shows its poster (with the poster's
// candidates) and a play mark and its length, its link leads to its web copy and is named as a
// video, and the viewer's list marks it; in Classic pages the poster links the web copy.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "GalleryList.h"
#include "Helpers.h"
#include "ModernPage.h"
#include "TestJpeg.h"

namespace pictalon::test {
namespace {

const std::string kClips = PICTALON_TEST_CLIPS "/";

class ClipPageTest : public EngineTest {
protected:
  ClipPageTest() {
    CopyModernFiles(PICTALON_DATA_DIR);
    SetTemplate("classic <#gallery>");
    run.settings.OutputFolder.set(Out());
    run.settings.ScalingMode = 2;
    run.settings.ThumbSize.set(100);
    run.settings.CopyImages.set(true);
    run.settings.HyperlinkMode = 1;
    run.tail.HeicAndVideo = true;
    run.tail.ResizeCopies = true;
    // The copy step's work: the clip's web copy and its poster, with a candidate.
    dir.write("Output/gallimgs/sound.mp4", "video");
    dir.write("Output/gallimgs/sound.mp4.jpg", MakeJpeg(320, 240));
    for (const char* file : {"w160/sound.mp4.jpg", "w160/sound.mp4.jpg.webp"})
      dir.write(std::string("Output/gallimgs/") + file, MakeJpeg(160, 120));
  }
  std::string Read(const std::string& name) const { return ReadFile(Out() + name); }
};

TEST_F(ClipPageTest, ModernCellPlaysTheClipAndClassicLinksIt) {
  const struct {
    TPageStyle style;
    const char* markup;
  } cases[] = {
      {TPageStyle::Modern,
       "<figure class=\"md-cell md-clip\" id=\"pic1\"><a href=\"gallimgs/sound.mp4\" target=\"new\" "
       "data-pswp-width=\"320\" data-pswp-height=\"240\" data-pswp-type=\"video\">"
       "<picture><source type=\"image/webp\" srcset=\"gallimgs/w160/sound.mp4.jpg.webp 160w, gallimgs/sound.mp4.jpg 320w\" "
       "sizes=\"(max-width: 240px) calc(50vw - 20px), 100px\"><img src=\"gallimgs/sound.mp4.jpg\" "
       "srcset=\"gallimgs/w160/sound.mp4.jpg 160w, gallimgs/sound.mp4.jpg 320w\" "
       "sizes=\"(max-width: 240px) calc(50vw - 20px), 100px\" alt=\"sound (video, 0:03)\" width=\"100\" height=\"75\" "
       "decoding=\"async\"></picture><span class=\"md-play\" aria-hidden=\"true\"></span>"
       "<span class=\"md-length\" aria-hidden=\"true\">0:03</span></a>"},
      {TPageStyle::Classic,
       "<a href=\"gallimgs/sound.mp4\" target=\"new\"><img src=\"gallimgs/sound.mp4.jpg\" border=\"0\" width=\"100\" "
       "GALLERYIMG=\"no\">"
       "</a>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style == TPageStyle::Modern ? "Modern" : "Classic");
    run.tail.PageStyle = c.style;
    ASSERT_TRUE(Generate({kClips + "sound.mp4"}));
    EXPECT_NE(Read("gallery1.html").find(c.markup), std::string::npos) << Read("gallery1.html");
  }
  EXPECT_NE(Read(kGalleryListName).find(
                "{\"src\":\"gallimgs/sound.mp4\",\"w\":320,\"h\":240,\"page\":1,\"anchor\":\"pic1\",\"alt\":\"sound\","
                "\"caption\":\"sound.mp4\",\"download\":\"gallimgs/sound.mp4\",\"info\":{\"length\":\"0:03\"},"
                "\"video\":true,\"poster\":\"gallimgs/sound.mp4.jpg\",\"length\":\"0:03\"}"),
            std::string::npos)
      << Read(kGalleryListName);
}

}  // namespace
}  // namespace pictalon::test
