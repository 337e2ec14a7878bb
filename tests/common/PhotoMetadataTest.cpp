// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The photos' own titles, descriptions and times, read from photos tagged by exiftool
// (make-metadata-photos.sh) and from damaged bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "PhotoMetadata.h"
#include "Platform.h"
#include "TestSupport.h"

namespace pictalon {
namespace {

std::string Photo(const std::string& name) { return std::string(PICTALON_METADATA_PHOTOS) + "/" + name + ".jpg"; }

// jpeg with an IPTC block holding the Object Name as these bytes, marked as UTF-8 or not, in as
// many APP13 segments as it takes (Photoshop's image resource 0x0404, as photo managers write it).
std::string WithIptcObjectName(const std::string& jpeg, const std::string& name, bool markedUtf8) {
  auto dataSet = [](int record, int number, const std::string& data) {
    std::string set = {'\x1C', char(record), char(number)};
    if (data.size() < 0x8000) {
      set += {char(data.size() >> 8), char(data.size() & 0xFF)};
    } else {  // an extended data set: the length in the four bytes that follow
      set += {'\x80', '\x04'};
      for (int shift = 24; shift >= 0; shift -= 8) set += char(data.size() >> shift & 0xFF);
    }
    return set + data;
  };
  const std::string iptc = (markedUtf8 ? dataSet(1, 90, "\x1B%G") : std::string()) + dataSet(2, 5, name);
  std::string resource = std::string("8BIM\x04\x04\0\0", 8);
  for (int shift = 24; shift >= 0; shift -= 8) resource += char(iptc.size() >> shift & 0xFF);
  resource += iptc;
  if (resource.size() % 2) resource += '\0';
  const std::string id("Photoshop 3.0\0", 14);
  const std::size_t room = 0xFFFF - 2 - id.size();
  std::string segments;
  for (std::size_t at = 0; at < resource.size(); at += room) {
    const std::string payload = id + resource.substr(at, room);
    segments += {'\xFF', '\xED', char((payload.size() + 2) >> 8), char((payload.size() + 2) & 0xFF)};
    segments += payload;
  }
  return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

TEST(PhotoMetadata, TitlesDescriptionsAndTimesFromEachFormat) {
  struct Case {
    const char* photo;
    const char* language;
    TPhotoMetadata expected;
  } cases[] = {
      {"xmp-title", "", {"Beach at dawn", "The long walk", ""}},
      {"xmp-languages", "de", {"Strand am Morgen", "", ""}},
      {"xmp-languages", "fr", {"Beach at dawn", "", ""}},
      {"iptc-utf8", "", {"Grüße aus Köln", "Dom", ""}},
      {"iptc-utf8-unmarked", "", {"Grüße aus Köln", "", ""}},
      {"iptc-latin1", "", {"Grüße aus Köln", "", ""}},
      {"exif-description", "", {"Harbour lights", "", ""}},
      {"xptitle", "", {"Sommer 2024 ☀", "", ""}},
      {"exif-control", "", {"Harbour lights", "", ""}},
      {"xptitle-control", "", {"Sommer 2024", "", ""}},
      // A camera's fixed text and a blank title are no title: the next format's title counts.
      {"camera-text", "", {"Kept", "", ""}},
      {"blank-title", "", {"From IPTC", "", ""}},
      {"markup", "", {"<b>Tom & \"Jerry\"</b>", "", ""}},
      {"taken-exif", "", {"", "", "2024-05-11 14:30:00"}},
      {"taken-xmp", "", {"", "", "2023-12-24 18:05:00"}},
      {"plain", "", {"", "", ""}},
      {"no-such-photo", "", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    TPhotoMetadata got = ReadPhotoMetadata(Photo(c.photo), c.language);
    EXPECT_EQ(got.title, c.expected.title);
    EXPECT_EQ(got.description, c.expected.description);
    EXPECT_EQ(got.taken, c.expected.taken);
  }
}

// The camera, lens and exposure as the info panel shows them; never where the photo was taken,
// though the photo says so in Exif and XMP alike.
TEST(PhotoMetadata, CameraLensAndExposure) {
  const std::string dot = " \u00b7 ";
  struct Case {
    const char* photo;
    std::string camera, lens, exposure;
  } cases[] = {
      {"camera-full", "Canon EOS R6", "RF24-105mm F4 L IS USM", "1/250 s" + dot + "f/2.8" + dot + "ISO 200" + dot + "35 mm"},
      // The make's first word starts the model; a time of seconds as a decimal.
      {"camera-long-exposure", "NIKON D750", "", "2 s" + dot + "f/8" + dot + "4.2 mm"},
      {"camera-xmp-lens", "SONY ILCE-7M3", "FE 50mm F1.8", "0.5 s"},
      {"camera-model-only", "Pixel 7", "", "ISO 64"},
      // An endless time, f/0, ISO 0 and a focal length beyond any number are no exposure.
      {"exposure-impossible", "", "", ""},
      {"camera-hostile", "Acme[31m " + std::string(kMaxPhotoText - 9, 'M'), "</script><img src=x onerror=alert(1)>", ""},
      {"gps", "Pixel 7", "", ""},
      {"plain", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    const TPhotoMetadata got = ReadPhotoMetadata(Photo(c.photo), "");
    EXPECT_EQ(got.camera, c.camera);
    EXPECT_EQ(got.lens, c.lens);
    EXPECT_EQ(got.exposure, c.exposure);
    EXPECT_EQ(got.title, "");
  }
  const TPhotoMetadata gps = ReadPhotoMetadata(Photo("gps"), "");
  EXPECT_EQ(gps, (TPhotoMetadata{"", "Evening", "", "Pixel 7"}));
}

// Whatever a photo's texts hold, the title is bounded, valid UTF-8 and free of control
// characters, from every format alike.
TEST(PhotoMetadata, HostileTextsComeOutBoundedAndClean) {
  using namespace std::string_literals;
  enum TSource { IptcUtf8, Iptc, Xmp };
  const std::string a2000(kMaxPhotoText, 'A'), e2000 = [] {
    std::string e;
    for (std::size_t i = 0; i < kMaxPhotoText; ++i) e += "\u00e9";
    return e;
  }();
  const std::string fffd = "\uFFFD";
  struct Case {
    const char* what;
    TSource source;
    std::string bytes;
    std::string title;
  } cases[] = {
      {"300 KB Object Name", IptcUtf8, std::string(300 * 1024, 'A'), a2000},
      {"cut at a character boundary", IptcUtf8, e2000 + e2000, e2000},
      {"IPTC block above its bound is passed over", IptcUtf8, std::string(1100 * 1024, 'A'), ""},
      {"long XMP title", Xmp, std::string(20000, 'A'), a2000},
      {"surrogate ED A0 80", IptcUtf8, "a\xED\xA0\x80z", "a" + fffd + fffd + fffd + "z"},
      {"overlong C0 AF", IptcUtf8, "a\xC0\xAFz", "a" + fffd + fffd + "z"},
      {"above U+10FFFF", IptcUtf8, "a\xF4\x90\x80\x80z", "a" + fffd + fffd + fffd + fffd + "z"},
      // Unmarked and not valid UTF-8: Latin-1 (E0 is a grave a, the C1 control 80 is dropped).
      {"unmarked overlong E0 80 AF", Iptc, "\xE0\x80\xAFz", "\u00e0\u00afz"},
      {"NUL and control bytes", IptcUtf8, "Tom\0\x01\x1B[0m\x7F\xC2\x85Jerry"s, "Tom[0mJerry"},
      {"tabs and line breaks as blanks, ends trimmed", IptcUtf8, "\x01 Line\tone\r\ntwo \n", "Line one  two"},
      {"C1 control in XMP", Xmp, "a\xC2\x9B\tz", "a z"},
      {"text that looks like markup is text", IptcUtf8, "<Untitled>", "<Untitled>"},
  };
  test::TempDir dir;
  const std::string jpeg = test::MakeJpeg(8, 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string photo = c.source == Xmp ? test::WithApp1(jpeg, test::XmpPayload(c.bytes))
                                              : WithIptcObjectName(jpeg, c.bytes, c.source == IptcUtf8);
    EXPECT_EQ(ReadPhotoMetadata(dir.write("hostile.jpg", photo), "").title, c.title);
  }
}

TEST(PhotoMetadata, DamagedBlocksGiveNoTitleAndNeverFail) {
  test::TempDir dir;
  const std::string jpeg = test::MakeJpeg(16, 12);
  const std::string xmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
  const std::string cut = xmpHeader +
                          "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/"
                          "1999/02/22-rdf-syntax-ns#'><rdf:Description dc:title='Cut";
  const std::string exifLie = std::string("Exif\0\0MM\0\x2a\xff\xff\xff\xff", 14);
  // An XMP packet in a file of its own (a photo manager's side file) named as a photo is no JPEG:
  // such a file is not read, however large.
  const std::string sidecar = test::XmpPayload("Side file").substr(29);
  for (const std::string& bytes : {test::WithApp1(jpeg, cut), test::WithApp1(jpeg, exifLie),
                                   jpeg.substr(0, 40), std::string("not a picture"), sidecar}) {
    const std::string path = dir.write("damaged.jpg", bytes);
    EXPECT_EQ(ReadPhotoMetadata(path, ""), TPhotoMetadata{});
  }
}

TEST(PhotoMetadata, ReadingLeavesThePhotoAsItWas) {
  test::TempDir dir;
  const std::string original = test::ReadFile(Photo("xmp-title"));
  const std::string path = dir.write("photo.jpg", original);
  struct stat before {}, after {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  EXPECT_EQ(PhotoMetadata(path).title, "Beach at dawn");
  EXPECT_EQ(ReadPhotoMetadata(path, "").title, "Beach at dawn");
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(test::ReadFile(path), original);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);

  // A photo changed since it was read is read again.
  dir.write("photo.jpg", test::ReadFile(Photo("exif-description")));
  EXPECT_EQ(PhotoMetadata(path).title, "Harbour lights");
}

// What was read is kept in the user data folder's cache file for the next run, one line per
// photo with its size and modification time; texts cannot break the lines.
TEST(PhotoMetadata, CacheFileKeepsWhatWasRead) {
  test::TempDir dir;
  test::ProgramFolderOverride program(dir.path());
  const std::string path = dir.write("photos/a\tb.jpg", test::WithApp1(test::MakeJpeg(8, 8), test::XmpPayload("Back\\slash")));
  EXPECT_EQ(PhotoMetadata(path).title, "Back\\slash");
  ASSERT_TRUE(SavePhotoMetadataCache());
  const std::string cache = test::ReadFile(GetUserDataFolderPath() + "photo-metadata.cache");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_NE(cache.find(dir.path() + "photos/a\\tb.jpg\t" + std::to_string(st.st_size) + "\t" +
                       std::to_string(st.st_mtim.tv_sec) + "\t" + std::to_string(st.st_mtim.tv_nsec) +
                       "\tBack\\\\slash\t\t\t\t\t\t\n"),
            std::string::npos)
      << cache;
  // What the cache keeps is what the photo says, all of it.
  EXPECT_EQ(PhotoMetadata(Photo("camera-full")), ReadPhotoMetadata(Photo("camera-full"), ""));
  ASSERT_TRUE(SavePhotoMetadataCache());
  const std::vector<TCachedPhotoMetadata> entries = ReadPhotoMetadataCache(GetUserDataFolderPath() + "photo-metadata.cache", "");
  ASSERT_EQ(entries.size(), 2u);
  const TCachedPhotoMetadata& full = entries[entries[0].path == path ? 1 : 0];
  EXPECT_EQ(full.path, Photo("camera-full"));
  EXPECT_EQ(full.meta, ReadPhotoMetadata(Photo("camera-full"), ""));
}

// The titles file names each image with its title, so that a file of other images is not taken;
// texts cannot break its lines.
TEST(PhotoMetadata, TitlesFileHandsOverTheTitlesOfExactlyItsImages) {
  test::TempDir dir;
  test::ProgramFolderOverride program(dir.path());
  const std::vector<std::string> images = {
      dir.write("photos/a\tb.jpg", test::WithApp1(test::MakeJpeg(8, 8), test::XmpPayload("Back\\slash"))),
      Photo("plain"), Photo("camera-full")};
  const std::string file = dir.path() + "titles.dat";
  ASSERT_TRUE(WritePhotoTitlesFile(file, images));
  std::vector<TPhotoMetadata> titles;
  ASSERT_TRUE(ReadPhotoTitlesFile(file, images, titles));
  EXPECT_EQ(titles, (std::vector<TPhotoMetadata>{TPhotoMetadata{"Back\\slash", "", ""}, TPhotoMetadata{},
                                                 ReadPhotoMetadata(Photo("camera-full"), "")}));
  for (const std::vector<std::string>& others :
       {std::vector<std::string>{images[0]}, std::vector<std::string>{images[1], images[0]},
        std::vector<std::string>{images[0], images[1], images[1]}}) {
    EXPECT_FALSE(ReadPhotoTitlesFile(file, others, titles));
    EXPECT_TRUE(titles.empty());
  }
  EXPECT_FALSE(ReadPhotoTitlesFile(dir.path() + "none.dat", images, titles));
}

// Files the program wrote may have been damaged or replaced since: a titles file is taken whole
// or not at all, its titles bounded and cleaned as a photo's own.
TEST(PhotoMetadata, TitlesFileIsTakenOnlyWholeAndBounded) {
  const std::vector<std::string> images = {"/p/a.jpg", "/p/b.jpg"};
  const std::string header = "Pictalon photo titles 3\n";
  const std::string none = "\t\t\t\t\t\t";  // the fields after the title, empty
  const std::string x5000(5000, 'x'), x(kMaxPhotoText, 'x');
  struct Case {
    const char* what;
    std::string text;
    bool taken;
    std::vector<TPhotoMetadata> metadata;
  } cases[] = {
      {"well formed", header + "/p/a.jpg\tA\tThe a\t2024-05-11 14:30\tCam\tLens\t1/250 s\t\n/p/b.jpg\t" + none + "0:03\n",
       true, {{"A", "The a", "2024-05-11 14:30", "Cam", "Lens", "1/250 s"}, {"", "", "", "", "", "", "0:03"}}},
      {"texts cleaned and cut",
       header + "/p/a.jpg\t\\t\x01" "A\x7F\\n\t\t\t\x1b" "C\t\xC2\x85L\tnot\x01 this\t<b>\n/p/b.jpg\t" + x5000 + "\t" + x5000 +
           "\tnot a time\t" + x5000 + "\t" + x5000 + "\t" + x5000 + "\t" + x5000 + "\n",
       true, {{"A", "", "", "C", "L", "not this"}, {x, x, "", x, x, x}}},
      {"a line longer than any the program writes", header + "/p/a.jpg\t" + std::string(100000, 'x') + none + "\n/p/b.jpg\t" + none + "\n",
       false, {}},
      {"cut last line", header + "/p/a.jpg\tA" + none + "\n/p/b.jpg\tB" + none, false, {}},
      {"bytes after the last image", header + "/p/a.jpg\tA" + none + "\n/p/b.jpg\tB" + none + "\nx", false, {}},
      {"no header", "/p/a.jpg\tA" + none + "\n/p/b.jpg\tB" + none + "\n", false, {}},
      {"a line short of fields", header + "/p/a.jpg\tA\n/p/b.jpg\tB" + none + "\n", false, {}},
      // An earlier program's file holds only titles: the engine reads the photos itself.
      {"an earlier version", "Pictalon photo titles 1\n/p/a.jpg\tA\n/p/b.jpg\tB\n", false, {}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TPhotoMetadata> metadata(1);
    EXPECT_EQ(ReadPhotoTitlesFile(dir.write("titles.dat", c.text), images, metadata), c.taken);
    EXPECT_EQ(metadata, c.metadata);
  }
}

// A damaged or huge cache file costs no more than its bound: a line longer than any entry can be
// is skipped, as is a damaged one, and the rest is kept; the texts are cleaned and cut again.
TEST(PhotoMetadata, CacheFileLoadsBounded) {
  test::TempDir dir;
  const std::string file = dir.write(
      "photo-metadata.cache",
      "Pictalon photo metadata 3 \n"
      "/p/a.mov\t10\t20\t30\tA\tThe a\t2024-05-11 14:30:00\tCam\tLens\tf/2.8\t1:02:03\n"
      "/p/huge.jpg\t1\t2\t3\t" + std::string(20 * 1024 * 1024, 'x') + "\t\t\t\t\t\t\n"
      "/p/b.jpg\t1\t2\t3\tB\\t\x01\xC2\x85" "b\t" + std::string(5000, 'y') + "\tnot a time\t\x1b" "C\t\t\tone minute\n"
      "/p/damaged.jpg\t1\t2\n"
      "/p/old.jpg\t1\t2\t3\tOld\t\t\n"
      "/p/c.jpg\t4\t5\t6\t\t\t\t\t\t\t\n"
      "/p/cut.jpg\t1\t2\t3\tCut");
  std::vector<TCachedPhotoMetadata> entries = ReadPhotoMetadataCache(file, "");
  ASSERT_EQ(entries.size(), 3u);
  const TCachedPhotoMetadata expected[] = {
      {"/p/a.mov", 10, 20, 30, {"A", "The a", "2024-05-11 14:30:00", "Cam", "Lens", "f/2.8", "1:02:03"}},
      {"/p/b.jpg", 1, 2, 3, {"B b", std::string(kMaxPhotoText, 'y'), "", "C"}},
      {"/p/c.jpg", 4, 5, 6, {}},
  };
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(entries[i].path, expected[i].path);
    EXPECT_EQ(std::tie(entries[i].size, entries[i].seconds, entries[i].nanoseconds),
              std::tie(expected[i].size, expected[i].seconds, expected[i].nanoseconds));
    EXPECT_EQ(entries[i].meta, expected[i].meta);
  }
  EXPECT_TRUE(ReadPhotoMetadataCache(file, "de").empty());  // written for another language
  // An earlier version's cache holds less: its photos are read again.
  const std::string earlier = dir.write("old.cache", "Pictalon photo metadata 1 \n/p/a.jpg\t10\t20\t30\tA\t\t\n");
  EXPECT_TRUE(ReadPhotoMetadataCache(earlier, "").empty());
}

// Within a snapshot a photo is looked at once; outside it every call sees a changed photo.
TEST(PhotoMetadata, SnapshotLooksAtEachPhotoOnce) {
  test::TempDir dir;
  test::ProgramFolderOverride program(dir.path());
  const std::string jpeg = test::MakeJpeg(8, 8);
  const std::string path = dir.write("photos/p.jpg", test::WithApp1(jpeg, test::XmpPayload("First")));
  {
    TPhotoMetadataSnapshot snapshot;
    EXPECT_EQ(PhotoMetadata(path).title, "First");
    dir.write("photos/p.jpg", test::WithApp1(jpeg, test::XmpPayload("Second title")));
    EXPECT_EQ(PhotoMetadata(path).title, "First");
  }
  EXPECT_EQ(PhotoMetadata(path).title, "Second title");
}

TEST(PhotoMetadata, OrderByTimeTaken) {
  test::TempDir dir;
  test::ProgramFolderOverride program(dir.path());  // where the order keeps the times it read
  const std::vector<std::string> byName = {Photo("a-same-time"), Photo("plain"), Photo("taken-early"),
                                           Photo("taken-exif"), Photo("taken-xmp"), Photo("xmp-title")};
  std::vector<std::string> list = byName;
  OrderImageList(list, TImageOrder::ByName);
  EXPECT_EQ(list, byName);
  // Ties by name; the undated after the dated ones, by name, whatever order they came in.
  std::vector<std::string> reversed(byName.rbegin(), byName.rend());
  OrderImageList(reversed, TImageOrder::ByDate);
  EXPECT_EQ(reversed, (std::vector<std::string>{Photo("taken-xmp"), Photo("taken-early"),
                                                Photo("a-same-time"), Photo("taken-exif"),
                                                Photo("plain"), Photo("xmp-title")}));
}

}  // namespace
}  // namespace pictalon
