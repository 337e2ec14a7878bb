// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// known_hosts files are shared and edited by hand and by tools: any text must read to one
// verdict on a server's key without a crash, a revoked or changed entry must point at a line
// of the text, and an entry written for a host (hashed or not) must read back as known.
#include <libssh/libssh.h>

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "KnownHosts.h"

namespace {

// A fixed server key: the fuzzer's text may list it, another, or garbage.
ssh_key ServerKey() {
  static ssh_key key = [] {
    ssh_key k = nullptr;
    FUZZ_CHECK(ssh_pki_import_pubkey_base64(
                   "AAAAC3NzaC1lZDI1NTE5AAAAIObUDRdAJ9ewDGvBe8IxSxNvmAVaVMAHWZu8S+Wmarcw", SSH_KEYTYPE_ED25519,
                   &k) == SSH_OK);
    return k;
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;

  TKnownHostsCheck check(KnownHostsName("127.0.0.1", 2222), ServerKey());
  check.Read(text, "fuzz");
  const THostKeyStatus status = check.Status();
  if (status == THostKeyStatus::Revoked || status == THostKeyStatus::Changed) {
    FUZZ_CHECK(check.File() == "fuzz");
    FUZZ_CHECK(check.Line() >= 1 && std::size_t(check.Line()) <= lines);
  }

  // A name made of the text's first word, as a host would be named.
  std::string host = text.substr(0, text.find_first_of(" \t\r\n,#@|!*?[]\"", 0));
  if (host.empty() || host.size() > 64) host = "example.org";
  for (bool hashed : {false, true}) {
    const std::string name = KnownHostsName(host, hashed ? 22 : 2222);
    const std::string line = KnownHostsLine(name, ServerKey(), hashed);
    FUZZ_CHECK(!line.empty() && line.back() == '\n');
    TKnownHostsCheck written(name, ServerKey());
    written.Read(line, "written");
    FUZZ_CHECK(written.Status() == THostKeyStatus::Known);
  }
  return 0;
}
