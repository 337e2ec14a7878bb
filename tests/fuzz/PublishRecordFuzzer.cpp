// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The publish record as a server may hold it: any bytes. Properties: reading never fails and
// takes only names the site can have; the bytes fed in two pieces read as they do whole; what is
// read, written back, reads back the same without a damaged line.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "PublishRecord.h"
#include "SiteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pictalon;
  const char* bytes = reinterpret_cast<const char*>(data);
  TRecordParser whole;
  whole.Feed(bytes, size);
  const TRecord record = whole.Finish();
  for (const auto& [name, entry] : record) {
    FUZZ_CHECK(IsSiteFileName(name));
    FUZZ_CHECK(entry.sha256.size() == 64);
  }

  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  TRecordParser pieces;
  pieces.Feed(bytes, split);
  pieces.Feed(bytes + split, size - split);
  FUZZ_CHECK(pieces.Finish() == record);
  FUZZ_CHECK(pieces.BadLines() == whole.BadLines());

  const std::string text = PublishRecordText(record);
  TRecordParser again;
  again.Feed(text.data(), text.size());
  FUZZ_CHECK(again.Finish() == record);
  FUZZ_CHECK(again.BadLines() == 0);
  return 0;
}
