// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a photo says about itself: the title and description its owner gave it in the program
// they manage their photos with (XMP, IPTC or Exif), and when it was taken. Read with Exiv2,
// never written; the only module that knows Exiv2.
#include <string>
#include <vector>

#include "GalleryFile.h"

namespace pictalon {

// The most characters of a photo's title or description that are kept; the rest is cut off.
constexpr std::size_t kMaxPhotoText = 2000;

// Texts are UTF-8 without control characters (a tab or line break is a blank), trimmed, at most
// kMaxPhotoText characters. Nothing of where the photo was taken is read.
struct TPhotoMetadata {
  std::string title;        // empty when the photo has none
  std::string description;  // likewise
  // "YYYY-MM-DD HH:MM:SS" or a leading part of it (the time as the camera kept it, without its
  // zone), so that texts sort as times; empty when unknown.
  std::string taken;
  // Of the camera: "Canon EOS R6", the make and the model, the make only where the model does
  // not already start with its name; the lens's model; what of "1/250 s · f/2.8 · ISO 200 · 35 mm"
  // the photo holds, in that order. Each empty when the photo has none.
  std::string camera{}, lens{}, exposure{};
  // A video clip's length as pages show it ("0:03", see ClipLengthText); empty for a photo.
  std::string length{};
  friend bool operator==(const TPhotoMetadata& a, const TPhotoMetadata& b) {
    return a.title == b.title && a.description == b.description && a.taken == b.taken &&
           a.camera == b.camera && a.lens == b.lens && a.exposure == b.exposure && a.length == b.length;
  }
};

// Readies the metadata library once for the whole process (the XMP parser, with a lock so that
// worker threads may read too; its warnings silenced). Every reader below calls it; a program
// calls it up front, before any thread may read.
void PreparePhotoMetadata();

// The user's language as XMP names it ("de" of "de_DE.UTF-8"), from LC_ALL, LC_MESSAGES, LANG;
// empty for the C locale.
std::string UserLanguage();

// Reads the photo at path (a JPEG or a HEIC, judged by its first bytes; only a JPEG's metadata
// segments are read, an IPTC block above 1 MB is passed over; only a HEIC's Exif and XMP blocks,
// each of at most 64 KB): the title (XMP dc:title, IPTC Object Name, Exif ImageDescription,
// XPTitle: the first that is not blank and not a camera's fixed text), the description (XMP
// dc:description, IPTC Caption), the time taken (Exif DateTimeOriginal, else XMP
// photoshop:DateCreated), the camera (Exif Make and Model), the lens (Exif LensModel, else XMP
// aux:Lens) and the exposure (Exif ExposureTime, FNumber, ISOSpeedRatings, FocalLength). XMP
// language alternatives give language's text, else x-default.
// A video clip (by its name, see MediaKindOf) gives its length only (ReadClipMetadata).
// Never throws: a missing, unreadable or damaged file gives what could be read, or nothing.
TPhotoMetadata ReadPhotoMetadata(const std::string& path, const std::string& language);

// What a video clip says about itself: its length, read with FFmpeg's libraries (empty when the
// clip cannot be read). Nothing of where it was made is read.
TPhotoMetadata ReadClipMetadata(const std::string& path);

// As above in the user's language, read once per photo and read again only when the photo's size
// or modification time has changed: the process keeps what it read, and the user data folder's "photo-metadata.cache" keeps
// it between runs (loaded at the first call, see ReadPhotoMetadataCache). Safe on any thread.
TPhotoMetadata PhotoMetadata(const std::string& path);
// One photo's line in the cache file: its size and modification time when it was read, and what
// it said.
struct TCachedPhotoMetadata {
  std::string path;
  long long size = 0, seconds = 0, nanoseconds = 0;
  TPhotoMetadata meta;
};
// The entries of the cache file at path written for language; none when it was written for
// another language or is of another version. A damaged or over-long line is skipped and nothing
// past the first 100,000 entries or 32 MB is read, so that no file costs more memory than that;
// the texts are bounded and cleaned as a photo's own are.
std::vector<TCachedPhotoMetadata> ReadPhotoMetadataCache(const std::string& path, const std::string& language);

// While one lives, PhotoMetadata takes a photo it has already looked at in this snapshot as
// unchanged and does not look at the file again: a short run (pictgen) that asks for each photo
// more than once (to order the list, then for the titles) sees each photo once. One at a time.
class TPhotoMetadataSnapshot {
public:
  TPhotoMetadataSnapshot();
  ~TPhotoMetadataSnapshot();
  TPhotoMetadataSnapshot(const TPhotoMetadataSnapshot&) = delete;
  TPhotoMetadataSnapshot& operator=(const TPhotoMetadataSnapshot&) = delete;
};
// Writes what PhotoMetadata read since the cache file was loaded, when anything (atomically;
// entries of photos that no longer exist are dropped). False when it cannot be written; the
// next run then reads those photos again.
bool SavePhotoMetadataCache();

// Whether a gallery's pages show anything the photos say about themselves: their titles as
// captions, or the information panel of Modern pages' viewer.
inline bool UsesPhotoMetadata(const TGalleryTail& tail) {
  return tail.PhotoCaptions || tail.PageStyle == TPageStyle::Modern;
}

// The photo titles file hands what a run's photos say about themselves from the front end, which
// has brought the cache up to date, to the engine, which then neither looks at the photos nor
// loads the cache file: a line per image, its path and its metadata. Write gives false when it
// cannot be written.
bool WritePhotoTitlesFile(const std::string& path, const std::vector<std::string>& images);
// The metadata by image index; false when the file is missing, unreadable, damaged, of another
// version or names other images than these (a file left by an earlier run): the caller then reads
// the metadata itself. Lines are read one at a time up to a bound and the texts bounded and
// cleaned as a photo's own are.
bool ReadPhotoTitlesFile(const std::string& path, const std::vector<std::string>& images,
                         std::vector<TPhotoMetadata>& metadata);

// Orders a list of image paths. ByName keeps it as it was listed (a folder lists by file name);
// ByDate puts it in the order the photos were taken, those without a time after the dated ones,
// ties and undated photos by file name (letter case ignored); the times read are kept in the
// cache file. A list of a tree of folders keeps each folder's photos together, in their place.
void OrderImageList(std::vector<std::string>& list, TImageOrder order);

}  // namespace pictalon
