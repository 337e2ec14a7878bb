// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One SFTP connection, made as OpenSSH's ssh makes one: the user's ~/.ssh/config, the host key
// checked against known_hosts as ssh checks it (a changed or revoked key always refused, new
// entries hashed when HashKnownHosts says so), keys from the agent and ~/.ssh.
//
// Every wait on the server ends: the connection's watchdog (TConnectionWatchdog) cuts the socket
// when the server has sent nothing on SFTP for the time-out, or a second after cancel, and
// Failure() then names the time-out or the cancel.
#include <libssh/libssh.h>
#include <libssh/callbacks.h>
#include <libssh/sftp.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ConnectionWatchdog.h"
#include "KnownHosts.h"
#include "PublishAddress.h"

namespace pictalon {

struct TSshAnswers {
  // An unknown host: whether to trust it (it is then added to known_hosts). The fingerprint is
  // the key's SHA-256 as ssh prints it ("SHA256:..."). Unset: unknown hosts are refused.
  std::function<bool(const std::string& host, const std::string& keyType, const std::string& fingerprint)> trustNewHost;
  // A key's passphrase or the account's password (the prompt says which), or none to give up.
  // Unset: nothing is asked, and only keys without a passphrase and the agent are tried.
  std::function<std::optional<std::string>(const std::string& prompt)> secret;
};

class TSftpConnection {
public:
  // Connects, checks the host, logs in and starts SFTP. Throws Error naming the host and the
  // reason; nothing has been written then. cancelled, when set, is asked from the watchdog's
  // thread as well, so it must be safe to call from any thread.
  TSftpConnection(const TPublishAddress& address, const TSshAnswers& answers, int timeoutSeconds,
                  std::function<bool()> cancelled = {});
  ~TSftpConnection();
  TSftpConnection(const TSftpConnection&) = delete;
  TSftpConnection& operator=(const TSftpConnection&) = delete;

  sftp_session Sftp() const { return sftp_; }
  const std::string& Host() const { return host_; }
  // "Cannot publish to HOST: what: reason" for the last failed SFTP request: the server's reason
  // (no such file, permission denied, a folder in the way, a full disk, else its own words), or
  // the time-out, the cancel or the lost connection. path, when given, is the file the request
  // was about: what is there on the server may tell the reason.
  std::string Failure(const std::string& what, const std::string& path = {}) const;
  // from replaces to in one step where the server offers it (OpenSSH's posix-rename), else to is
  // deleted first. Empty when done, else the failure as Failure() words it.
  std::string Replace(const std::string& from, const std::string& to) const;

private:
  static int AuthCallback(const char* prompt, char* buf, size_t len, int echo, int verify, void* userdata);
  static int OnServerData(ssh_session, ssh_channel, void*, uint32_t, int, void* userdata);
  void Open(const TPublishAddress& address);
  void Connect();
  void CheckHostKey();
  void AddKnownHost(const std::string& name, ssh_key key);
  void LogIn();
  void StartSftp();
  void Close();
  std::string Reason(int status, const std::string& serverText, const std::string& path) const;
  std::string CutReason() const;
  std::string LibsshError() const;
  std::string Message(const std::string& what, const std::string& reason) const;
  [[noreturn]] void Fail(const std::string& reason) const;

  const TSshAnswers& answers_;
  std::string host_;
  const int timeoutSeconds_;
  TKnownHostsSettings knownHosts_;
  ssh_session session_ = nullptr;
  sftp_session sftp_ = nullptr;
  ssh_callbacks_struct callbacks_{};
  ssh_channel_callbacks_struct channelCallbacks_{};
  TConnectionWatchdog watchdog_;
};

// The user's home folder: $HOME, else the account's.
std::string HomeFolder();

}  // namespace pictalon
