// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the viewer's information panel is given of a picture: JSON that may stand in a script as
// it is, of the fields the photo has, and never where it was taken.
#include "EngineFixture.h"
#include "PictureInfo.h"

namespace pictalon {
namespace {

using test::EngineTest;

class PictureInfoTest : public EngineTest {};

TEST_F(PictureInfoTest, FieldsOnlyWherePresentAndEscaped) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    TPhotoMetadata meta;
    std::string json;
  } cases[] = {
      {"all of it; the title is the caption's, the seconds stay in the photo",
       {"Title", "The long walk", "2024-05-11 14:30:59", "Canon EOS R6", "RF24-105mm F4", "1/250 s \u00b7 f/2.8"},
       R"({"description":"The long walk","taken":"2024-05-11 14:30","camera":"Canon EOS R6",)"
       R"("lens":"RF24-105mm F4","exposure":"1/250 s · f/2.8"})"},
      {"nothing", {"Title only", "", ""}, "{}"},
      {"a day without its time", {"", "", "2024-05-11", "Pixel 7"}, R"({"taken":"2024-05-11","camera":"Pixel 7"})"},
      {"markup and a script's end are text",
       {"", "</script><script>alert(1)</script> & <!--", "", "", "<b>"},
       R"({"description":"\u003c/script\u003e\u003cscript\u003ealert(1)\u003c/script\u003e \u0026 \u003c!--","lens":"\u003cb\u003e"})"},
      {"quotes and backslashes", {"", "say \"cheese\" \\o/", ""}, R"({"description":"say \"cheese\" \\o/"})"},
      // Allowed in JSON but not in a script before ES2019.
      {"line and paragraph separators", {"", "a\u2028b\u2029c", ""}, R"({"description":"a\u2028b\u2029c"})"},
      {"control characters and broken UTF-8 from a damaged file", {"", "a\x01\nb\xC3(c\xF4\x90\x80\x80"s, ""},
       "{\"description\":\"a\\u0001\\u000ab\uFFFD(c\uFFFD\uFFFD\uFFFD\uFFFD\"}"},
  };
  run.imageList = {"/p/a.jpg"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run.photoMetadata = {c.meta};
    EXPECT_EQ(PictureInfoJson(run, 0), c.json);
  }
  for (std::int64_t outside : {-1, 1}) EXPECT_EQ(PictureInfoJson(run, outside), "{}");
}

// Without what the front end hands over, the run reads the photo itself: its description shows
// whether or not the gallery uses the photos' titles, its position never.
TEST_F(PictureInfoTest, ReadFromThePhotoWithoutItsPosition) {
  const std::string xmp =
      std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'"
      " xmlns:exif='http://ns.adobe.com/exif/1.0/' xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/'"
      " exif:GPSLatitude='48,51.502N' exif:GPSLongitude='2,17.669E' photoshop:City='Paris'>"
      "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Evening</rdf:li></rdf:Alt></dc:description>"
      "</rdf:Description></rdf:RDF></x:xmpmeta>";
  run.imageList = {dir.write("photos/gps.jpg", test::WithApp1(test::MakeJpeg(8, 8), xmp))};
  for (bool titles : {false, true}) {
    SCOPED_TRACE(titles ? "with the photos' titles" : "without");
    run.tail.PhotoCaptions = titles;
    run.photoMetadata.clear();
    EXPECT_EQ(PictureInfoJson(run, 0), R"({"description":"Evening"})");
  }
}

}  // namespace
}  // namespace pictalon
