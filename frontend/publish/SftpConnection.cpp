// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SftpConnection.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Error.h"
#include "Platform.h"
#include "PublishText.h"

namespace pictalon {

namespace {

using TCut = TConnectionWatchdog::TCut;
constexpr std::size_t kServerTextMax = 200;

void PutU32(std::string& s, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) s += char((value >> shift) & 0xFF);
}
void PutString(std::string& s, const std::string& text) {
  PutU32(s, std::uint32_t(text.size()));
  s += text;
}
std::uint32_t GetU32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

bool ReadChannel(ssh_channel channel, unsigned char* into, std::size_t size) {
  for (std::size_t have = 0; have < size;) {
    const int got = ssh_channel_read(channel, into + have, std::uint32_t(size - have), 0);
    if (got <= 0) return false;
    have += std::size_t(got);
  }
  return true;
}

}  // namespace

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) return account->pw_dir;
  return "/";
}

// libssh's words for the last error, which may quote the server.
std::string TSftpConnection::LibsshError() const { return Printable(ssh_get_error(session_), kServerTextMax); }

std::string TSftpConnection::Message(const std::string& what, const std::string& reason) const {
  return "Cannot publish to " + host_ + ": " + what + ": " + reason;
}

void TSftpConnection::Fail(const std::string& reason) const {
  throw Error("Cannot publish to " + host_ + ": " + (watchdog_.Cut() != TCut::None ? CutReason() : reason));
}

std::string TSftpConnection::CutReason() const {
  if (watchdog_.Cut() == TCut::Cancelled) return "cancelled";
  return "the server did not answer for " + std::to_string(timeoutSeconds_) + " seconds (time-out)";
}

TSftpConnection::TSftpConnection(const TPublishAddress& address, const TSshAnswers& answers, int timeoutSeconds,
                                 std::function<bool()> cancelled)
    : answers_(answers), host_(address.Where()), timeoutSeconds_(timeoutSeconds),
      watchdog_(timeoutSeconds, std::move(cancelled)) {
  session_ = ssh_new();
  if (!session_) Fail("out of memory");
  try {
    Open(address);
  } catch (...) {
    Close();
    throw;
  }
}

void TSftpConnection::Open(const TPublishAddress& address) {
  // The user's own files, found from $HOME (libssh would ask the account database).
  const std::string home = HomeFolder(), sshDir = home + "/.ssh", config = sshDir + "/config";
  long timeout = timeoutSeconds_;
  ssh_options_set(session_, SSH_OPTIONS_HOST, address.host.c_str());
  ssh_options_set(session_, SSH_OPTIONS_SSH_DIR, sshDir.c_str());
  // The config's Host blocks match the name as given; what the address says wins over them.
  if (ssh_options_parse_config(session_, config.c_str()) < 0) Fail("cannot read " + config);
  if (!address.user.empty()) ssh_options_set(session_, SSH_OPTIONS_USER, address.user.c_str());
  if (address.port != 0) {
    unsigned int port = unsigned(address.port);
    ssh_options_set(session_, SSH_OPTIONS_PORT, &port);
  }
  // libssh orders the host key types by what known_hosts lists; it reads the same files.
  knownHosts_ = ReadKnownHostsSettings({config, "/etc/ssh/ssh_config"}, address.host, home);
  const std::string user = knownHosts_.userFiles.empty() ? "/dev/null" : knownHosts_.userFiles[0];
  const std::string global = knownHosts_.globalFiles.empty() ? "/dev/null" : knownHosts_.globalFiles[0];
  ssh_options_set(session_, SSH_OPTIONS_KNOWNHOSTS, user.c_str());
  ssh_options_set(session_, SSH_OPTIONS_GLOBAL_KNOWNHOSTS, global.c_str());
  ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
  // Each write waits for its reply: without this, every one would also wait for a delayed ACK.
  int noDelay = 1;
  ssh_options_set(session_, SSH_OPTIONS_NODELAY, &noDelay);
  // Nothing may wait on a terminal: passphrases come from the caller or not at all.
  callbacks_.userdata = this;
  callbacks_.auth_function = &TSftpConnection::AuthCallback;
  ssh_callbacks_init(&callbacks_);
  ssh_set_callbacks(session_, &callbacks_);

  Connect();
  watchdog_.Start(ssh_get_fd(session_));
  CheckHostKey();
  LogIn();
  StartSftp();
}

