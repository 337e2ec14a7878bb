// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every clip in a gallery is probed, and its poster and web copy are made from its frames, so the
// clip readers meet whatever a file named .mov or .mp4 holds: they must never end the process nor
// run on without end, and what the probe tells must be bounded. Each run decodes a few frames
// for the poster and encodes a few for the web copy (the stop after some packets bounds it).
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "VideoCopy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static fuzz::ScratchFile scratch("clip.mov");
  static fuzz::ScratchFile copy("copy.mp4");
  const std::string& path = scratch.Write(data, size);
  TClipInfo info;
  TMessage reason;
  if (!ProbeClip(path, info, reason)) {
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  FUZZ_CHECK(!info.stored.empty());
  FUZZ_CHECK(std::size_t(info.stored.width) * std::size_t(info.stored.height) <= kMaxClipPixels);
  FUZZ_CHECK(info.rotation == 0 || info.rotation == 90 || info.rotation == 180 || info.rotation == 270);
  FUZZ_CHECK(info.seconds >= 0);
  FUZZ_CHECK(ClipLengthText(info.seconds).size() <= 24);
  int packets = 0;
  const auto fewPackets = [&packets] { return ++packets > 40; };
  std::string jpeg;
  if (ClipPosterJpeg(path, jpeg, reason, fewPackets)) FUZZ_CHECK(!jpeg.empty());
  packets = 0;
  MakeClipCopy(path, copy.path(), 64, reason, fewPackets);
  return 0;
}
