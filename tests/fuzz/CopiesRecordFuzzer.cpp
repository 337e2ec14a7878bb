// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the web copies lies in the output folder, where anything may change it: whatever
// it holds, reading it must never end the process, each entry must be one the writer can write,
// and writing the record out again and reading it back must give the same record.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "WebCopies.h"

namespace {

// The copies' folder of this process, removed (once empty) when the process ends.
struct TFolder {
  std::string path;
  explicit TFolder(const char* name) {
    const char* tmp = std::getenv("TMPDIR");
    path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pictalon-fuzz-" + std::to_string(::getpid()) + "-" + name + "/";
    FUZZ_CHECK(::mkdir(path.c_str(), 0700) == 0);
  }
  ~TFolder() { ::rmdir(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  static const TFolder folder("copies"), again("copies-again");
  static const fuzz::ScratchFile scratch("copies/.pictalon-copies");
  static const fuzz::ScratchFile rewritten("copies-again/.pictalon-copies");
  scratch.Write(data, size);
  const TCopiesRecord record = ReadCopiesRecord(folder.path);
  for (const auto& [name, entry] : record) {
    FUZZ_CHECK(name.find('\n') == std::string::npos);
    FUZZ_CHECK(entry.stamp.find_first_of("\t\n") == std::string::npos);
    FUZZ_CHECK(entry.copy.find_first_of("\t\n") == std::string::npos);
  }
  // The inputs are shorter than the record's line bound, so everything read can be read again.
  WriteCopiesRecord(again.path, record);
  const TCopiesRecord reread = ReadCopiesRecord(again.path);
  FUZZ_CHECK(reread.size() == record.size());
  for (const auto& [name, entry] : record) {
    const auto it = reread.find(name);
    FUZZ_CHECK(it != reread.end() && it->second.stamp == entry.stamp && it->second.copy == entry.copy &&
               it->second.cell == entry.cell && it->second.why == entry.why && it->second.widths == entry.widths &&
               it->second.webp == entry.webp);
  }
  return 0;
}
