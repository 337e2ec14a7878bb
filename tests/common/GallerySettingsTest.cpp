// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstring>

#include "GalleryFile.h"
#include "Platform.h"
#include "TestSupport.h"
#include "TypeDef.h"

namespace pictalon {
namespace {

using test::ReadFile;
using test::TempDir;

// Copies the record's whole object representation, so a comparison sees every byte, including the
// leftover tail of a shortened string slot; the tests below show this is the same 4384 bytes a
// gallery file holds.
std::string Bytes(const GallerySettings& s) {
  return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

TEST(GallerySettings, DefaultsSurviveWriteAndReadBack) {
  TempDir dir;
  GallerySettings written{};
  // The program folder is passed in, and the default paths are built under it:
  // "Data/gallerycell6.css" for the cell style sheet and "Output/" for the output folder.
  ApplyDefaultSettings(written, "/opt/pictalon/");
  // writtenPath starts as a different value, so the check after the write proves the writer
  // reports the path it used.
  std::string path = dir.path() + "Holiday.pgs", writtenPath = "unchanged";
  ASSERT_TRUE(WriteGalleryFile(path, written, writtenPath));
  EXPECT_EQ(writtenPath, path);
  // A new file written without a tail holds just the 4384-byte record.
  EXPECT_EQ(ReadFile(path).size(), 4384u);

  GallerySettings read{};
  ASSERT_TRUE(ReadGalleryFile(path, read));
  // The whole record must come back byte for byte, not only the fields checked below.
  EXPECT_EQ(Bytes(read), Bytes(written));
  EXPECT_EQ(read.TextColour.get(), "#000000");
  EXPECT_EQ(read.BackgroundColour.get(), "#ffffff");
  EXPECT_EQ(read.CellStyleSheet.get(), "/opt/pictalon/Data/gallerycell6.css");
  EXPECT_EQ(read.TemplateName.get(), "PictBase.html");
  EXPECT_EQ(read.OutputFolder.get(), "/opt/pictalon/Output/");
  EXPECT_EQ(read.Columns.get(), 3);
  EXPECT_EQ(read.Rows.get(), 5);
  EXPECT_EQ(read.ThumbSize.get(), 100);
  EXPECT_EQ(read.TableWidth.get(), 100);
  EXPECT_EQ(read.TableWidthUnit.get(), 0);
  EXPECT_EQ(read.CellSpacing.get(), 4);
  EXPECT_EQ(read.ScalingMode, 0);
  EXPECT_EQ(read.HyperlinkMode, 0);
  for (BoolField* flag : {&read.HyperlinkImages, &read.FileNameAsCaption, &read.LinkInNewWindow,
                          &read.DisableRightClick, &read.DisableImageToolbar, &read.CopyImages})
    EXPECT_TRUE(flag->get());
}

// Each value is set to a pattern whose bytes differ, so both its position and its byte order show
// in the raw record.
TEST(GallerySettings, FieldsAreLittleEndianAtTheirOffsets) {
  GallerySettings s{};
  s.Columns.set(0x01020304);
  s.CellSpacing.set(-2);
  s.CopyImages.set(true);
  s.ImageURL.set("ab");
  std::string b = Bytes(s);
  // Columns sits at offset 4352 as four bytes, lowest first: 0x01020304 is stored as 04 03 02 01.
  EXPECT_EQ(b.substr(4352, 4), std::string("\x04\x03\x02\x01", 4));
  // CellSpacing at 4372 is signed: -2 in two's complement is FE FF FF FF.
  EXPECT_EQ(b.substr(4372, 4), std::string("\xFE\xFF\xFF\xFF", 4));
  // CopyImages is the record's last byte, 4383, and set(true) stores 1 there.
  EXPECT_EQ(b[4383], 1);
  // A string slot is a length byte followed by the text: "ab" at 3584 is stored as 02 'a' 'b'.
  EXPECT_EQ(b.substr(3584, 3), std::string("\x02" "ab", 3));
  EXPECT_EQ(s.CellSpacing.get(), -2);
}

// A string slot holds at most 255 bytes: 300 'x' are cut to 255, and the length byte records 255.
TEST(GallerySettings, StringSlotLengthRules) {
  GallerySettings s{};
  s.TitleText.set(std::string(300, 'x'));
  EXPECT_EQ(s.TitleText.get(), std::string(255, 'x'));
  EXPECT_EQ(s.TitleText.length, 255);

  // A shorter value leaves the tail of the longer one behind; readers only see the short value.
  s.TitleText.set("Sun");
  EXPECT_EQ(s.TitleText.get(), "Sun");
  // Byte 3 still holds the 'x' left from the 255-byte value, because set writes only the new text
  // and its length.
  EXPECT_EQ(s.TitleText.text[3], 'x');

  // A cut never splits a UTF-8 character: 254 ASCII bytes and a two-byte "é" keep 254 bytes.
  s.FooterText.set(std::string(254, 'a') + "\xC3\xA9");
  EXPECT_EQ(s.FooterText.get(), std::string(254, 'a'));
  // Here 253 ASCII bytes plus the two bytes of "é" come to exactly 255, so nothing is cut.
  s.FooterText.set(std::string(253, 'a') + "\xC3\xA9");
  EXPECT_EQ(s.FooterText.get().size(), 255u);
}

TEST(GallerySettings, BoolReadsAnyNonZeroByteAsTrue) {
  GallerySettings s{};
  // Writes the raw byte directly, bypassing set, to show that get tests for non-zero rather than
  // for 1.
  s.CopyImages.value = 2;
  EXPECT_TRUE(s.CopyImages.get());
  s.CopyImages.set(true);
  EXPECT_EQ(s.CopyImages.value, 1);
}

TEST(GalleryFile, ShortAndLongFilesFillTheLeadingBytes) {
  TempDir dir;
  std::string full(4384, '\0');
  full[0] = 5;
  for (int i = 1; i <= 99; ++i) full[i] = 'T';
  // Byte 0 is TitleText's length (5), bytes 1 to 99 are its text, and the last byte is CopyImages.
  full[4383] = 1;

  GallerySettings s{};
  ASSERT_TRUE(ReadGalleryFile(dir.write("short.pgs", full.substr(0, 100)), s));
  // Only five of the 99 'T' bytes are read, because the length byte says 5.
  EXPECT_EQ(s.TitleText.get(), "TTTTT");
  EXPECT_EQ(Bytes(s).substr(100), std::string(4384 - 100, '\0'));

  GallerySettings l{};
  // A file longer than the record fills it from its first 4384 bytes; the extra 0x7F bytes do not
  // reach the record.
  ASSERT_TRUE(ReadGalleryFile(dir.write("long.pgs", full + std::string(1000, '\x7F')), l));
  EXPECT_EQ(Bytes(l), full);

  GallerySettings e{};
  e.Rows.set(9);
  // An empty file still counts as read, and since no bytes are copied, Rows keeps the 9 it had.
  ASSERT_TRUE(ReadGalleryFile(dir.write("empty.pgs", ""), e));
  EXPECT_EQ(e.Rows.get(), 9);
}

TEST(GalleryFile, ReadingAMissingFileOrAFolderLeavesTheRecord) {
  TempDir dir;
  GallerySettings s{};
  s.TitleText.set("kept");
  std::string before = Bytes(s);
  // A missing file, a folder and an empty path each return false without touching any byte of the
  // record.
  EXPECT_FALSE(ReadGalleryFile(dir.path() + "none.pgs", s));
  EXPECT_FALSE(ReadGalleryFile(dir.path(), s));
  EXPECT_FALSE(ReadGalleryFile("", s));
  EXPECT_EQ(Bytes(s), before);
}

TEST(GalleryFile, FailedWriteKeepsOldFileAndWrittenPath) {
  TempDir dir;
  GallerySettings s{};
  std::string writtenPath = "before";
  // The writer does not create the missing parent folder, and on failure it leaves writtenPath as
  // it was.
  EXPECT_FALSE(WriteGalleryFile(dir.path() + "missing/x.pgs", s, writtenPath));
  EXPECT_EQ(writtenPath, "before");

  std::string path = dir.write("g.pgs", "old contents");
  // The hook fails every write, so the old file must stay whole and, as the listing below shows,
  // no other file may be left in the folder.
  SetWriteFaultHook([](const std::string&, std::size_t) { return false; });
  EXPECT_FALSE(WriteGalleryFile(path, s, writtenPath));
  SetWriteFaultHook(nullptr);
  EXPECT_EQ(writtenPath, "before");
  EXPECT_EQ(ReadFile(path), "old contents");
  EXPECT_EQ(ListFilesWithExtension(dir.path(), ""), std::vector<std::string>{"g.pgs"});
}

TEST(GalleryFile, EmptyPathAsksTheNameProvider) {
  TempDir dir;
  // Points the program folder at the temporary folder, so the provider is offered a folder under
  // it.
  test::ProgramFolderOverride program(dir.path());
  GallerySettings s{};
  std::string writtenPath = "before";

  // No provider, or a provider that gives no name: nothing is written.
  SetGalleryNameProvider(nullptr);
  EXPECT_FALSE(WriteGalleryFile("", s, writtenPath));
  SetGalleryNameProvider([](const std::string&) { return std::string(); });
  EXPECT_FALSE(WriteGalleryFile("", s, writtenPath));
  EXPECT_EQ(writtenPath, "before");

  std::string offeredFolder;
  // The provider gets the folder "Data/User/" under the program folder and returns a path without
  // an extension; the writer adds ".pgs".
  SetGalleryNameProvider([&](const std::string& folder) {
    offeredFolder = folder;
    return folder + "Holiday";
  });
  EXPECT_TRUE(WriteGalleryFile("", s, writtenPath));
  SetGalleryNameProvider(nullptr);
  EXPECT_EQ(offeredFolder, dir.path() + "Data/User/");
  EXPECT_EQ(writtenPath, dir.path() + "Data/User/Holiday.pgs");
  EXPECT_EQ(ReadFile(writtenPath).size(), 4384u);
}

TEST(GalleryTail, WrittenOnlyWhenNotAtDefaultsAndReadBack) {
  TempDir dir;
  GallerySettings settings{};
  ApplyDefaultSettings(settings, "/opt/pictalon/");
  const std::string path = dir.path() + "Web.pgs";
  std::string written;
  // A default TGalleryTail adds nothing, so the file is the bare 4384-byte record.
  ASSERT_TRUE(WriteGalleryFile(path, settings, TGalleryTail{}, written));
  EXPECT_EQ(ReadFile(path).size(), 4384u);

  const TGalleryTail web = TGalleryTail::WebCopies(true, 2048);
  ASSERT_TRUE(WriteGalleryFile(path, settings, web, written));
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.substr(0, 4384), Bytes(settings));
  // The tail is INI-style text after the record: a CRLF, the "[Pictalon]" section line, then one
  // "Key=value" line per setting, each ending in CRLF.
  EXPECT_EQ(bytes.substr(4384), "\r\n[Pictalon]\r\nResizeCopies=1\r\nLongestSide=2048\r\n");

  GallerySettings read{};
  TGalleryTail readWeb;
  ASSERT_TRUE(ReadGalleryFile(path, read, readWeb));
  EXPECT_EQ(Bytes(read), Bytes(settings));
  EXPECT_EQ(readWeb, web);
  GallerySettings recordOnly{};  // a reader of the record alone sees the same record
  ASSERT_TRUE(ReadGalleryFile(path, recordOnly));
  EXPECT_EQ(Bytes(recordOnly), Bytes(settings));

  // A caller that knows only the record keeps the tail it did not read.
  settings.Rows.set(7);
  // This overload takes no tail, yet the read below still finds the tail written before.
  ASSERT_TRUE(WriteGalleryFile(path, settings, written));
  ASSERT_TRUE(ReadGalleryFile(path, read, readWeb));
  EXPECT_EQ(read.Rows.get(), 7);
  EXPECT_EQ(readWeb, web);
}

// Builds a tail that is default except for its list of unknown keys, each a key with its value as
// text.
TGalleryTail WithOther(std::vector<std::pair<std::string, std::string>> other) {
  TGalleryTail tail;
  tail.Other = std::move(other);
  return tail;
}

TEST(GalleryTail, NewerKeysAreWrittenOnlyWhenSetAndUnknownKeysAreKept) {
  // ForNewGallery supplies ResizeCopies=0, LongestSide=1600, PageStyle=modern, PhotoCaptions=1 and
  // HeicAndVideo=1, so these are written even though a default tail writes no lines at all.
  TGalleryTail tail = TGalleryTail::ForNewGallery();
  tail.PublishTo = "sftp://me@example.org/~/www";
  tail.Order = TImageOrder::ByDate;
  tail.Albums = true;
  // Unknown keys follow the known ones in their given order; a value may itself contain '=' (the
  // key ends at the first one) or be empty.
  tail.Other = {{"Future", "x=1"}, {"Later", ""}};
  const std::string text = GalleryTail(tail);
  EXPECT_EQ(text,
            "\r\n[Pictalon]\r\nResizeCopies=0\r\nLongestSide=1600\r\nPageStyle=modern\r\n"
            "PublishTo=sftp://me@example.org/~/www\r\nPhotoCaptions=1\r\nOrder=date\r\n"
            "Albums=1\r\nHeicAndVideo=1\r\nFuture=x=1\r\nLater=\r\n");
  // Parsing the written text gives back the same tail, unknown keys included.
  EXPECT_EQ(ParseGalleryTail(text), tail);
}

TEST(GalleryTail, MissingDamagedOrForeignTailsGiveTheDefaults) {
  const TGalleryTail defaults;
  using namespace std::string_literals;
  // As the cases show, keys are read only under a [Pictalon] section, matched in any letter case,
  // with CRLF or LF lines; section and key names ignore case; a bad value drops its key alone, and
  // an unknown key is kept; LongestSide is taken from 320 to 8192, blanks around it trimmed, while
  // a negative, too large or overflowing number is dropped; PageStyle and Order values ignore
  // case; and a zero byte ends the tail.
  struct Case {
    std::string tail;
    TGalleryTail expected;
  } cases[] = {
      {"", defaults},
      {"\x7F\x7F\x7F", defaults},
      {"\r\n[Other]\r\nResizeCopies=1\r\n", defaults},
      {"\r\n[pictalon]\nresizecopies=1\n", TGalleryTail::WebCopies(true, 1600)},  // LF lines, any letter case
      {"\r\n[Pictalon]\r\nResizeCopies=2\r\nLongestSide=319\r\n", defaults},
      {"\r\n[Pictalon]\r\nResizeCopies=yes\r\nLongestSide=8193\r\n", defaults},
      {"\r\n[Pictalon]\r\nLongestSide=-800\r\nLongestSide2=900\r\n", WithOther({{"LongestSide2", "900"}})},
      {"\r\n[Pictalon]\r\nLongestSide=99999999999999999999\r\n", defaults},
      {"\r\n[Pictalon]\r\nFuture=1\r\nLongestSide= 8192 \r\n", {false, 8192, {}, {}, {}, {}, {}, {}, {{"Future", "1"}}}},
      {"\r\n[Pictalon]\r\nPageStyle=Modern\r\nOrder=DATE\r\nPhotoCaptions=1\r\nAlbums=1\r\nHeicAndVideo=1\r\n",
       {false, 1600, TPageStyle::Modern, "", true, TImageOrder::ByDate, true, true, {}}},
      {"\r\n[Pictalon]\r\nAlbums=2\r\nHeicAndVideo=yes\r\n", defaults},
      {"\r\n[Pictalon]\r\nPageStyle=fancy\r\nOrder=size\r\nPhotoCaptions=2\r\nPublishTo=a\x01" "b\r\n", defaults},
      {"\r\n[Pictalon]\r\nLongestSide=320\0ResizeCopies=1"s, TGalleryTail::WebCopies(false, 320)},  // a zero byte ends it
  };
  TempDir dir;
  GallerySettings settings{};
  ApplyDefaultSettings(settings, "/opt/pictalon/");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    const std::string& tail = c.tail;
    EXPECT_EQ(ParseGalleryTail(tail), c.expected);
    GallerySettings read{};
    // The tail starts with non-default values, so the check below proves the reader replaces it,
    // even when the file has no usable tail.
    TGalleryTail web = TGalleryTail::WebCopies(true, 999);
    ASSERT_TRUE(ReadGalleryFile(dir.write("t.pgs", Bytes(settings) + tail), read, web));
    EXPECT_EQ(web, c.expected);
    // Whatever the tail holds, the record before it reads back unchanged.
    EXPECT_EQ(Bytes(read), Bytes(settings));
  }
  // A file cut inside the record has no tail.
  TGalleryTail web = TGalleryTail::WebCopies(true, 999);
  GallerySettings read{};
  // A file cut inside the record has no tail, and the reader still resets the tail to its
  // defaults.
  ASSERT_TRUE(ReadGalleryFile(dir.write("short.pgs", Bytes(settings).substr(0, 100)), read, web));
  EXPECT_EQ(web, defaults);
}

}  // namespace
}  // namespace pictalon
