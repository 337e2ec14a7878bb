// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A publish address comes from a gallery file and from what users type: an address that passes
// never leaves its folder (no ".." segment), carries no control character, has a port in range
// and a host and user that no shell reads specially; written out again, it reads the same.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "PublishAddress.h"

namespace {

bool HasControl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

bool HasDotDotSegment(const std::string& path) {
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    if (path.compare(from, end - from, "..") == 0 && end - from == 2) return true;
    from = end + 1;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  const std::optional<TPublishAddress> address = ParsePublishAddress(text, &reason);
  if (!address) {
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  FUZZ_CHECK(!HasControl(address->host + address->user + address->path));
  FUZZ_CHECK(!HasDotDotSegment(address->path));
  FUZZ_CHECK(!address->host.empty() && address->host[0] != '-');
  FUZZ_CHECK(address->host.find_first_of(" ;$`'\"|&<>()/\\%") == std::string::npos);
  FUZZ_CHECK(address->user.find_first_of(" ;$`'\"|&<>()/\\%:") == std::string::npos);
  FUZZ_CHECK(address->port >= 0 && address->port <= 65535);
  FUZZ_CHECK(!address->path.empty());
  FUZZ_CHECK(address->path[0] == '/' || address->path.rfind("./", 0) != 0);

  // The address written out from its parts reads back as the same parts.
  std::string again = "sftp://" + address->Where();
  again += address->path[0] == '/' ? address->path : address->path == "." ? "/~" : "/~/" + address->path;
  const std::optional<TPublishAddress> reread = ParsePublishAddress(again);
  FUZZ_CHECK(reread);
  FUZZ_CHECK(reread->host == address->host && reread->user == address->user);
  FUZZ_CHECK(reread->port == address->port && reread->path == address->path);
  return 0;
}
