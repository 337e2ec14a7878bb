// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text a publish writes in its record, its lock and its messages. Internal to publishing.
#include <cstddef>
#include <string>

namespace pictalon {

// The bytes as lower-case hex digits, two for each.
std::string Hex(const unsigned char* bytes, std::size_t size);

// Text from outside (the server, a file name) fit for a message: one line, control characters as
// '?', at most max bytes (cut between UTF-8 characters), "..." marking a cut.
std::string Printable(const std::string& text, std::size_t max = 64);

}  // namespace pictalon
