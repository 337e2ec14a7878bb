// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one gate of every text a photo holds, for the readers of the photos and of the files that
// keep their texts. Internal to the photo metadata module.
#include <string>
#include <string_view>

namespace pictalon {

// How a format stores its texts.
enum class TTextBytes {
  Utf8,         // UTF-8; an invalid sequence stands for U+FFFD
  Utf8OrLatin1  // UTF-8 when the whole text is valid UTF-8, else Latin-1, as older programs wrote
};

// A text from a photo, or from a file that keeps such texts, as the program shows it: decoded;
// tabs and line breaks as blanks, other control characters (C0, DEL, C1) dropped; no blanks at
// either end; at most kMaxPhotoText characters; empty for a camera's fixed text. Every text a
// photo holds comes in through here, so no page, cache or window sees more than this allows.
std::string PhotoText(std::string_view bytes, TTextBytes kind);

// "YYYY:MM:DD HH:MM:SS" (Exif) or "YYYY-MM-DDTHH:MM:SS+zone" (XMP) as "YYYY-MM-DD HH:MM:SS", as far
// as the text goes; empty when it does not start with a year other than 0.
std::string TimeText(std::string_view text);

}  // namespace pictalon
