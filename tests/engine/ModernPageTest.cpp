// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Modern pages: the alt text of a picture, the sizes the page gives it, and whole runs over the
// shipped Modern template and style sheet: the markup, the page navigation, the site's files, and
// a Classic gallery that stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "GalleryList.h"
#include "Helpers.h"
#include "ModernPage.h"
#include "SiteFiles.h"
#include "TestJpeg.h"

namespace pictalon::test {
namespace {

namespace fs = std::filesystem;

class ModernPageTest : public EngineTest {
protected:
  ModernPageTest() {
    CopyModernFiles(PICTALON_DATA_DIR);
    SetTemplate("classic <#gallery>");
    run.settings.OutputFolder.set(Out());
    run.tail.PageStyle = TPageStyle::Modern;
  }

  std::string Page(int n) const { return ReadFile(Out() + "gallery" + std::to_string(n) + ".html"); }
};

TEST_F(ModernPageTest, AltTextIsTheTitleElseTheReferenceElseTheName) {
  run.details.emplace();
  run.details->SetText(
      "[a.jpg]\r\nTitle=Rock & <roll> \"live\" < 3\r\nRef=R1\r\n"
      "[b.jpg]\r\nTitle=  <br>  \r\nRef=<i>R2</i>\r\n"
      "[c.jpg]\r\nTitle=\r\n");
  struct Case {
    const char* file;
    const char* alt;
  } cases[] = {
      {"a.jpg", "Rock &amp; &quot;live&quot; &lt; 3"},
      {"b.jpg", "R2"},
      {"c.jpg", "c"},
      {"holiday.2024.JPG", "holiday.2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(PictureAltText(run, -1, c.file), c.alt);
  }
  run.details.reset();
  EXPECT_EQ(PictureAltText(run, -1, "x & y.jpg"), "x &amp; y");
}

TEST_F(ModernPageTest, ShownSizeFollowsTheScalingSettings) {
  struct Case {
    std::uint8_t mode;
    int thumb;
    TPixelSize expected;
  } cases[] = {
      {0, 25, {160, 120}}, {0, 100, {640, 480}}, {1, 96, {128, 96}}, {2, 300, {300, 225}}, {3, 50, {640, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.thumb);
    run.settings.ScalingMode = c.mode;
    run.settings.ThumbSize.set(c.thumb);
    EXPECT_EQ(ShownOnPage(run.settings, 640, 480), c.expected);
  }
}

TEST_F(ModernPageTest, RunWritesSemanticPagesFromTheModernTemplate) {
  GallerySettings& s = run.settings;
  s.Columns.set(2);
  s.Rows.set(2);
  s.ScalingMode = 2;
  s.ThumbSize.set(200);
  s.CopyImages.set(false);
  s.HyperlinkImages.set(true);
  s.HyperlinkMode = 1;
  s.TitleText.set("Sea & <b>Sky</b>");
  s.IntroText1.set("Summer <i>by</i> the sea");
  std::vector<std::string> images;
  for (int i = 1; i <= 9; ++i) images.push_back(Image("p" + std::to_string(i) + ".jpg", 400, i == 3 ? 600 : 300));
  ASSERT_TRUE(Generate(images)) << testing::PrintToString(ui.events);

  const std::string page2 = Page(2);
  EXPECT_EQ(page2.find("<table"), std::string::npos);
  EXPECT_EQ(page2.find("classic"), std::string::npos) << "the Modern template, not the chosen one";
  for (const char* part : {"<header", "<main", "<footer", "<figure class=\"md-cell\" id=\"pic5\">",
                           "<meta name=\"description\" content=\"Summer by the sea\">",
                           "<title>Sea &amp; Sky</title>", "<h1>Sea & <b>Sky</b></h1>",
                           "<link rel=\"icon\" href=\"assets/icon.svg\"",
                           "<script src=\"assets/viewer.js\" defer></script>"})
    EXPECT_NE(page2.find(part), std::string::npos) << part;

  // Page 2 of 3 in both navigations: previous, every page with the current one marked, next.
  const std::string nav = std::string("<a href=\"gallery1.html\" rel=\"prev\">&lsaquo; Previous</a>") +
                          "<a href=\"gallery1.html\">1</a><a href=\"gallery2.html\" aria-current=\"page\">2</a>"
                          "<a href=\"gallery3.html\">3</a><a href=\"gallery3.html\" rel=\"next\">Next &rsaquo;</a></nav>";
  EXPECT_NE(page2.find("<nav class=\"md-pages\" aria-label=\"Pages\">" + nav), std::string::npos);
  EXPECT_NE(page2.find("<nav class=\"md-pages\" aria-label=\"Pages, again\">" + nav), std::string::npos);
  EXPECT_EQ(Page(1).find("rel=\"prev\""), std::string::npos);
  EXPECT_EQ(Page(3).find("rel=\"next\""), std::string::npos);

  // The first row loads at once, the second lazily; the portrait picture is sized upright.
  const std::string p5 = images[4], p7 = images[6];
  EXPECT_NE(page2.find("<figure class=\"md-cell\" id=\"pic5\"><a href=\"" + p5 + "\" target=\"new\" data-pswp-width=\"400\" "
                       "data-pswp-height=\"300\"><img src=\"" + p5 + "\" alt=\"p5\" width=\"200\" height=\"150\" "
                       "decoding=\"async\"></a><figcaption>p5.jpg</figcaption></figure>"),
            std::string::npos)
      << page2;
  EXPECT_NE(page2.find("alt=\"p7\" width=\"200\" height=\"150\" loading=\"lazy\" decoding=\"async\">"),
            std::string::npos);
  EXPECT_NE(Page(1).find("alt=\"p3\" width=\"200\" height=\"300\" loading=\"lazy\""), std::string::npos);
  EXPECT_NE(page2.find("<div class=\"md-grid\" style=\"--cell: 200px; --columns: 2\">"), std::string::npos);

  // The site: the style sheet from the Modern one with no cell style, the viewer and the icon.
  const std::string css = ReadFile(Out() + "pictalon.css");
  EXPECT_NE(css.find(".md-grid {"), std::string::npos);
  EXPECT_EQ(css.find(".gallerycell"), std::string::npos);
  for (const TModernAsset& file : kModernAssets)
    EXPECT_EQ(ReadFile(Out() + file.name), ReadFile(dir.path() + "Data/" + file.source)) << file.name;

  // A publish sends the whole site, the assets with it: without them the pages published lack
  // their viewer and its style sheet.
  std::vector<std::string> listed, written = {"pictalon.css"};
  for (const TSiteFile& file : SiteFiles(s, run.tail, images)) listed.push_back(file.name);
  for (const TModernAsset& file : kModernAssets) written.push_back(file.name);
  written.push_back(kGalleryListName);
  for (int page = 1; page <= 3; ++page) written.push_back("gallery" + std::to_string(page) + ".html");
  EXPECT_EQ(listed, written);
  for (const std::string& name : listed) EXPECT_TRUE(IsSiteFileName(name)) << name;
}

// The sizes say how wide the page shows a picture at every screen width: two columns on a narrow
// screen, the picture's own width on a wide one, the screen's width in between where that is less.
TEST(PictureSizes, FollowTheStyleSheetAtEveryScreenWidth) {
  struct Case {
    std::int32_t shown;
    const char* sizes;
  } cases[] = {
      {100, "(max-width: 240px) calc(50vw - 20px), 100px"},
      {169, "(max-width: 378px) calc(50vw - 20px), 169px"},  // a portrait picture beside 300-pixel ones
      {279, "(max-width: 598px) calc(50vw - 20px), 279px"},
      {280, "(max-width: 599px) calc(50vw - 20px), 280px"},
      {300, "(max-width: 599px) calc(50vw - 20px), 300px"},
      {568, "(max-width: 599px) calc(50vw - 20px), 568px"},
      {700, "(max-width: 599px) calc(50vw - 20px), (max-width: 732px) calc(100vw - 32px), 700px"},
      {2000, "(max-width: 599px) calc(50vw - 20px), (max-width: 1280px) calc(100vw - 32px), 1248px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(PictureSizes(c.shown), c.sizes);
  }
}

// With web copies the page offers the candidates there are, WebP first, the web copy the largest
// of both; the viewer gets the web copy. Without web copies the page stays as it was.
TEST_F(ModernPageTest, WebCopiesGiveTheViewerTheCopyAndTheBrowserAChoice) {
  GallerySettings& s = run.settings;
  s.ScalingMode = 2;
  s.ThumbSize.set(100);
  s.CopyImages.set(true);
  s.HyperlinkMode = 1;
  std::string original = Image("wide.jpg", 1600, 1200);
  dir.write("Output/gallimgs/wide.jpg", MakeJpeg(800, 600));
  for (const char* file : {"w160/wide.jpg", "w160/wide.jpg.webp", "w200/wide.jpg", "w200/wide.jpg.webp"})
    dir.write(std::string("Output/gallimgs/") + file, MakeJpeg(10, 10));
  struct Case {
    bool resized;
    const char* markup;
  } cases[] = {
      {true,
       "<a href=\"gallimgs/wide.jpg\" target=\"new\" data-pswp-width=\"800\" data-pswp-height=\"600\"><picture>"
       "<source type=\"image/webp\" srcset=\"gallimgs/w160/wide.jpg.webp 160w, gallimgs/w200/wide.jpg.webp 200w, "
       "gallimgs/wide.jpg 800w\" sizes=\"(max-width: 240px) calc(50vw - 20px), 100px\">"
       "<img src=\"gallimgs/w200/wide.jpg\" srcset=\"gallimgs/w160/wide.jpg 160w, gallimgs/w200/wide.jpg 200w, "
       "gallimgs/wide.jpg 800w\" sizes=\"(max-width: 240px) calc(50vw - 20px), 100px\" "
       "alt=\"wide\" width=\"100\" height=\"75\" decoding=\"async\"></picture></a>"},
      {false,
       "<a href=\"gallimgs/wide.jpg\" target=\"new\" data-pswp-width=\"800\" data-pswp-height=\"600\">"
       "<img src=\"gallimgs/wide.jpg\" alt=\"wide\" width=\"100\" height=\"75\" decoding=\"async\"></a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resized);
    run.tail.ResizeCopies = c.resized;
    ASSERT_TRUE(Generate({original}));
    EXPECT_NE(Page(1).find(c.markup), std::string::npos) << Page(1);
  }
}

// A name with blanks, commas, '%' or '#', or one made to look like another server, still gives
// the browser the candidates of the srcsets and a link, each the address of its own file.
TEST_F(ModernPageTest, OddNamesGiveValidCandidatesAndLinks) {
  GallerySettings& s = run.settings;
  s.ScalingMode = 2;
  s.ThumbSize.set(100);
  s.CopyImages.set(true);
  s.HyperlinkMode = 1;
  s.LinkInNewWindow.set(false);
  run.tail.ResizeCopies = true;
  struct Case {
    const char* name;
    const char* address;  // of the web copy; the candidates' are the same under "w160/"
  } cases[] = {
      {"Paris, France.jpg", "Paris%2C%20France.jpg"},
      {"a b.jpg", "a%20b.jpg"},
      {"100%.jpg", "100%25.jpg"},
      {"#1.jpg", "%231.jpg"},
      {"http:x.jpg", "http:x.jpg"},
      {",http:,,127.0.0.1:8080,.jpg", "%2Chttp:%2C%2C127.0.0.1:8080%2C.jpg"},
      {"x, http:127.0.0.1:8080, .jpg", "x%2C%20http:127.0.0.1:8080%2C%20.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Out());
    std::string original = Image(c.name, 1600, 1200);
    dir.write(std::string("Output/gallimgs/") + c.name, MakeJpeg(800, 600));
    dir.write(std::string("Output/gallimgs/w160/") + c.name, MakeJpeg(160, 120));
    dir.write(std::string("Output/gallimgs/w160/") + c.name + ".webp", "RIFF");
    ASSERT_TRUE(Generate({original}));
    const std::string copy = std::string("gallimgs/") + c.address, small = std::string("gallimgs/w160/") + c.address;
    EXPECT_NE(Page(1).find("<a href=\"" + copy + "\" data-pswp-width=\"800\" data-pswp-height=\"600\"><picture>" +
                           "<source type=\"image/webp\" srcset=\"" + small + ".webp 160w, " + copy + " 800w\" sizes="),
              std::string::npos)
        << Page(1);
    EXPECT_NE(Page(1).find("<img src=\"" + copy + "\" srcset=\"" + small + " 160w, " + copy + " 800w\" sizes="),
              std::string::npos);
  }
}

// Typed markup reaches the page title, the description and a picture's alt text as the text it
// stands for, escaped once: tags dropped, character references read as browsers read them.
TEST_F(ModernPageTest, TypedMarkupIsTitleDescriptionAndAltAsText) {
  struct Case {
    const char* typed;
    const char* text;  // escaped for the page
  } cases[] = {
      {"Tom &amp; Jerry", "Tom &amp; Jerry"},
      {"Caf&eacute; &lt;Paris&gt; &#169; &#x263A;", "Caf\xC3\xA9 &lt;Paris&gt; \xC2\xA9 \xE2\x98\xBA"},
      {"&lt;img src=x onerror=&quot;document.title='PWNED'&quot;&gt;",
       "&lt;img src=x onerror=&quot;document.title='PWNED'&quot;&gt;"},
      {"AT&T & 5 < 6 &copy", "AT&amp;T &amp; 5 &lt; 6 \xC2\xA9"},
      {"<b>Bold</b>&nbsp;<i>type</i>", "Bold\xC2\xA0type"},
      {"One<br>Two<p>Three</p> \t Four", "One Two Three Four"},
      {"a<script>alert(1)</script><style>b{}</style>b<!-- c -->", "ab"},
      {"no&#2; control&#x81;s&#x85;", "no controls\xE2\x80\xA6"},
  };
  GallerySettings& s = run.settings;
  run.details.emplace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    s.TitleText.set(c.typed);
    s.IntroText1.set(c.typed);
    run.details->SetText(std::string("[a.jpg]\r\nTitle=") + c.typed + "\r\n");
    std::string title, description;
    ModernTagHandler(run, "galltitle", title);
    ModernTagHandler(run, "description", description);
    EXPECT_EQ(title, c.text);
    EXPECT_EQ(description, std::string("<meta name=\"description\" content=\"") + c.text + "\">");
    EXPECT_EQ(PictureAltText(run, -1, "a.jpg"), c.text);
  }
}

// The picture opens the viewer whenever the gallery has links; the link mode decides whether the
// caption links too.
TEST_F(ModernPageTest, PicturesLinkInEveryLinkModeAndCaptionsAsTheModeSays) {
  GallerySettings& s = run.settings;
  s.ScalingMode = 2;
  s.ThumbSize.set(100);
  s.CopyImages.set(false);
  s.LinkInNewWindow.set(false);
  run.rows = run.columns = 1;
  run.imageList = {Image("a.jpg", 400, 300)};
  const std::string path = run.imageList[0];
  const std::string picture = "<img src=\"" + path + "\" alt=\"a\" width=\"100\" height=\"75\" decoding=\"async\">";
  const std::string link = "<a href=\"" + path + "\"";
  const std::string viewerLink = link + " data-pswp-width=\"400\" data-pswp-height=\"300\">" + picture + "</a>";
  struct Case {
    bool linked;
    int mode;
    bool caption;
    std::string figure;  // inside the figure element
  } cases[] = {
      {true, 0, true, viewerLink + "<figcaption>" + link + ">a.jpg</a></figcaption>"},
      {true, 1, true, viewerLink + "<figcaption>a.jpg</figcaption>"},
      {true, 2, true, viewerLink + "<figcaption>" + link + ">a.jpg</a></figcaption>"},
      {true, 0, false, viewerLink},
      {false, 0, true, picture + "<figcaption>a.jpg</figcaption>"},
      {false, 2, false, picture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "linked " << c.linked << ", mode " << c.mode << ", caption " << c.caption);
    s.HyperlinkImages.set(c.linked);
    s.HyperlinkMode = static_cast<std::uint8_t>(c.mode);
    s.FileNameAsCaption.set(c.caption);
    run.imagesPlaced = 0;
    const std::string grid = ModernGallery(run);
    EXPECT_NE(grid.find("<figure class=\"md-cell\" id=\"pic1\">" + c.figure + "</figure>"), std::string::npos) << grid;
  }
}

// The viewer's list holds text and addresses only: nothing in it can end its script or its
// string, whatever a title or a name holds.
TEST_F(ModernPageTest, JsonStringsStayTextInAScript) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"Sea", "\"Sea\""},
      {"a \"b\" \\c", "\"a \\\"b\\\" \\\\c\""},
      {"</script><!--", "\"\\u003c/script\\u003e\\u003c!--\""},
      {"Tom & Jerry", "\"Tom \\u0026 Jerry\""},
      {std::string("tab\tline\nnul", 12) + '\0' + "\x1f", "\"tab\\u0009line\\u000anul\\u0000\\u001f\""},
      {"end\xE2\x80\xA8para\xE2\x80\xA9", "\"end\\u2028para\\u2029\""},
      {"Z\xC3\xBCrich \xE2\x80\xA6", "\"Z\xC3\xBCrich \xE2\x80\xA6\""},
      {"cut \xE2\x80 \xFF", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.text), c.json);
  }
}

// Each entry of the viewer's list: the linked picture at its size, the page its cell stands on
// and the cell's id, its name and caption as text (typed markup read as text, a photo's own title
// kept as it is), and addresses that stay addresses of its own file whatever its name.
TEST_F(ModernPageTest, GalleryListEntriesGiveEachPicturesPageAndText) {
  GallerySettings& s = run.settings;
  s.CopyImages.set(true);
  s.HyperlinkImages.set(true);
  s.FileNameAsCaption.set(true);
  run.tail.ResizeCopies = true;
  run.tail.PhotoCaptions = true;
  run.rows = 1;
  run.columns = 2;
  run.details.emplace();
  run.details->SetText(
      "[a.jpg]\r\nTitle=<img src=x onerror=\"alert(1)\">Sea &amp; <b>sky</b></script>\r\nRef=R&lt;1&gt;\r\n");
  run.imageList = {Image("a.jpg", 1600, 1200),
                   dir.write("photos/t.jpg", WithApp1(MakeJpeg(90, 120), XmpPayload("</script><b>Tom</b> & \"Jerry\""))),
                   dir.write("photos/broken.jpg", "no picture"), Image("Paris, France.jpg", 40, 30),
                   Image("100%#1.jpg", 40, 30), Image("http:x.jpg", 40, 30)};
  dir.write("Output/gallimgs/a.jpg", MakeJpeg(800, 600));
  const std::string entries[] = {
      R"({"src":"gallimgs/a.jpg","w":800,"h":600,"page":1,"anchor":"pic1","alt":"Sea \u0026 sky",)"
      R"("caption":"Title: Sea \u0026 sky\u000aRef: R\u003c1\u003e","download":"gallimgs/a.jpg","info":{}})",
      R"({"src":"gallimgs/t.jpg","w":90,"h":120,"page":1,"anchor":"pic2",)"
      R"("alt":"\u003c/script\u003e\u003cb\u003eTom\u003c/b\u003e \u0026 \"Jerry\"",)"
      R"("caption":"Title: \u003c/script\u003e\u003cb\u003eTom\u003c/b\u003e \u0026 \"Jerry\"","download":"gallimgs/t.jpg","info":{}})",
      "",
      R"({"src":"gallimgs/Paris%2C%20France.jpg","w":40,"h":30,"page":2,"anchor":"pic4","alt":"Paris, France",)"
      R"("caption":"Paris, France.jpg","download":"gallimgs/Paris%2C%20France.jpg","info":{}})",
      R"({"src":"gallimgs/100%25%231.jpg","w":40,"h":30,"page":3,"anchor":"pic5","alt":"100%#1",)"
      R"("caption":"100%#1.jpg","download":"gallimgs/100%25%231.jpg","info":{}})",
      R"({"src":"gallimgs/http:x.jpg","w":40,"h":30,"page":3,"anchor":"pic6","alt":"http:x",)"
      R"("caption":"http:x.jpg","download":"gallimgs/http:x.jpg","info":{}})",
  };
  for (std::size_t i = 0; i < run.imageList.size(); ++i) {
    SCOPED_TRACE(run.imageList[i]);
    EXPECT_EQ(GalleryListEntry(run, std::int64_t(i)), entries[i]);
  }

  // The written list: the readable pictures in gallery order; none when the pictures are not
  // linked, so it names no file the pages do not.
  WriteGalleryList(run, Out());
  EXPECT_EQ(ReadFile(Out() + kGalleryListName),
            "/* The pictures of this gallery, for its viewer (assets/viewer.js). */\nwindow.pictalonGallery = [\n" +
                entries[0] + ",\n" + entries[1] + ",\n" + entries[3] + ",\n" + entries[4] + ",\n" + entries[5] + "\n];\n");
  s.HyperlinkImages.set(false);
  WriteGalleryList(run, Out());
  EXPECT_EQ(ReadFile(Out() + kGalleryListName),
            "/* The pictures of this gallery, for its viewer (assets/viewer.js). */\nwindow.pictalonGallery = [\n];\n");
}

