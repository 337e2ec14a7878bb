// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "KnownHosts.h"

#include <fnmatch.h>
#include <glob.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "TextUtil.h"

namespace pictalon {

namespace {

// The length of a SHA-1 digest; both decoded parts of a hashed name must have exactly this many
// bytes.
constexpr std::size_t kSha1 = 20;  // the salt and the hash of a hashed name
// Includes nested deeper than this are not followed.
constexpr int kIncludeDepth = 16;  // as ssh: an Include loop ends here

// Blank-separated words; double quotes keep blanks in a word (ssh_config's values).
std::vector<std::string> Words(const std::string& text) {
  // Quotes are not kept in the word; a bare "" still gives an empty word, as any is set. E.g. a "b
  // c" gives {"a", "b c"}.
  std::vector<std::string> words;
  std::string word;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted, any = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (any) words.push_back(word);
      word.clear(), any = false;
    } else {
      word += c, any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// A leading separator gives an empty first part, a trailing one no empty last part: "|1|x|y" gives
// {"", "1", "x", "y"}; empty text gives no parts.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Only whole groups of four characters are taken. A 20-byte salt is 28 characters ending in one
// '=': the buffer holds 21 bytes, and 1 is taken off below.
std::string Base64Decode(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return {};
  std::string out(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  if (length < 0) return {};
  // EVP_DecodeBlock counts the padding as zero bytes.
  const std::size_t padding = text.compare(text.size() - 2, 2, "==") == 0 ? 2 : text.back() == '=' ? 1 : 0;
  out.resize(std::size_t(length) - padding);
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  // EVP_EncodeBlock writes a terminating NUL after the text, hence the extra byte; the resize
  // drops it. 20 bytes give 28 characters plus the NUL.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
  out.resize(std::size_t(length));
  return out;
}

// The salt is the HMAC key and the host name the text; for SHA-1 length ends at 20.
std::string HmacSha1(const std::string& key, const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha1(), key.data(), int(key.size()), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
       digest, &length);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

// "|1|base64 salt|base64 HMAC-SHA1(salt, name)", as ssh-keygen -H writes names.
bool HashedNameMatches(const std::string& field, const std::string& name) {
  const std::vector<std::string> parts = Split(field, '|');
  // The field starts with '|', so the first part must be empty; "1" is the only hashing scheme
  // known.
  if (parts.size() != 4 || !parts[0].empty() || parts[1] != "1") return false;
  const std::string salt = Base64Decode(parts[2]), hash = Base64Decode(parts[3]);
  if (salt.size() != kSha1 || hash.size() != kSha1) return false;
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  return CRYPTO_memcmp(HmacSha1(salt, name).data(), hash.data(), kSha1) == 0;
}

bool MatchPattern(const std::string& name, const std::string& pattern) {
  // fnmatch knows * and ?; brackets are literal in ssh's patterns ("[host]:port").
  std::string escaped;
  for (char c : pattern) {
    // A pattern such as "[host]:2222" must match the name with its brackets, so brackets and
    // backslashes are escaped; FNM_CASEFOLD makes the match ignore case.
    if (c == '[' || c == ']' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return ::fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Reads ssh_config files for one host. The set flags keep the first value of each keyword, as ssh
// does, so later lines and later files cannot override it.
struct TSettingsReader {
  const std::string& host;
  const std::string& home;
  TKnownHostsSettings settings;
  bool hashSet = false, userSet = false, globalSet = false;

  std::string Expand(const std::string& file) const {
    std::string out;
    std::size_t from = 0;
    // A leading "~" becomes home; then %d is home, %h the host, %% a percent sign, and any other
    // token stays as written, e.g. "~/kh_%h" for host "a" gives home + "/kh_a".
    if (file == "~" || file.compare(0, 2, "~/") == 0) out = home, from = 1;
    for (std::size_t i = from; i < file.size(); ++i) {
      if (file[i] != '%' || i + 1 == file.size()) {
        out += file[i];
        continue;
      }
      const char token = file[++i];
      out += token == 'd' ? home : token == 'h' ? host : token == '%' ? "%" : std::string("%") + token;
    }
    return out;
  }

  std::vector<std::string> Files(const std::vector<std::string>& values) const {
    std::vector<std::string> files;
    // A single "none" gives no files at all.
    if (values.size() == 1 && SameTextIgnoringCase(values[0], "none")) return files;
    for (const std::string& value : values) files.push_back(Expand(value));
    return files;
  }

  void Read(const std::string& path, const std::string& folder, int depth) {
    std::ifstream in(path);
    // active tells whether the current block applies; lines before any Host line apply to every
    // host.
    bool active = true;
    for (std::string line; std::getline(in, line);) {
      std::size_t start = line.find_first_not_of(" \t\r");
      if (start == std::string::npos || line[start] == '#') continue;
      std::size_t end = line.find_first_of(" \t\r=", start);
      const std::string keyword = AsciiLower(line.substr(start, end - start));
      std::string rest = end == std::string::npos ? "" : line.substr(end);
      const std::size_t value = rest.find_first_not_of(" \t\r");
      // Takes both "Keyword=value" and "Keyword = value" by dropping everything up to the '='.
      if (value != std::string::npos && rest[value] == '=') rest.erase(0, value + 1);
      const std::vector<std::string> values = Words(rest);
      if (keyword == "host") {
        // A Host line with no patterns matches nothing, so its block is passed over.
        active = MatchHostPatterns(host, values);
      } else if (keyword == "match") {
        // Match blocks are never evaluated, so everything up to the next Host line is passed over.
        active = false;
      } else if (!active || values.empty()) {
        continue;
      } else if (keyword == "include" && depth < kIncludeDepth) {
        for (const std::string& pattern : values) Include(pattern, folder, depth);
      } else if (keyword == "hashknownhosts" && !hashSet) {
        hashSet = true;
        settings.hashNames = SameTextIgnoringCase(values[0], "yes") || SameTextIgnoringCase(values[0], "true");
      } else if (keyword == "userknownhostsfile" && !userSet) {
        userSet = true;
        settings.userFiles = Files(values);
      } else if (keyword == "globalknownhostsfile" && !globalSet) {
        globalSet = true;
        settings.globalFiles = Files(values);
      }
    }
  }

  // As ssh: a name without a leading / is in the including file's folder (~/.ssh or /etc/ssh).
  void Include(const std::string& pattern, const std::string& folder, int depth) {
    std::string expanded = Expand(pattern);
    if (expanded.empty()) return;
    // The folder passed on stays that of the top-level file, even for nested includes.
    if (expanded[0] != '/') expanded = folder + "/" + expanded;
    glob_t found{};
    struct stat info {};
    // Only regular files among the matches are read; a pattern that matches nothing adds nothing.
    if (::glob(expanded.c_str(), 0, nullptr, &found) == 0)
      for (std::size_t i = 0; i < found.gl_pathc; ++i)
        if (::stat(found.gl_pathv[i], &info) == 0 && S_ISREG(info.st_mode)) Read(found.gl_pathv[i], folder, depth + 1);
    ::globfree(&found);
  }
};

}  // namespace

TKnownHostsSettings ReadKnownHostsSettings(const std::vector<std::string>& configs, const std::string& host,
                                           const std::string& home) {
  TSettingsReader reader{host, home, {}};
  for (const std::string& config : configs) {
    const std::size_t slash = config.rfind('/');
    // Each file's own folder resolves its relative includes; a bare file name uses ".".
    reader.Read(config, slash == std::string::npos ? "." : config.substr(0, slash), 0);
  }
  TKnownHostsSettings& settings = reader.settings;
  // Without the keyword in any file, ssh's usual files are used; "none" leaves the list empty
  // instead.
  if (!reader.userSet) settings.userFiles = {home + "/.ssh/known_hosts", home + "/.ssh/known_hosts2"};
  if (!reader.globalSet) settings.globalFiles = {"/etc/ssh/ssh_known_hosts", "/etc/ssh/ssh_known_hosts2"};
  return settings;
}

bool MatchHostPatterns(const std::string& name, const std::vector<std::string>& patterns) {
  bool matched = false;
  // A matching negated pattern rejects the name wherever it stands: "a.lan" against {"*.lan",
  // "!a.lan"} gives false. An empty list gives false.
  for (const std::string& pattern : patterns) {
    const bool negated = !pattern.empty() && pattern[0] == '!';
    if (!MatchPattern(name, negated ? pattern.substr(1) : pattern)) continue;
    if (negated) return false;
    matched = true;
  }
  return matched;
}

std::string KnownHostsName(const std::string& host, int port) {
  // Port 22 gives the bare lowercased host; any other port gives "[host]:port".
  return port == 22 ? AsciiLower(host) : "[" + AsciiLower(host) + "]:" + std::to_string(port);
}

TKnownHostsCheck::TKnownHostsCheck(std::string name, ssh_key key) : name_(std::move(name)), key_(key) {}

void TKnownHostsCheck::Read(const std::string& text, const std::string& file) {
  std::istringstream lines(text);
  int number = 0;
  // Line numbers count from 1 within this text, so a finding can name its file and line.
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::vector<std::string> words = Words(line);
    if (!words.empty() && words[0][0] != '#') Entry(words, file, number);
  }
}

void TKnownHostsCheck::Entry(const std::vector<std::string>& words, const std::string& file, int line) {
  bool revoked = false;
  std::size_t at = 0;
  // Only @revoked among markers is taken; the other words then shift by one.
  if (words[0][0] == '@') {
    // @cert-authority and markers ssh does not know are no plain keys.
    if (words[0] != "@revoked") return;
    revoked = true, at = 1;
  }
  // A line needs at least the host names, the key type and the key.
  if (words.size() < at + 3) return;
  const std::string& hosts = words[at];
  const bool forHost = hosts.compare(0, 1, "|") == 0 ? HashedNameMatches(hosts, name_)
                                                      : MatchHostPatterns(name_, Split(hosts, ','));
  if (!forHost) return;
  const ssh_keytypes_e type = ssh_key_type_from_name(words[at + 1].c_str());
  ssh_key listed = nullptr;
  // A line with an unknown key type or a key that cannot be read is ignored.
  if (type == SSH_KEYTYPE_UNKNOWN || ssh_pki_import_pubkey_base64(words[at + 2].c_str(), type, &listed) != SSH_OK)
    return;
  const bool same = ssh_key_cmp(listed, key_, SSH_KEY_CMP_PUBLIC) == 0;
  ssh_key_free(listed);
  // Only the first revoked line with this key is kept, and it overwrites the place of an earlier
  // differing key; a later differing key does not replace either place.
  if (revoked && same && !revoked_) {
    revoked_ = true;
    file_ = file, line_ = line;
  } else if (!revoked && same) {
    known_ = true;
  } else if (!revoked && !other_ && !revoked_) {
    other_ = true;
    file_ = file, line_ = line;
  }
}

THostKeyStatus TKnownHostsCheck::Status() const {
  // Revoked outranks known, known outranks another key, and only with none of these is the host
  // unknown.
  if (revoked_) return THostKeyStatus::Revoked;
  if (known_) return THostKeyStatus::Known;
  return other_ ? THostKeyStatus::Changed : THostKeyStatus::Unknown;
}

std::string KnownHostsLine(const std::string& name, ssh_key key, bool hashed) {
  char* blob = nullptr;
  // An empty result means the line could not be made: the key could not be exported, or no random
  // salt was had.
  if (ssh_pki_export_pubkey_base64(key, &blob) != SSH_OK || !blob) return {};
  const std::string keyText = std::string(ssh_key_type_to_char(ssh_key_type(key))) + " " + blob;
  ssh_string_free_char(blob);
  if (!hashed) return name + " " + keyText + "\n";
  unsigned char salt[kSha1];
  if (RAND_bytes(salt, int(kSha1)) != 1) return {};
  const std::string saltBytes(reinterpret_cast<const char*>(salt), kSha1);
  // A fresh salt each time; the name is hashed as HashedNameMatches checks it, so the written line
  // matches the host on the next read.
  return "|1|" + Base64Encode(saltBytes) + "|" + Base64Encode(HmacSha1(saltBytes, name)) + " " + keyText + "\n";
}

}  // namespace pictalon
