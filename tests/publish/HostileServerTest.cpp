// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing to a server whose folder holds what a publish did not put there: links out of the
// destination, a forged or damaged record, another publish at work, files the user replaced.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Exif.h"
#include "PublishFixture.h"
#include "SiteFiles.h"
#include "TestJpeg.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// A record line as a publish writes it, for a file of size bytes.
std::string Line(const std::string& name, std::uint64_t size) {
  return std::string(64, 'a') + " " + std::to_string(size) + " " + name + "\n";
}

bool Contains(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts)
    if (text.find(part) != std::string::npos) return true;
  return false;
}

std::string Lines(const std::vector<std::string>& texts) {
  std::string lines;
  for (const std::string& text : texts) lines += text + "\n";
  return lines;
}

class HostileServerTest : public TPublishFixture {
protected:
  void SetUp() override {
    TPublishFixture::SetUp();
    const TPublishResult first = Publish();
    ASSERT_EQ(first.outcome, TPublishOutcome::Published) << first.message;
  }
  std::string record() const { return www() + "/" + kPublishRecord; }
  void AddToRecord(const std::string& lines) const { std::ofstream(record(), std::ios::app) << lines; }
  void LeaveOut(const std::string& name) {
    snapshot.files.erase(std::find_if(snapshot.files.begin(), snapshot.files.end(),
                                      [&](const TSiteFile& file) { return file.name == name; }));
  }
  // The folder beside the destination that a link on the server points to, with a file a forged
  // record line names and a file named as a publish's temporary ones.
  std::string Elsewhere() const {
    dir.write("elsewhere/victim.jpg", "12345");
    dir.write(std::string("elsewhere/") + kPublishTempPrefix + "abc", "not a publish's");
    return dir.path() + "elsewhere";
  }
  void ExpectElsewhereWhole() const {
    EXPECT_EQ(ReadFile(dir.path() + "elsewhere/victim.jpg"), "12345");
    EXPECT_EQ(ReadFile(dir.path() + "elsewhere/" + kPublishTempPrefix + "abc"), "not a publish's");
  }
};

// A folder of the destination replaced with a link to another folder, with the record naming a
// file there: nothing there is deleted, replaced or cleaned up. A site that still needs the
// folder is refused before anything is sent, naming it; one that no longer does is published
// and names what it left.
TEST_F(HostileServerTest, LinkedFolderIsNeverGoneThrough) {
  fs::remove_all(www() + "/gallimgs/cells");
  fs::create_directory_symlink(Elsewhere(), www() + "/gallimgs/cells");
  AddToRecord(Line("gallimgs/cells/victim.jpg", 5));
  dir.write("site/gallery1.html", "changed");

  TPublishResult result = Publish();
  EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
  EXPECT_NE(result.message.find("Cannot publish to 127.0.0.1:" + std::to_string(server.Port()) + ": " + www() +
                                "/gallimgs/cells on the server is a symbolic link"),
            std::string::npos) << result.message;
  EXPECT_NE(ReadFile(www() + "/gallery1.html"), "changed");
  ExpectElsewhereWhole();

  LeaveOut("gallimgs/cells/a.jpg");
  result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesDeleted, 0u);
  EXPECT_TRUE(Contains(result.warnings, "symbolic link or no folder, which a publish never goes through: "
                                        "gallimgs/cells/a.jpg, gallimgs/cells/victim.jpg")) << Lines(result.warnings);
  ExpectElsewhereWhole();
  EXPECT_EQ(ReadFile(www() + "/gallery1.html"), "changed");
  EXPECT_EQ(ReadFile(record()).find("cells/"), std::string::npos);
}

