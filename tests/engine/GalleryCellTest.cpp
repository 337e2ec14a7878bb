// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineFixture.h"
#include "GalleryCell.h"
#include "Platform.h"

namespace pictalon {
namespace {

using test::EngineTest;

// Every expected cell starts with this opening tag; the tests that compare whole cells build their
// strings from it, so a change to the cell's opening markup changes them all.
constexpr const char* kOpen = "<td align=\"center\" valign=\"top\" class=\"gallerycell\">";

// The run state, the temporary folder and the Image and Out helpers come from EngineTest; the
// tests here only set fields on run and read what MakeGalleryCell returns.
class GalleryCellTest : public EngineTest {
protected:
  // The image list is replaced by the single entry and cell 0 is rendered, so every call sees just
  // that entry, while settings, details and lastImageHeight carry over from the earlier calls in
  // the same test.
  std::string Cell(const std::string& entry) {
    run.imageList = {entry};
    return MakeGalleryCell(run, 0);
  }
};

// Traced: scaling mode 0 with ThumbSize 25 gives width 640 * 25 / 100 = 160 and no height.
// Hyperlink mode 1 wraps only the image in the link. The empty Ref and Size keys add no caption
// lines, so only "Title: Beach<br>" follows.
TEST_F(GalleryCellTest, WorkedExample) {
  std::string beach = Image("beach.jpg", 640, 480);
  GallerySettings& s = run.settings;
  s.ScalingMode = 0;
  s.ThumbSize.set(25);
  s.CopyImages.set(false);
  s.HyperlinkMode = 1;
  run.details.emplace();
  // The details text is keyed by a bracketed section named after the file, with CRLF line ends.
  run.details->SetText("[beach.jpg]\r\nTitle=Beach\r\nRef=\r\nSize=\r\n");
  EXPECT_EQ(Cell(beach), std::string(kOpen) + "<a href=\"" + beach + "\" target=\"new\"><img src=\"" +
                             beach + "\" border=\"0\" width=\"160\" GALLERYIMG=\"no\"></a><br>" +
                             "Title: Beach<br><br></td>");
}

// The cases pin truncation, not rounding: 640 at 33 gives 211 from 211.2, and 333 at 50 gives 166
// from 166.5. 900 at 13 expects 116 although the exact product is 117, so the calculation has to
// keep landing on that value. A width of -1 truncates toward zero, and a negative thumb size
// passes through as -50.
TEST(ScaledWidth, ExtendedPrecisionTruncation) {
  struct Case {
    int width, thumb, expected;
  } cases[] = {{640, 25, 160}, {640, 33, 211}, {900, 13, 116}, {333, 50, 166},
               {-1, 50, 0},    {4000, 1, 40},  {7, 99, 6},     {100, -50, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.thumb));
    EXPECT_EQ(ScaledWidth(c.width, c.thumb), c.expected);
  }
}

// Mode 0 keeps the natural size at 100 and also at 150, so it never enlarges; below 100 it sets
// only the width (640 * 50 / 100 = 320). Mode 1 sets the height to the thumb size even for a
// missing file. Mode 2 sets the width to it, and an unknown mode 7 adds no size at all.
TEST_F(GalleryCellTest, ScalingModes) {
  std::string jpeg = Image("p.jpg", 640, 480);
  // This PNG holds only the signature bytes, so mode 2 must give the width without measuring the
  // picture.
  std::string png = dir.write("photos/p.png", "\x89PNG\r\n\x1a\n");
  std::string missing = dir.path() + "photos/none.jpg";
  struct Case {
    int mode, thumb;
    std::string entry;
    std::string attributes;  // between border="0" and the blank before the toolbar attribute
  } cases[] = {
      {0, 100, jpeg, " height=\"480\" width=\"640\""},
      {0, 150, jpeg, " height=\"480\" width=\"640\""},
      {0, 50, jpeg, " width=\"320\""},
      {1, 120, jpeg, " height=\"120\""},
      {1, 120, missing, " height=\"120\""},
      {2, 300, png, " width=\"300\""},
      {7, 50, missing, ""},
  };
  // With copying off, src is the entry's own path, which keeps the expected strings simple.
  run.settings.CopyImages.set(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.thumb) + " " + c.entry);
    run.settings.ScalingMode = static_cast<std::uint8_t>(c.mode);
    run.settings.ThumbSize.set(c.thumb);
    // With linking off, the cell has no anchor, and the caption is the file name alone.
    run.settings.HyperlinkImages.set(false);
    EXPECT_EQ(Cell(c.entry), std::string(kOpen) + "<img src=\"" + c.entry + "\" border=\"0\"" +
                                 c.attributes + " GALLERYIMG=\"no\"><br>" +
                                 ExtractFileName(c.entry) + "<br></td>");
  }
}