// Without blocking, so that cancel and the time-out end a server that never answers.
void TSftpConnection::Connect() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds_);
  ssh_set_blocking(session_, 0);
  int result;
  while ((result = ssh_connect(session_)) == SSH_AGAIN) {
    if (watchdog_.StopAsked()) watchdog_.SetCut(TCut::Cancelled);
    else if (std::chrono::steady_clock::now() > deadline) watchdog_.SetCut(TCut::TimedOut);
    if (watchdog_.Cut() != TCut::None) Fail("");
    pollfd socket{ssh_get_fd(session_), POLLIN, 0};
    ::poll(&socket, socket.fd >= 0 ? 1 : 0, int(TConnectionWatchdog::kStep.count()));
  }
  ssh_set_blocking(session_, 1);
  if (result != SSH_OK) Fail(LibsshError());
}

void TSftpConnection::StartSftp() {
  sftp_ = sftp_new(session_);
  if (!sftp_) Fail("the server offers no SFTP: " + LibsshError());
  // Every SFTP reply is a sign of life; keepalives and the like are not.
  channelCallbacks_.userdata = this;
  channelCallbacks_.channel_data_function = &TSftpConnection::OnServerData;
  ssh_callbacks_init(&channelCallbacks_);
  ssh_add_channel_callbacks(sftp_->channel, &channelCallbacks_);
  if (sftp_init(sftp_) != SSH_OK) Fail("the server offers no SFTP: " + LibsshError());
}

TSftpConnection::~TSftpConnection() { Close(); }

void TSftpConnection::Close() {
  // The watchdog first: once the session closes its socket, the number may be another file's.
  watchdog_.Stop();
  if (sftp_) sftp_free(sftp_);
  if (session_) {
    ssh_disconnect(session_);
    ssh_free(session_);
  }
  sftp_ = nullptr;
  session_ = nullptr;
}

int TSftpConnection::OnServerData(ssh_session, ssh_channel, void*, uint32_t, int, void* userdata) {
  static_cast<TSftpConnection*>(userdata)->watchdog_.Alive();
  return 0;  // the data stays for SFTP to read
}

int TSftpConnection::AuthCallback(const char* prompt, char* buf, size_t len, int, int, void* userdata) {
  auto* self = static_cast<TSftpConnection*>(userdata);
  if (!self->answers_.secret || len == 0) return -1;
  std::optional<std::string> answer;
  {
    TConnectionWatchdog::TUserWait wait(self->watchdog_);
    answer = self->answers_.secret(prompt ? prompt : "Passphrase:");
  }
  if (!answer || answer->size() >= len) return -1;
  std::memcpy(buf, answer->c_str(), answer->size() + 1);
  std::fill(answer->begin(), answer->end(), '\0');
  return 0;
}

void TSftpConnection::CheckHostKey() {
  ssh_key key = nullptr;
  if (ssh_get_server_publickey(session_, &key) != SSH_OK) Fail("the server sent no host key");
  const std::unique_ptr<ssh_key_struct, void (*)(ssh_key)> owned(key, ssh_key_free);
  unsigned char* hash = nullptr;
  size_t hashLength = 0;
  std::string fingerprint, type = ssh_key_type_to_char(ssh_key_type(key));
  if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength) == 0) {
    if (char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength)) {
      fingerprint = text;
      ssh_string_free_char(text);
    }
    ssh_clean_pubkey_hash(&hash);
  }

  // known_hosts lists the host by its real name (HostName of the config) and port.
  char* hostName = nullptr;
  unsigned int port = 22;
  if (ssh_options_get(session_, SSH_OPTIONS_HOST, &hostName) != SSH_OK || !hostName) Fail("no host name");
  const std::string name = KnownHostsName(hostName, ssh_options_get_port(session_, &port) == SSH_OK ? int(port) : 22);
  ssh_string_free_char(hostName);
  TKnownHostsCheck check(name, key);
  for (const auto* files : {&knownHosts_.userFiles, &knownHosts_.globalFiles})
    for (const std::string& file : *files) {
      std::string text;  // a file that cannot be read holds no keys
      ReadWholeFile(file, text);
      check.Read(text, file);
    }

  const std::string where = check.File() + " line " + std::to_string(check.Line());
  switch (check.Status()) {
    case THostKeyStatus::Known:
      return;
    case THostKeyStatus::Revoked:
      Fail("WARNING: the server's host key (" + type + " " + fingerprint + ") is marked @revoked in " + where +
           "; it is never accepted, and nothing was sent.");
    case THostKeyStatus::Changed:
      Fail("WARNING: the host key has changed (it is now " + type + " " + fingerprint +
           "). Someone may be listening in, or the server was set up anew; nothing was sent. If the "
           "change is expected, remove the old key (" + where + "; ssh-keygen -R '" + name + "' -f " +
           check.File() + ").");
    case THostKeyStatus::Unknown:
      break;
  }
  bool trusted = false;
  if (answers_.trustNewHost) {
    TConnectionWatchdog::TUserWait wait(watchdog_);
    trusted = answers_.trustNewHost(host_, type, fingerprint);
  }
  if (!trusted) Fail("the host is unknown (its " + type + " key fingerprint is " + fingerprint + "); not trusted");
  AddKnownHost(name, key);
}