// Record lines that are damaged, or name files a site cannot have, are left out: the publish
// goes on, says so, and the files they name stay wherever they are.
TEST_F(HostileServerTest, DamagedRecordLinesAreLeftOut) {
  dir.write("outside.txt", "12345");
  dir.write("www/gallery9.html", "12345");
  dir.write("www/notes/x.jpg", "12345");
  dir.write("www/index.html", "12345");
  fs::create_directory_symlink(dir.path(), www() + "/up");
  const struct {
    const char* what;
    std::string lines;
  } cases[] = {
      {"a size past 64 bits", Line("gallery9.html", 0).replace(65, 1, "99999999999999999999999")},
      {"garbage", "\x01\xff\xfe garbage\n" + std::string(5000, 'g') + "\n"},
      {"a name out of the destination", Line("../outside.txt", 5) + Line("gallimgs/../../outside.txt", 5)},
      {"an absolute name", Line(dir.path() + "outside.txt", 5)},
      {"an empty step", Line("gallimgs//x.jpg", 5) + Line("/gallery9.html", 5)},
      {"a control character", Line("gallery9.html\r", 5) + Line("gallery\x1b.html", 5)},
      {"a folder the site never has", Line("notes/x.jpg", 5) + Line("up/outside.txt", 5)},
      {"a page the site never writes", Line("index.html", 5) + Line("gallery1.htm", 5) + Line("gallery-1.html", 5)},
      {"a hash that is none", Line("gallery9.html", 5).replace(0, 1, "G")},
      {"a name listed twice", Line("gallery9.html", 5) + Line("gallery9.html", 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AddToRecord(c.lines);
    const TPublishResult result = Publish();
    ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
    EXPECT_EQ(result.filesDeleted, 0u);
    EXPECT_TRUE(Contains(result.warnings, "lines of the publish record .pictalon.sha256 on the server were left out"));
    for (const std::string& file :
         {dir.path() + "outside.txt", www() + "/gallery9.html", www() + "/notes/x.jpg", www() + "/index.html"})
      EXPECT_EQ(ReadFile(file), "12345") << file;
    // Written anew without them, so the next publish has nothing to say.
    const TPublishResult next = Publish();
    EXPECT_TRUE(next.warnings.empty()) << Lines(next.warnings);
  }
}

// A record far larger than any site's is refused naming the host, without reading it whole; one
// within the bound is read piece by piece to its last line.
TEST_F(HostileServerTest, HugeRecordIsRefusedOrReadInPieces) {
  dir.write("www/gallimgs/old.jpg", "12345");
  std::string many;
  for (int i = 0; i < 40000; ++i) many += Line("gallimgs/gone" + std::to_string(i) + ".jpg", 70000);
  const std::string host = "Cannot publish to 127.0.0.1:" + std::to_string(server.Port()) + ": the publish record ";
  const struct {
    const char* what;
    std::uint64_t limit;
    bool linkToZeros;  // never read through
    std::string failure;  // empty: published
  } cases[] = {
      {"above the bound", 1 << 20, false, host + www() + "/.pictalon.sha256 there is larger than 1 MB"},
      {"a link to endless bytes", 1 << 20, true, host + www() + "/.pictalon.sha256 there is no plain file"},
      {"within the bound", 64 << 20, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(record());
    if (c.linkToZeros) fs::create_symlink("/dev/zero", record());
    else AddToRecord(many + Line("gallimgs/old.jpg", 5));
    ASSERT_GT(many.size(), 3u << 20);
    callbacks.recordLimit = c.limit;
    const TPublishResult result = Publish();
    if (c.failure.empty()) {
      ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
      EXPECT_EQ(result.filesDeleted, 1u);
      EXPECT_FALSE(fs::exists(www() + "/gallimgs/old.jpg"));
    } else {
      EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
      EXPECT_NE(result.message.find(c.failure), std::string::npos) << result.message;
      EXPECT_TRUE(fs::exists(www() + "/gallimgs/old.jpg"));
    }
  }
}

// A file the user replaced on the server is neither deleted when its photo leaves the gallery nor
// replaced when the gallery's changes, and is named; a file that already has the size the
// gallery's has now (a publish cut off after sending it) is sent again as usual.
TEST_F(HostileServerTest, ReplacedFileIsKeptAndNamed) {
  dir.write("www/gallimgs/b.jpg", "the user's own b");
  dir.write("www/gallery2.html", "edited on the server");
  dir.write("site/gallery2.html", "the gallery's new page");
  dir.write("site/gallery1.html", "the gallery's new first page");
  dir.write("www/gallery1.html", "the gallery's new first page");
  LeaveOut("gallimgs/b.jpg");
  for (int publish = 0; publish < 2; ++publish) {
    SCOPED_TRACE(publish);
    const TPublishResult result = Publish();
    ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
    EXPECT_EQ(result.filesDeleted, 0u);
    EXPECT_EQ(ReadFile(www() + "/gallimgs/b.jpg"), "the user's own b");
    EXPECT_EQ(ReadFile(www() + "/gallery2.html"), "edited on the server");
    EXPECT_EQ(ReadFile(www() + "/gallery1.html"), "the gallery's new first page");
    EXPECT_TRUE(Contains(result.warnings, "Not replaced, as they changed on the server since the last publish "
                                          "(delete them there to publish the gallery's own): gallery2.html"));
    // Once left, b.jpg is the user's: the record no longer holds it, and nothing more is said.
    EXPECT_EQ(Contains(result.warnings, "Not deleted, as they changed on the server since the last publish: "
                                        "gallimgs/b.jpg"), publish == 0);
    EXPECT_EQ(result.filesSent, publish == 0 ? 1u : 0u);
  }
  EXPECT_EQ(ReadFile(record()).find("b.jpg"), std::string::npos);
  fs::remove(www() + "/gallery2.html");
  EXPECT_EQ(Publish().filesSent, 1u);
  ExpectServerHasTheSite();
}

// Two publishes to one folder at once: the second is refused while the first is sending, and the
// first completes whole. A lock left by a publish that is gone is taken over; one another
// computer renewed lately is not.
TEST_F(HostileServerTest, OnePublishAtATime) {
  dir.write("site/gallimgs/a.jpg", std::string(300000, 'n'));
  std::string lock;
  TPublishResult second;
  const auto first = callbacks.progress;
  callbacks.progress = [&](const TPublishProgress& p) {
    first(p);
    if (p.bytesDone == 0 || !lock.empty()) return;  // a temporary file is open from here on
    lock = ReadFile(www() + "/" + kPublishLock);
    TPublishCallbacks quiet = callbacks;
    quiet.progress = nullptr;
    std::thread other([&] { second = PublishSite(snapshot, quiet); });
    other.join();
  };
  const TPublishResult result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(second.outcome, TPublishOutcome::Failed);
  EXPECT_NE(second.message.find("another publish to this folder is running (host "), std::string::npos)
      << second.message;
  ExpectServerHasTheSite();
  callbacks.progress = first;

  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const auto replaced = [&](const std::string& key, const std::string& value) {
    const std::size_t at = lock.find("\n" + key + " ") + key.size() + 2;
    return std::string(lock).replace(at, lock.find('\n', at) - at, value);
  };
  const struct {
    const char* what;
    std::string lock;
    int ageMinutes;
    bool takenOver;
  } cases[] = {
      {"a publish of this process that ended", lock, 0, true},
      {"a process of this computer that ended", replaced("process", std::to_string(ended)), 0, true},
      {"another computer's, renewed lately", replaced("machine", "another"), 1, false},
      {"another computer's, not renewed for long", replaced("machine", "another"), 11, true},
      {"damaged, not renewed for long", "\x01\xff", 11, true},
  };
  ASSERT_NE(lock.find("\nprocess " + std::to_string(::getpid()) + "\n"), std::string::npos) << lock;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = www() + "/" + kPublishLock;
    std::ofstream(path) << c.lock;
    const timeval times[2] = {{::time(nullptr) - 60 * c.ageMinutes, 0}, {::time(nullptr) - 60 * c.ageMinutes, 0}};
    ::utimes(path.c_str(), times);
    dir.write("site/gallery1.html", c.what);
    const TPublishResult result = Publish();
    EXPECT_EQ(result.outcome, c.takenOver ? TPublishOutcome::Published : TPublishOutcome::Failed) << result.message;
    EXPECT_EQ(ReadFile(www() + "/gallery1.html") == c.what, c.takenOver);
    EXPECT_EQ(fs::exists(path), !c.takenOver);
    fs::remove(path);
  }
}

// A site file whose name a record could not give back is refused before anything is sent.
TEST_F(HostileServerTest, SiteNamesTheRecordCannotHoldAreRefused) {
  const std::string before = ReadFile(record());
  for (const char* name : {"notes.txt", "gallimgs/.pictalon-a.jpg", "gallimgs/a\nb.jpg", "gallimgs/x/y.jpg"}) {
    SCOPED_TRACE(name);
    dir.write(std::string("site/") + name, "a photo");
    snapshot.files.push_back({name, false});
    const TPublishResult result = Publish();
    EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
    EXPECT_NE(result.message.find("no file of a gallery's site has such a name"), std::string::npos) << result.message;
    EXPECT_FALSE(fs::exists(www() + "/" + name));
    EXPECT_EQ(ReadFile(record()), before);
    snapshot.files.pop_back();
  }
}

// An original that records where it was taken in its XMP, as photo managers write it, is counted
// as one that does in its Exif block; pages never are.
TEST(SitePicturesWithGpsTest, XmpPositionIsFound) {
  test::TempDir dir;
  const std::string plain = dir.write("plain.jpg", test::MakeJpeg(40, 30));
  const auto tagged = [&](const char* name, const std::string& arguments) {
    EXPECT_EQ(test::Shell("exiftool -q -q -o '" + dir.path() + "gallimgs/" + name + "' " + arguments + " '" +
                          plain + "'"), 0) << name;
    return std::string("gallimgs/") + name;
  };
  const std::string attribute = std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/"
                                "02/22-rdf-syntax-ns#'><rdf:Description xmlns:exif='http://ns.adobe.com/exif/1.0/'"
                                " exif:GPSLatitude = '52,31.2N'/></rdf:RDF></x:xmpmeta>";
  dir.write("gallimgs/attribute.jpg", test::WithApp1(test::MakeJpeg(40, 30), attribute));
  // An extended packet in two pieces, the name split between them, each after the namespace, the
  // GUID, the full length and the piece's offset.
  const auto piece = [](const std::string& text, char offset) {
    return std::string("http://ns.adobe.com/xmp/extension/\0", 35) + std::string(32, 'F') +
           std::string("\0\0\0\x2e\0\0\0", 7) + offset + text;
  };
  dir.write("gallimgs/extended.jpg",
            test::WithApp1(test::WithApp1(test::MakeJpeg(40, 30), piece("de='52,31.2N'/>", 31)),
                           piece("<rdf:Description exif:GPSLatitu", 0)));
  const struct {
    const char* what;
    std::string name;
    bool gps;
  } cases[] = {
      {"XMP, as exiftool writes it", tagged("xmp.jpg", "-XMP-exif:GPSLatitude=52.52 -XMP-exif:GPSLongitude=13.4"), true},
      {"XMP longitude alone", tagged("longitude.jpg", "-XMP-exif:GPSLongitude=13.4"), true},
      {"XMP, an attribute", "gallimgs/attribute.jpg", true},
      {"extended XMP, the name in two pieces", "gallimgs/extended.jpg", true},
      {"Exif", tagged("exif.jpg", "-EXIF:GPSLatitude=52.52 -EXIF:GPSLatitudeRef=N"), true},
      {"XMP without a position", tagged("title.jpg", "'-XMP-dc:Title=GPSLatitude of the place'"), false},
      {"no metadata", "plain.jpg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SitePicturesWithGps(dir.path(), {{c.name, false}}), c.gps ? 1u : 0u);
    EXPECT_EQ(SitePicturesWithGps(dir.path(), {{c.name, true}}), 0u);
  }
}

}  // namespace
}  // namespace pictalon