// Pages size a camera's portrait photo by the way browsers show it: upright.
TEST_F(GalleryCellTest, AttributesFollowTheOrientation) {
  // At thumb 100 the cell carries the upright size that each orientation case names, height first.
  // At 50 it carries only the width, halved by integer division.
  const std::string marked = test::MakeMarkedJpeg(test::kMarkedWidth, test::kMarkedHeight);
  run.settings.CopyImages.set(false);
  run.settings.ScalingMode = 0;
  for (const test::TOrientationCase& c : test::kOrientationCases) {
    SCOPED_TRACE("orientation " + std::to_string(c.orientation));
    // The same file is rewritten with each case's Exif orientation, so every case measures a fresh
    // picture.
    const std::string path = dir.write("photos/o.jpg", test::WithApp1(marked, test::ExifPayload(c.orientation)));
    run.settings.ThumbSize.set(100);
    EXPECT_NE(Cell(path).find(" height=\"" + std::to_string(c.shownHeight) + "\" width=\"" +
                              std::to_string(c.shownWidth) + "\" "),
              std::string::npos);
    run.settings.ThumbSize.set(50);
    EXPECT_NE(Cell(path).find(" border=\"0\" width=\"" + std::to_string(c.shownWidth / 2) + "\" "),
              std::string::npos);
  }
}

// A missing file, a GIF header behind a .jpg name and an empty entry all give the invalid marker
// at either thumb size, and each one leaves lastImageHeight at -1.
TEST_F(GalleryCellTest, ImagesThatCannotBeMeasuredAreInvalid) {
  run.settings.CopyImages.set(false);
  run.settings.HyperlinkImages.set(false);
  std::string notJpeg = dir.write("photos/fake.jpg", "GIF89a");
  for (const std::string& entry : {dir.path() + "photos/none.jpg", notJpeg, std::string()}) {
    SCOPED_TRACE(entry);
    for (int thumb : {100, 50}) {
      run.settings.ThumbSize.set(thumb);
      EXPECT_EQ(Cell(entry), std::string(kOpen) + "*Invalid Image*<br>" + ExtractFileName(entry) + "<br></td>");
      EXPECT_EQ(run.lastImageHeight, -1);
    }
  }
}

// A missing picture in mode 0 leaves -1 by -1 in run. When cell 1 then uses mode 1, it still
// reports the invalid marker, because the previous cell's width of -1 is still in effect.
TEST_F(GalleryCellTest, LastSizeCarriesOverInFixedModes) {
  run.settings.ScalingMode = 0;
  run.settings.ThumbSize.set(100);
  run.imageList = {dir.path() + "missing.jpg", dir.path() + "missing.jpg"};
  // This calls MakeGalleryCell directly, because Cell would replace the two-entry list.
  MakeGalleryCell(run, 0);  // leaves -1 x -1 behind
  run.settings.ScalingMode = 1;
  EXPECT_NE(MakeGalleryCell(run, 1).find("*Invalid Image*"), std::string::npos)
      << "the width of the previous cell is still -1";
}

