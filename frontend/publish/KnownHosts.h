// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// known_hosts and the ssh_config settings about it, read as OpenSSH reads them: host patterns
// with wildcards and negation, names hashed with HMAC-SHA1 (|1|salt|hash), a key marked @revoked
// always refused, @cert-authority lines left alone (they vouch for host certificates, which are
// not plain keys). libssh reads neither marker, nor HashKnownHosts.
#include <libssh/libssh.h>

#include <string>
#include <vector>

namespace pictalon {

// What ssh's configuration says about host keys for one host.
struct TKnownHostsSettings {
  bool hashNames = false;                // HashKnownHosts: new entries hide the host's name
  std::vector<std::string> userFiles;    // UserKnownHostsFile: new hosts go to the first
  std::vector<std::string> globalFiles;  // GlobalKnownHostsFile
};

// Reads ssh_config files in order (the user's, then the system's) as ssh does: a keyword's first
// value wins; a Host block applies when host (as the user gave it) matches it; Include is
// followed. Match blocks are taken as not applying: their tests (exec, localuser, ...) are ssh's
// own. ~ and %d in file names are home, %h is host. Files that cannot be read are skipped.
TKnownHostsSettings ReadKnownHostsSettings(const std::vector<std::string>& configs, const std::string& host,
                                           const std::string& home);

// Whether name matches ssh host patterns: some pattern matches and no negated one (!pattern)
// does; * and ? are wildcards, case is ignored.
bool MatchHostPatterns(const std::string& name, const std::vector<std::string>& patterns);

// The name known_hosts lists a host under: "host" on port 22, else "[host]:port"; lower case.
std::string KnownHostsName(const std::string& host, int port);

enum class THostKeyStatus { Unknown, Known, Changed, Revoked };

// A server's key checked against known_hosts files, one file's text at a time. A revoked key
// wins over everything; a key listed for the host is known; another key listed for it means the
// key changed.
class TKnownHostsCheck {
public:
  // name as KnownHostsName gives it; key stays the caller's and must outlive the check.
  TKnownHostsCheck(std::string name, ssh_key key);

  void Read(const std::string& text, const std::string& file);
  THostKeyStatus Status() const;
  // The entry that made the key Changed or Revoked.
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

private:
  void Entry(const std::vector<std::string>& words, const std::string& file, int line);

  std::string name_;
  ssh_key key_;
  bool known_ = false, other_ = false, revoked_ = false;
  std::string file_;
  int line_ = 0;
};

// The known_hosts line for key under name, the name hashed when hashed; ends with '\n'. Empty
// when the key cannot be written out.
std::string KnownHostsLine(const std::string& name, ssh_key key, bool hashed);

}  // namespace pictalon
