// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small byte-string helpers shared by the readers and writers, and a line reader with bounds.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pictalon {

// ASCII-only case folding: names in files are compared the way the file formats define.
char AsciiLower(char c);
std::string AsciiLower(std::string_view text);
bool SameTextIgnoringCase(std::string_view a, std::string_view b);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

// Removes leading and trailing bytes of code 32 or less (blanks and control characters).
std::string_view TrimBlanks(std::string_view text);
bool IsBlank(std::string_view text);

// Splits text into lines at CR LF, lone LF and lone CR. A zero byte ends the text; a line break
// at the very end adds no empty line, an empty line inside the text is an empty entry.
std::vector<std::string> SplitLines(std::string_view text);

// The message with a full stop added, unless it ends with '.' or a byte that sorts before it.
std::string WithFullStop(std::string message);

// Joins lines, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// The longest prefix of text of at most maxBytes bytes that does not end inside a UTF-8 sequence.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

// What NextUtf8 gives for a byte that starts no valid UTF-8 sequence.
constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;
// The character whose UTF-8 sequence starts at text[at], moving at past it. A stray or cut
// sequence, an overlong form, a surrogate (U+D800 to U+DFFF) or a value above U+10FFFF gives
// kInvalidUtf8 and moves at past its first byte only. at must be inside text.
char32_t NextUtf8(std::string_view text, std::size_t& at);
// Whether code is a control character: C0, DEL or C1.
bool IsControl(char32_t code);
// Whether every byte of text belongs to a valid UTF-8 sequence (NextUtf8).
bool IsUtf8(std::string_view text);
// Appends code (at most U+10FFFF) encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// Reads a file a line at a time through a buffer of fixed size, so that neither a huge file nor
// a huge line costs memory in proportion to it: a line longer than maxLine bytes is passed over,
// and nothing past the first maxBytes bytes is read (the file is taken as ending there).
class TLineReader {
public:
  TLineReader(const std::string& path, std::size_t maxLine, std::uint64_t maxBytes);
  ~TLineReader();
  TLineReader(const TLineReader&) = delete;
  TLineReader& operator=(const TLineReader&) = delete;

  enum class TResult {
    Line,     // line holds the next line, without its LF
    TooLong,  // the next line was longer than maxLine; line is empty
    Cut,      // bytes after the last LF: the file was cut short (line is empty)
    End,      // the end of the file (or a read error, or a missing file)
  };
  TResult Next(std::string& line);

private:
  bool Fill();
  std::FILE* file_;
  std::size_t maxLine_;
  std::uint64_t left_;  // bytes that may still be read
  std::vector<char> buffer_;
  std::size_t at_ = 0, end_ = 0;
};

// Bytes of a path as they may stand in a URL: every byte that is not allowed in a valid URL, or
// that a browser would read as more than a path (the blank, control bytes, '"', '#', '%', '\'',
// '<', '>', '?', '[', '\\', ']', '^', '`', '{', '|', '}' and the comma, which parts the
// candidates of a srcset), and every byte that is not part of well-formed UTF-8 (or that forms a
// C1 control or a noncharacter), as a %XX escape. Well-formed UTF-8 stays as it is: pages are
// written in UTF-8, and browsers take such addresses as they are.
std::string UrlEncodePath(std::string_view path);

// A file path as the address of the file in a page: its bytes as UrlEncodePath writes them, and
// always a path, never another server or scheme: leading slashes are one slash (so "//host/x"
// names no host), and a relative path whose first part holds a colon starts with "./" (so
// "http:x.jpg" is no scheme).
std::string UrlOfPath(std::string_view path);

// Markup as the text a browser shows of it: parsed as an HTML fragment (character references
// decoded as browsers decode them), scripts and style sheets dropped, the other tags dropped too,
// a break or a block between two words as a blank, runs of white space as one blank, no blank
// at either end, and no control characters. Text without markup comes back as it is, its white
// space made one blank.
std::string MarkupToText(std::string_view markup);

}  // namespace pictalon