// The section [B.JPG] matches /p/b.jpg, so the lookup ignores case. A title of only blanks is
// dropped; when nothing is left, the caption is the file name if FileNameAsCaption is on and empty
// otherwise. Markup in a value such as Size is kept as typed.
TEST_F(GalleryCellTest, CaptionBlock) {
  struct Case {
    const char* details;
    bool fileNameAsCaption;
    const char* caption;
  } cases[] = {
      {"Title=Sunset\r\nRef=A1\r\nSize=640 x 480", true, "Title: Sunset<br>Ref: A1<br>Size: 640 x 480<br>"},
      {"Title=   \r\nRef=R", true, "Ref: R<br>"},
      {"Title=  ", true, "b.jpg"},
      {"Title=  ", false, ""},
      {"Size=<i>big</i>", false, "Size: <i>big</i><br>"},
  };
  run.settings.CopyImages.set(false);
  run.settings.HyperlinkImages.set(false);
  run.settings.ScalingMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.details);
    run.details.emplace();
    run.details->SetText(std::string("[B.JPG]\r\n") + c.details);
    run.settings.FileNameAsCaption.set(c.fileNameAsCaption);
    // Everything after the five characters of "><br>" is the caption, followed by its closing
    // "<br></td>".
    std::string cell = Cell("/p/b.jpg");
    EXPECT_EQ(cell.substr(cell.find("><br>") + 5),
              std::string(c.caption) + "<br></td>");
  }
  // With no details at all, the caption falls back to the file name.
  run.details.reset();
  run.settings.FileNameAsCaption.set(true);
  EXPECT_NE(Cell("/p/b.jpg").find("<br>b.jpg<br>"), std::string::npos);
}

// Link mode 0 links only the caption, mode 1 only the image, and mode 2 both within one anchor;
// mode 3 leaves the cell empty. With the toolbar attribute off, the image tag ends in " >".
TEST_F(GalleryCellTest, LinkModes) {
  run.settings.CopyImages.set(false);
  run.settings.ScalingMode = 2;
  run.settings.ThumbSize.set(90);
  run.settings.DisableImageToolbar.set(false);
  const std::string img = "<img src=\"/p/a.jpg\" border=\"0\" width=\"90\" >";
  struct Case {
    bool linked;
    int mode;
    bool newWindow;
    std::string body;
  } cases[] = {
      {false, 1, true, img + "<br>a.jpg<br>"},
      {true, 0, true, img + "<br><a href=\"/p/a.jpg\" target=\"new\">a.jpg</a><br>"},
      {true, 1, false, "<a href=\"/p/a.jpg\">" + img + "</a><br>a.jpg<br>"},
      {true, 2, true, "<a href=\"/p/a.jpg\" target=\"new\">" + img + "<br>a.jpg</a><br>"},
      {true, 3, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.linked) + "/" + std::to_string(c.mode));
    run.settings.HyperlinkImages.set(c.linked);
    run.settings.HyperlinkMode = static_cast<std::uint8_t>(c.mode);
    run.settings.LinkInNewWindow.set(c.newWindow);
    EXPECT_EQ(Cell("/p/a.jpg"), kOpen + c.body + "</td>");
  }
  // An empty caption still leaves an empty link in caption-only mode.
  run.settings.HyperlinkImages.set(true);
  run.settings.HyperlinkMode = 0;
  run.settings.FileNameAsCaption.set(false);
  EXPECT_EQ(Cell("/p/a.jpg"), kOpen + img + "<br><a href=\"/p/a.jpg\" target=\"new\"></a><br></td>");
}

// The original at /elsewhere does not exist, so the 200 by 100 size must come from the copy in the
// output folder's gallimgs, and src and href are relative to the page.
TEST_F(GalleryCellTest, CopiesAreReferencedRelativelyAndMeasuredInTheOutputFolder) {
  run.settings.CopyImages.set(true);
  run.settings.OutputFolder.set(dir.path() + "Site");
  dir.write("Site/gallimgs/beach.jpg", test::MakeJpeg(200, 100));
  run.settings.HyperlinkMode = 1;
  EXPECT_EQ(Cell("/elsewhere/beach.jpg"),
            std::string(kOpen) + "<a href=\"gallimgs/beach.jpg\" target=\"new\"><img src=\"gallimgs/beach.jpg\""
                                 " border=\"0\" height=\"100\" width=\"200\" GALLERYIMG=\"no\"></a><br>beach.jpg<br></td>");

  // A blank output folder means the default one, where the copies are made.
  run.settings.OutputFolder.set("  ");
  // A second copy of a different size (30 by 20) shows which folder was measured once the output
  // folder is blank.
  dir.write("Output/gallimgs/beach.jpg", test::MakeJpeg(30, 20));
  EXPECT_NE(Cell("/elsewhere/beach.jpg").find("height=\"20\" width=\"30\""), std::string::npos);
}

