// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// HEIC photos as phones write them (made by make-heic-photos.sh): decoded upright by the
// container's word alone, refused with a reason when damaged or too large, their metadata read,
// their copies without GPS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exif.h"
#include "HeicDecoding.h"
#include "PhotoMetadata.h"
#include "TestJpeg.h"
#include "TestSupport.h"
#include "WebCopy.h"

namespace pictalon {
namespace {

std::string Photo(const std::string& name) { return std::string(PICTALON_HEIC_PHOTOS) + "/" + name; }

// The photo with every size its boxes state set to side x side: nothing else of it changes.
std::string WithClaimedSide(std::string bytes, std::uint32_t side) {
  for (std::size_t at = bytes.find("ispe"); at != std::string::npos; at = bytes.find("ispe", at + 4)) {
    if (at + 16 > bytes.size()) break;
    for (int i = 0; i < 2; ++i)
      for (int b = 0; b < 4; ++b) bytes[at + 8 + std::size_t(4 * i + b)] = char((side >> (24 - 8 * b)) & 0xFF);
  }
  return bytes;
}

struct TDecodeCase {
  const char* name;
  std::string bytes;
  TNotResized why;
  TPixelSize size;
};

// The portrait's Exif says "rotate 90", its pixels stand upright: it stays 200 x 300 with its
// white corner at the top left. A cut or foreign file, and one claiming more pixels than the
// resizer decodes, fail with their reason before anything is drawn.
TEST(HeicDecoding, DecodesUprightOrSaysWhyNot) {
  const std::string portrait = test::ReadFile(Photo("portrait.heic"));
  ASSERT_FALSE(portrait.empty()) << "run the heic_photos fixture";
  const TDecodeCase cases[] = {
      {"portrait, Exif says rotate 90", portrait, TNotResized::None, {200, 300}},
      {"landscape without metadata", test::ReadFile(Photo("plain.heic")), TNotResized::None, {300, 200}},
      {"cut short", test::ReadFile(Photo("cut.heic")), TNotResized::CutShort, {}},
      {"claims 9000 x 9000", WithClaimedSide(portrait, 9000), TNotResized::TooLarge, {}},
      {"claims no size", WithClaimedSide(portrait, 0), TNotResized::NotJpeg, {}},
      {"a JPEG", test::MakeJpeg(20, 10), TNotResized::NotJpeg, {}},
      {"nothing", "", TNotResized::NotJpeg, {}},
  };
  for (const TDecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> rows;
    bool drawn = false;
    const THeicDecoded decoded = DecodeHeic(c.bytes, [&](const THeicRows& given) {
      drawn = true;
      EXPECT_GE(given.stride, std::size_t(given.size.width) * 3);
      for (int y = 0; y < given.size.height; ++y)
        rows.insert(rows.end(), given.pixels + std::size_t(y) * given.stride,
                    given.pixels + std::size_t(y) * given.stride + std::size_t(given.size.width) * 3);
    });
    EXPECT_EQ(decoded.why, c.why) << decoded.error;
    EXPECT_EQ(drawn, c.why == TNotResized::None);
    if (c.why != TNotResized::None) {
      EXPECT_FALSE(decoded.error.empty());
      continue;
    }
    EXPECT_EQ(decoded.size, c.size);
    if (c.size.width != 200) continue;
    const auto at = [&](int x, int y) { return &rows[(std::size_t(y) * 200 + std::size_t(x)) * 3]; };
    EXPECT_GT(at(10, 10)[1], 220);   // the white corner: green only there
    EXPECT_LT(at(190, 10)[1], 80);   // top right: red-blue, no green
    EXPECT_LT(at(10, 290)[1], 80);   // bottom left
  }
}

// The copy keeps the photo's upright shape at the size asked for and holds no metadata: no Exif,
// no XMP, no GPS position.
TEST(HeicDecoding, WebCopyStaysPortraitWithoutMetadata) {
  test::TempDir dir;
  const std::string copyPath = dir.file("portrait.heic.jpg"), cellPath = dir.file("cell.jpg");
  const TWebCopyResult made = MakeWebCopy(
      Photo("portrait.heic"), 150, copyPath, [](TPixelSize, TPixelSize) { return TPixelSize{40, 60}; }, cellPath);
  ASSERT_TRUE(made.decoded) << made.error;
  EXPECT_EQ(made.error, "");
  EXPECT_EQ(made.shown, (TPixelSize{200, 300}));
  EXPECT_EQ(made.copy, (TPixelSize{100, 150}));
  const std::string copy = test::ReadFile(copyPath);
  const test::TRgb pixels = test::DecodeRgb(copy);
  EXPECT_EQ(pixels.width, 100);
  EXPECT_EQ(pixels.height, 150);
  EXPECT_GT(pixels.At(5, 5)[1], 200);
  EXPECT_EQ(test::DecodeRgb(test::ReadFile(cellPath)).height, 60);
  EXPECT_FALSE(JpegHasGps(copyPath));
  EXPECT_EQ(copy.find("Exif"), std::string::npos);
  EXPECT_EQ(copy.find("ns.adobe.com"), std::string::npos);
  EXPECT_EQ(ReadPhotoMetadata(copyPath, ""), TPhotoMetadata{});
}

// What a HEIC says about itself is read as a JPEG's is; the size a page measures is the upright
// one; a HEIC that records where it was taken is told apart.
TEST(HeicDecoding, MetadataSizeAndGps) {
  struct TCase {
    const char* file;
    const char* title;
    const char* taken;
    bool gps;
    TPixelSize size;
  } const cases[] = {
      {"portrait.heic", "Harbour at dusk", "2024-05-11 14:30:00", true, {200, 300}},
      {"plain.heic", "", "", false, {300, 200}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const TPhotoMetadata meta = ReadPhotoMetadata(Photo(c.file), "");
    EXPECT_EQ(meta.title, c.title);
    EXPECT_EQ(meta.taken, c.taken);
    EXPECT_EQ(HeicHasGps(Photo(c.file)), c.gps);
    EXPECT_FALSE(JpegHasGps(Photo(c.file)));
    std::int32_t height = 0, width = 0;
    GetPictureSize(Photo(c.file), height, width);
    EXPECT_EQ((TPixelSize{width, height}), c.size);
    EXPECT_TRUE(IsHeifFile(Photo(c.file)));
  }
  EXPECT_EQ(ReadPhotoMetadata(Photo("portrait.heic"), "").description, "Boats coming home");
}

// Ordered by date, a HEIC takes its place by the time it was taken, among JPEGs too.
TEST(HeicDecoding, OrderedByTimeTaken) {
  test::TempDir dir;
  test::ProgramFolderOverride program(dir.path());  // where the order keeps the times it read
  const std::string later =
      dir.write("a-later.jpg", test::WithApp1(test::MakeJpeg(8, 8), test::XmpPayload("", "2025-01-01T10:00:00")));
  // One folder's photos: a list keeps each folder's together.
  const std::string plain = dir.write("plain.heic", test::ReadFile(Photo("plain.heic")));
  const std::string portrait = dir.write("portrait.heic", test::ReadFile(Photo("portrait.heic")));
  std::vector<std::string> list = {plain, later, portrait};
  OrderImageList(list, TImageOrder::ByDate);
  EXPECT_EQ(list, (std::vector<std::string>{portrait, later, plain}));
}

}  // namespace
}  // namespace pictalon
