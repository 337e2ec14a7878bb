// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishAddress.h"

#include <arpa/inet.h>

#include <cctype>

namespace pictalon {

namespace {

bool Plain(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'; }

// A host name or an alias of ~/.ssh/config. The name may reach a ProxyCommand through a shell
// (%h), so only the characters of host names pass, and no leading '-'.
bool GoodHostName(const std::string& host) {
  if (host.empty() || host[0] == '-') return false;
  for (char c : host)
    if (!Plain(c)) return false;
  return true;
}

// A user name as servers take them (some web hosts use mail addresses); like the host it may
// reach a shell (%r), so no quotes, spaces or other characters a shell reads.
bool GoodUserName(const std::string& user) {
  if (user.empty() || user[0] == '-') return false;
  for (char c : user)
    if (!Plain(c) && c != '@' && c != '+') return false;
  return true;
}

bool GoodIpv6(const std::string& host) {
  in6_addr address;
  return ::inet_pton(AF_INET6, host.c_str(), &address) == 1;
}

}  // namespace

std::string TPublishAddress::Where() const {
  std::string where = host.find(':') == std::string::npos ? host : "[" + host + "]";
  if (!user.empty()) where = user + "@" + where;
  if (port != 0) where += ":" + std::to_string(port);
  return where;
}

std::optional<TPublishAddress> ParsePublishAddress(const std::string& text, std::string* reason) {
  const auto fail = [&](const char* why) -> std::optional<TPublishAddress> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return fail("the address may not contain control characters");
  const std::string scheme = "sftp://";
  if (text.compare(0, scheme.size(), scheme) != 0)
    return fail("the address must begin with sftp://");
  const std::string rest = text.substr(scheme.size());
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return fail("the address has no folder (sftp://host/folder)");
  std::string authority = rest.substr(0, slash);

  TPublishAddress address;
  const std::size_t at = authority.rfind('@');
  if (at != std::string::npos) {
    address.user = authority.substr(0, at);
    authority.erase(0, at + 1);
    if (!GoodUserName(address.user))
      return fail("the user name may hold only letters, digits and . _ - + @, and may not begin with -");
  }
  std::string port;
  bool hasPort = false;
  if (!authority.empty() && authority[0] == '[') {  // [IPv6] or [IPv6]:port
    const std::size_t close = authority.find(']');
    if (close == std::string::npos) return fail("the host's [ is not closed");
    address.host = authority.substr(1, close - 1);
    if (!GoodIpv6(address.host)) return fail("the host in [ ] is not an IPv6 address");
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return fail("unexpected text after the host's ]");
      port = authority.substr(close + 2);
      hasPort = true;
    }
  } else {
    const std::size_t colon = authority.find(':');
    address.host = authority.substr(0, colon);
    if (address.host.empty()) return fail("the address names no host");
    if (!GoodHostName(address.host))
      return fail("the host may hold only letters, digits and . _ - (an IPv6 address goes in [ ])");
    if (colon != std::string::npos) port = authority.substr(colon + 1), hasPort = true;
  }
  if (hasPort) {
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
      return fail("the port is not a number from 1 to 65535");
    address.port = std::stoi(port);
    if (address.port < 1 || address.port > 65535) return fail("the port is not a number from 1 to 65535");
  }

  // The folder, segment by segment: empty and "." segments say nothing and go, ".." never passes
  // (the site stays where the address says), and "~" first is the account's home folder, which
  // the server's SFTP takes as a path without a leading '/'.
  const std::string path = rest.substr(slash);
  std::string folder;
  bool home = false;
  for (std::size_t from = 1; from <= path.size();) {
    std::size_t end = path.find('/', from);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(from, end - from);
    from = end + 1;
    if (segment.empty() || segment == ".") continue;
    const bool first = folder.empty() && !home;
    if (segment == "..") return fail("the folder may not contain ..");
    if (first && segment == "~") {
      home = true;
      continue;
    }
    if (first && segment[0] == '~') return fail("~user is not supported: /~/ is your own home folder");
    folder += (folder.empty() && home ? "" : "/") + segment;
  }
  address.path = home ? (folder.empty() ? "." : folder) : (folder.empty() ? "/" : folder);
  return address;
}

}  // namespace pictalon