// With web copies the cell shows its cell picture when one was made, links the web copy, and
// sizes the picture as the original is shown (the copies are smaller).
TEST_F(GalleryCellTest, WebCopiesShowTheCellPictureAndLinkTheCopy) {
  // Exif orientation 6 makes the 400 by 300 photo show as 300 wide and 400 high. Without a cell
  // picture, src is the web copy, sized as the original is shown rather than at the copy's 240 by
  // 320. With a cell picture, mode 0 at 50 gives 300 * 50 / 100 = 150, and mode 2 gives the thumb
  // size. The href is always the web copy, with the blank as %20.
  const std::string portrait =
      dir.write("photos/p 1.jpg", test::WithApp1(test::MakeJpeg(400, 300), test::ExifPayload(6)));
  run.settings.CopyImages.set(true);
  run.tail = TGalleryTail::WebCopies(true, 320);
  run.settings.HyperlinkMode = 1;
  run.settings.LinkInNewWindow.set(false);
  run.settings.DisableImageToolbar.set(false);
  dir.write("Output/gallimgs/p 1.jpg", test::MakeJpeg(240, 320));
  struct Case {
    int mode, thumb;
    bool cellMade;
    std::string src, attributes;
  } cases[] = {
      {0, 100, false, "gallimgs/p%201.jpg", " height=\"400\" width=\"300\""},
      {0, 50, true, "gallimgs/cells/p%201.jpg", " width=\"150\""},
      {2, 100, true, "gallimgs/cells/p%201.jpg", " width=\"100\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.thumb));
    run.settings.ScalingMode = std::uint8_t(c.mode);
    run.settings.ThumbSize.set(c.thumb);
    // For each case the cell picture is either written or removed, so its presence matches
    // cellMade; removing a file that is absent simply fails and is ignored.
    const std::string cell = Out() + "gallimgs/cells/p 1.jpg";
    if (c.cellMade) dir.write("Output/gallimgs/cells/p 1.jpg", test::MakeJpeg(200, 266));
    else std::remove(cell.c_str());
    EXPECT_EQ(Cell(portrait), std::string(kOpen) + "<a href=\"gallimgs/p%201.jpg\"><img src=\"" + c.src +
                                  "\" border=\"0\"" + c.attributes + " ></a><br>p 1.jpg<br></td>");
  }
}

// An empty or blank ImageURL leaves href as the local path. Otherwise the URL is joined to the
// file name alone, with no second slash, even after "?id=". The src stays local in every case,
// escaped.
TEST_F(GalleryCellTest, ImageUrlAndUnsafePathBytes) {
  run.settings.CopyImages.set(false);
  run.settings.ScalingMode = 1;
  run.settings.HyperlinkMode = 0;
  struct Case {
    const char* url;
    const char* entry;
    const char* src;
    const char* href;
  } cases[] = {
      {"", "/p/a.jpg", "/p/a.jpg", "/p/a.jpg"},
      {"   ", "/p/a.jpg", "/p/a.jpg", "/p/a.jpg"},
      {"http://x.org/photos", "/p/a.jpg", "/p/a.jpg", "http://x.org/photos/a.jpg"},
      {"http://x.org/photos/", "/p/a.jpg", "/p/a.jpg", "http://x.org/photos/a.jpg"},
      {"http://x.org/g?id=", "/Summer #1/100% \"b\".jpg", "/Summer%20%231/100%25%20%22b%22.jpg",
       "http://x.org/g?id=/100%25%20%22b%22.jpg"},
      {"photos", "/p/http:x.jpg", "/p/http:x.jpg", "photos/http:x.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    run.settings.ImageURL.set(c.url);
    std::string cell = Cell(c.entry);
    EXPECT_NE(cell.find(std::string("<img src=\"") + c.src + "\""), std::string::npos) << cell;
    EXPECT_NE(cell.find(std::string("<a href=\"") + c.href + "\""), std::string::npos) << cell;
  }
}

// Every name gives an address that is a valid URL of that very file, relative to the page: the
// bytes a URL cannot hold or a browser would read otherwise (a blank or comma that parts srcset
// candidates, '%', '#', '?', quotes, backslashes, bytes that are not UTF-8) as escapes, and never
// another server or scheme. Ordinary names, UTF-8 ones too, stay as they were.
TEST_F(GalleryCellTest, EveryNameIsTheAddressOfItsFile) {
  // Mode 1 makes the height equal to the ThumbSize value, which is why the expected height is read
  // back from the settings.
  run.settings.ScalingMode = 1;
  run.settings.HyperlinkMode = 1;
  run.settings.LinkInNewWindow.set(false);
  run.settings.DisableImageToolbar.set(false);
  struct Case {
    bool copied;
    const char* entry;
    const char* address;  // in src and href
  } cases[] = {
      {true, "/p/Paris, France.jpg", "gallimgs/Paris%2C%20France.jpg"},
      {true, "/p/a b.jpg", "gallimgs/a%20b.jpg"},
      {true, "/p/100%.jpg", "gallimgs/100%25.jpg"},
      {true, "/p/#1.jpg", "gallimgs/%231.jpg"},
      {true, "/p/what?.jpg", "gallimgs/what%3F.jpg"},
      {true, "/p/it's \"it\".jpg", "gallimgs/it%27s%20%22it%22.jpg"},
      {true, "/p/,http:,,127.0.0.1:8080,.jpg", "gallimgs/%2Chttp:%2C%2C127.0.0.1:8080%2C.jpg"},
      {true, "/p/x, http:127.0.0.1:8080, .jpg", "gallimgs/x%2C%20http:127.0.0.1:8080%2C%20.jpg"},
      {true, "/p/http:x.jpg", "gallimgs/http:x.jpg"},
      {true, "/p/\\\\127.0.0.1\\x.jpg", "gallimgs/%5C%5C127.0.0.1%5Cx.jpg"},
      {true, "/p/tab\there\x7F.jpg", "gallimgs/tab%09here%7F.jpg"},
      {true, "/p/[1]^{2}|`3`.jpg", "gallimgs/%5B1%5D%5E%7B2%7D%7C%603%60.jpg"},
      {true, "/p/M\xC3\xBCller \xE6\x97\xA5.jpg", "gallimgs/M\xC3\xBCller%20\xE6\x97\xA5.jpg"},
      {true, "/p/Latin1 M\xFCller.jpg", "gallimgs/Latin1%20M%FCller.jpg"},
      {true, "/p/cut \xE6\x97.jpg", "gallimgs/cut%20%E6%97.jpg"},
      {true, "/p/C1 \xC2\x85 nonchar \xEF\xBF\xBE.jpg", "gallimgs/C1%20%C2%85%20nonchar%20%EF%BF%BE.jpg"},
      {true, "/p/a&b=c;d(1)~!$@+.jpg", "gallimgs/a&amp;b=c;d(1)~!$@+.jpg"},
      {false, "http:x.jpg", "./http:x.jpg"},
      {false, "javascript:alert(1).jpg", "./javascript:alert(1).jpg"},
      {false, "sub/a:b.jpg", "sub/a:b.jpg"},
      {false, "//127.0.0.1:8080/x.jpg", "/127.0.0.1:8080/x.jpg"},
      {false, "///p/a.jpg", "/p/a.jpg"},
      {false, "/p/a:b.jpg", "/p/a:b.jpg"},
  };
  // Copied entries become gallimgs/ plus the escaped name. Uncopied relative names that look like
  // a scheme get "./" in front. A leading "//" or "///" shrinks to one slash, so the address
  // cannot name another server. Well-formed UTF-8 stays raw, while a lone Latin-1 byte, a cut
  // sequence, the C1 control and the noncharacter are escaped, and "&" becomes "&amp;".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    run.settings.CopyImages.set(c.copied);
    const std::string address = c.address, height = std::to_string(run.settings.ThumbSize.get());
    EXPECT_EQ(Cell(c.entry), std::string(kOpen) + "<a href=\"" + address + "\"><img src=\"" + address +
                                 "\" border=\"0\" height=\"" + height + "\" ></a><br>" +
                                 HtmlText(ExtractFileName(c.entry)) + "<br></td>");
  }
}

// A file name is shown as its name: in the caption its markup characters are character
// references, and in src and href an ampersand is one too, so no reference hides in a name.
// The user's own caption texts keep their markup.
TEST_F(GalleryCellTest, FileNamesAreTextInThePage) {
  // In the caption, markup characters become character references. In the path, the blank, angle
  // brackets, quotes and backslash are percent escapes, while "=" and parentheses stay and "&"
  // becomes "&amp;"; the "a&copy" case shows that no reference survives inside a name.
  run.settings.CopyImages.set(false);
  run.settings.ScalingMode = 1;
  run.settings.ThumbSize.set(100);
  run.settings.HyperlinkMode = 0;
  run.settings.FileNameAsCaption.set(true);
  struct Case {
    const char* name;
    const char* caption;
    const char* path;  // in src and href
  } cases[] = {
      {"Tom & Jerry.jpg", "Tom &amp; Jerry.jpg", "/p/Tom%20&amp;%20Jerry.jpg"},
      {"<b>draft<\\b>.jpg", "&lt;b&gt;draft&lt;\\b&gt;.jpg", "/p/%3Cb%3Edraft%3C%5Cb%3E.jpg"},
      {"<img src=x onerror=alert(1)>.jpg", "&lt;img src=x onerror=alert(1)&gt;.jpg",
       "/p/%3Cimg%20src=x%20onerror=alert(1)%3E.jpg"},
      {"\"><script>alert(1)<\\script>.jpg", "&quot;&gt;&lt;script&gt;alert(1)&lt;\\script&gt;.jpg",
       "/p/%22%3E%3Cscript%3Ealert(1)%3C%5Cscript%3E.jpg"},
      {"a&copy.jpg", "a&amp;copy.jpg", "/p/a&amp;copy.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cell = Cell(std::string("/p/") + c.name);
    EXPECT_EQ(cell, std::string(kOpen) + "<img src=\"" + c.path + "\" border=\"0\" height=\"100\" GALLERYIMG=\"no\">" +
                        "<br><a href=\"" + c.path + "\" target=\"new\">" + c.caption + "</a><br></td>");
  }
  // A caption the user typed keeps its markup and its bare ampersand; only file names are turned
  // into text.
  run.details.emplace();
  run.details->SetText("[Tom & Jerry.jpg]\r\nTitle=<i>Tom</i> & Jerry\r\n");
  EXPECT_NE(Cell("/p/Tom & Jerry.jpg").find(">Title: <i>Tom</i> & Jerry<br></a>"), std::string::npos);
}

// With the photos' own titles, a photo whose title was not typed shows its own, as text; a typed
// title wins; without the setting the caption is as it always was.
TEST_F(GalleryCellTest, PhotosOwnTitles) {
  run.settings.CopyImages.set(false);
  run.settings.ScalingMode = 1;
  run.settings.HyperlinkImages.set(false);
  run.settings.FileNameAsCaption.set(true);
  const std::string titled =
      dir.write("photos/t.jpg", test::WithApp1(test::MakeJpeg(8, 8), test::XmpPayload("<b>Tom</b> & \"Jerry\"")));
  const std::string plain = Image("p.jpg", 8, 8);
  run.details.emplace();
  run.details->SetText("[typed.jpg]\r\nTitle=<i>Mine</i>\r\n");
  // typed.jpg has the same bytes as the titled photo, so it carries the same embedded title; only
  // its typed details differ.
  const std::string typed = dir.write("photos/typed.jpg", test::ReadFile(titled));
  struct Case {
    bool on;
    std::string entry, caption;
  } cases[] = {
      {true, titled, "Title: &lt;b&gt;Tom&lt;/b&gt; &amp; &quot;Jerry&quot;<br>"},
      {true, typed, "Title: <i>Mine</i><br>"},
      {true, plain, "p.jpg"},
      {false, titled, "t.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry + (c.on ? " on" : " off"));
    run.tail.PhotoCaptions = c.on;
    // The metadata is cleared for every case, so nothing read for an earlier case is reused.
    run.photoMetadata.clear();
    const std::string cell = Cell(c.entry);
    EXPECT_EQ(cell.substr(cell.find("><br>") + 5), c.caption + "<br></td>");
    // PhotoTitle returns the raw, unescaped embedded title whenever the setting is on and the
    // photo has one, even for typed.jpg, whose caption shows the typed title instead.
    EXPECT_EQ(PhotoTitle(run, 0), c.on && c.entry != plain ? "<b>Tom</b> & \"Jerry\"" : "");
  }
}

}  // namespace
}  // namespace pictalon