// A phone shows two pictures a row, 8 pixels apart; the pictures' sizes attribute counts on it.
TEST_F(ModernPageTest, StyleSheetGivesAPhoneTwoColumns) {
  const std::string css = ReadFile(dir.path() + "Data/" + kModernStyleSource);
  const std::string phone = "@media (max-width: 599.98px) {\n    .md-grid {\n"
                            "        grid-template-columns: repeat(2, minmax(0, 1fr));\n        gap: 8px;\n";
  EXPECT_NE(css.find(phone), std::string::npos);
}

TEST_F(ModernPageTest, MissingViewerFileFailsTheRunAndClassicWritesNone) {
  std::string image = Image("a.jpg", 40, 30);
  fs::remove(dir.path() + "Data/Modern/viewer.js");
  EXPECT_THROW(
      {
        try {
          Generate({image});
        } catch (const Error& e) {
          EXPECT_EQ(std::string(e.what()), "Cannot open file " + dir.path() + "Data/Modern/viewer.js");
          throw;
        }
      },
      Error);

  fs::remove_all(Out());
  run.tail.PageStyle = TPageStyle::Classic;
  ASSERT_TRUE(Generate({image}));
  EXPECT_EQ(Page(1).rfind("classic <table", 0), 0u);
  EXPECT_FALSE(fs::exists(Out() + "assets"));
}

}  // namespace
}  // namespace pictalon::test
