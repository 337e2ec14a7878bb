// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a gallery of albums that the site walk cannot tell apart: which photo a details
// section reaches, and the dates a card shows.
#include "AlbumPages.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "GalleryCell.h"

namespace pictalon {
namespace {

// A title typed for each image under its details key reaches that image only; an image whose key
// the details file cannot hold apart gets no typed title at all, never another image's.
TEST(AlbumPagesTest, DetailsReachOnlyTheirOwnPhoto) {
  struct Case {
    const char* image;  // below /p/
    const char* title;  // the caption that image shows
  } cases[] = {
      {"top.jpg", "Title: top<br>"},  // the images folder's own photo keeps its bare name
      {"2025/Walk/x.jpg", "Title: walk<br>"},
      {"2025/Other/x.jpg", "Title: other<br>"},
      {"a]b=c/x.jpg", "Title: brackets<br>"},  // ']' and '=' are no matter in a section name
      {" lead/x.jpg", ""},                      // the file would trim it to "lead/x.jpg"
      {"lead/x.jpg", "Title: lead<br>"},
      {"Case/x.jpg", ""},                       // the file matches sections whatever their case
      {"case/x.jpg", ""},
      {"tab\t/x.jpg", ""},
  };
  test::RecordingUi ui;
  TRunState run(ui);
  run.settings.ImageFolder.set("/p");
  run.tail.PageStyle = TPageStyle::Modern;
  run.tail.Albums = true;
  for (const Case& c : cases) run.imageList.push_back(std::string("/p/") + c.image);
  run.details.emplace();
  run.details->SetText(
      "[top.jpg]\r\nTitle=top\r\n[2025/Walk/x.jpg]\r\nTitle=walk\r\n[2025/Other/x.jpg]\r\nTitle=other\r\n"
      "[a]b=c/x.jpg]\r\nTitle=brackets\r\n[lead/x.jpg]\r\nTitle=lead\r\n[case/x.jpg]\r\nTitle=case\r\n"
      "[x.jpg]\r\nTitle=bare\r\n");
  run.album.SetTree(RunAlbums(run));
  run.detailsKeys = RunDetailsKeys(run);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].image);
    EXPECT_EQ(CaptionBlock(run, static_cast<std::int64_t>(i), "x.jpg"), cases[i].title);
  }
}

TEST(AlbumPagesTest, CardDates) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-05-03 10:00:00", "3&nbsp;May&nbsp;2025"},
      {"2025-12-31", "31&nbsp;Dec&nbsp;2025"},
      {"2025-13-01 00:00:00", ""},
      {"2025-00-10", ""},
      {"2025-05", ""},
      {"", ""},
      {"20x5-05-03", ""},
  };
  for (const auto& [taken, shown] : cases) EXPECT_EQ(CardDate(taken), shown) << taken;
}

}  // namespace
}  // namespace pictalon