// Appended in one write, as ssh adds hosts, so that lines written at the same moment by ssh
// stay whole.
void TSftpConnection::AddKnownHost(const std::string& name, ssh_key key) {
  if (knownHosts_.userFiles.empty()) Fail("cannot add the host: UserKnownHostsFile is none");
  const std::string& file = knownHosts_.userFiles[0];
  std::string line = KnownHostsLine(name, key, knownHosts_.hashNames);
  if (line.empty()) Fail("cannot add the host to " + file + ": its key cannot be written");
  // Its folder (~/.ssh) is private, as ssh makes it.
  if (const std::size_t slash = file.rfind('/'); slash != std::string::npos && slash > 0)
    ::mkdir(file.substr(0, slash).c_str(), 0700);
  const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot add the host to " + file + ": " + std::strerror(errno));
  struct stat info {};
  char last = '\n';
  if (::fstat(fd, &info) == 0 && info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
    line.insert(0, "\n");
  const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  const int error = errno;
  ::close(fd);
  if (!written) Fail("cannot add the host to " + file + ": " + std::strerror(error));
}

void TSftpConnection::LogIn() {
  int result = ssh_userauth_none(session_, nullptr);
  watchdog_.Alive();
  if (result == SSH_AUTH_SUCCESS) return;
  if (result == SSH_AUTH_ERROR) Fail(LibsshError());
  const int methods = ssh_userauth_list(session_, nullptr);
  if (methods & SSH_AUTH_METHOD_PUBLICKEY) {
    // The agent first, then the keys in ~/.ssh; a key's passphrase through AuthCallback.
    result = ssh_userauth_publickey_auto(session_, nullptr, nullptr);
    watchdog_.Alive();
    if (result == SSH_AUTH_SUCCESS) return;
    if (result == SSH_AUTH_ERROR) Fail(LibsshError());
  }
  if ((methods & SSH_AUTH_METHOD_PASSWORD) && answers_.secret) {
    std::optional<std::string> password;
    {
      TConnectionWatchdog::TUserWait wait(watchdog_);
      password = answers_.secret("Password for " + host_ + ":");
    }
    if (password) {
      result = ssh_userauth_password(session_, nullptr, password->c_str());
      std::fill(password->begin(), password->end(), '\0');
      watchdog_.Alive();
      if (result == SSH_AUTH_SUCCESS) return;
    }
  }
  Fail(answers_.secret ? "authentication failed: no key, passphrase or password was accepted"
                       : "authentication failed: no key from the agent or ~/.ssh without a passphrase was "
                         "accepted (a key with a passphrase needs ssh-agent here)");
}

std::string TSftpConnection::Failure(const std::string& what, const std::string& path) const {
  // libssh words a status from the server as "SFTP server: <its message>".
  const std::string error = ssh_get_error(session_), prefix = "SFTP server: ";
  const std::string serverText = error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : "";
  return Message(what, Reason(sftp_get_error(sftp_), serverText, path));
}

std::string TSftpConnection::Reason(int status, const std::string& serverText, const std::string& path) const {
  if (watchdog_.Cut() != TCut::None) return CutReason();
  if (!ssh_is_connected(session_) || (ssh_get_status(session_) & (SSH_CLOSED | SSH_CLOSED_ERROR)) ||
      ssh_channel_is_closed(sftp_->channel))
    return "the connection was lost (" + LibsshError() + ")";
  switch (status) {
    case SSH_FX_NO_SUCH_FILE:
    case SSH_FX_NO_SUCH_PATH: return "no such file or folder";
    case SSH_FX_PERMISSION_DENIED: return "permission denied";
    case SSH_FX_WRITE_PROTECT: return "the server's disk is read-only";
    case SSH_FX_FILE_ALREADY_EXISTS: return "it is there already";
    case SSH_FX_OP_UNSUPPORTED: return "the server does not support this";
    case SSH_FX_NO_CONNECTION:
    case SSH_FX_CONNECTION_LOST: return "the connection was lost";
    case SSH_FX_OK:  // libssh keeps no status for some requests (a read)
    case SSH_FX_FAILURE: {
      // OpenSSH's server says only "Failure" for most errors; what is there tells more.
      if (path.empty()) break;
      if (sftp_attributes attributes = sftp_stat(sftp_, path.c_str())) {
        const bool folder = attributes->type == SSH_FILEXFER_TYPE_DIRECTORY;
        sftp_attributes_free(attributes);
        if (folder) return "it is a folder on the server";
      }
      const std::size_t slash = path.rfind('/');
      const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
      if (sftp_extension_supported(sftp_, "statvfs@openssh.com", "2")) {
        if (sftp_statvfs_t space = sftp_statvfs(sftp_, folder.c_str())) {
          const bool full = space->f_bavail == 0;
          sftp_statvfs_free(space);
          if (full) return "the server's disk is full";
        }
      }
      break;
    }
    default: break;
  }
  if (!serverText.empty()) return "the server says \"" + Printable(serverText, kServerTextMax) + "\"";
  return LibsshError();
}

// OpenSSH's "posix-rename@openssh.com": from replaces to in one step, so a visitor sees the old
// file or the new one, never none. The plain SFTP rename refuses an existing target, and libssh
// offers no call for the extension, so the request goes on the SFTP channel as the protocol
// lays it out; requests are made one at a time here, so the next reply is this one's.
std::string TSftpConnection::Replace(const std::string& from, const std::string& to) const {
  const std::string what = "cannot replace " + to;
  if (!sftp_extension_supported(sftp_, "posix-rename@openssh.com", "1")) {
    // A server without it: the file is missing for a moment.
    sftp_unlink(sftp_, to.c_str());
    return sftp_rename(sftp_, from.c_str(), to.c_str()) == SSH_OK ? "" : Failure(what, to);
  }
  constexpr unsigned char kExtended = 200, kStatus = 101;
  const std::uint32_t id = ++sftp_->id_counter;
  std::string body(1, char(kExtended));
  PutU32(body, id);
  PutString(body, "posix-rename@openssh.com");
  PutString(body, from);
  PutString(body, to);
  std::string packet;
  PutU32(packet, std::uint32_t(body.size()));
  packet += body;
  unsigned char length[4];
  if (ssh_channel_write(sftp_->channel, packet.data(), std::uint32_t(packet.size())) != int(packet.size()) ||
      !ReadChannel(sftp_->channel, length, 4))
    return Message(what, Reason(SSH_FX_CONNECTION_LOST, "", ""));
  // type, id, status, then the server's message as a string.
  const std::uint32_t size = GetU32(length);
  if (size < 9 || size > 65536) return Message(what, "the server's reply makes no sense");
  std::vector<unsigned char> reply(size);
  if (!ReadChannel(sftp_->channel, reply.data(), size)) return Message(what, Reason(SSH_FX_CONNECTION_LOST, "", ""));
  if (reply[0] != kStatus || GetU32(&reply[1]) != id) return Message(what, "the server's reply makes no sense");
  const std::uint32_t status = GetU32(&reply[5]);
  if (status == SSH_FX_OK) return "";
  std::string serverText;
  if (size >= 13 && GetU32(&reply[9]) <= size - 13)
    serverText.assign(reinterpret_cast<const char*>(&reply[13]), GetU32(&reply[9]));
  return Message(what, Reason(int(status), serverText, to));
}

}  // namespace pictalon
