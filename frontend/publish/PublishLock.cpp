// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishLock.h"

#include <openssl/evp.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>

#include "Error.h"
#include "PublishJob.h"
#include "PublishText.h"

namespace pictalon {

namespace {

std::string HostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// This computer as a lock names it: the same on every run, and telling nothing of it (the machine
// id is hashed).
std::string ThisMachine() {
  std::string id;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (std::ifstream in(path); in && std::getline(in, id) && !id.empty()) break;
  const std::string salted = "Pictalon publish lock\n" + (id.empty() ? HostName() : id);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(salted.data(), salted.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(digest, 8);
}

// The lock's lines, "key value", by key.
std::map<std::string, std::string> Fields(const std::string& text) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (const std::size_t space = line.find(' '); space != std::string::npos)
      fields.emplace(line.substr(0, space), line.substr(space + 1));
  return fields;
}

std::mutex& RunningMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<std::string>& RunningTokens() {
  static std::set<std::string> tokens;
  return tokens;
}

}  // namespace

TPublishLock::TRunning::TRunning(std::string token) : token_(std::move(token)) {
  std::lock_guard<std::mutex> lock(RunningMutex());
  RunningTokens().insert(token_);
}

TPublishLock::TRunning::~TRunning() {
  std::lock_guard<std::mutex> lock(RunningMutex());
  RunningTokens().erase(token_);
}

bool TPublishLock::TRunning::Runs(const std::string& token) {
  std::lock_guard<std::mutex> lock(RunningMutex());
  return RunningTokens().count(token) > 0;
}

TPublishLock::TPublishLock(TRemoteFolder& remote) : remote_(remote), running_(remote.Random() + remote.Random()) {
  char since[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  if (gmtime_r(&now, &utc)) std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S UTC", &utc);
  text_ = "Pictalon publish lock: a publish to this folder is running\nhost " + Printable(HostName()) +
          "\nprocess " + std::to_string(::getpid()) + "\nsince " + since + "\nmachine " + ThisMachine() +
          "\ntoken " + running_.Token() + "\n";
  file_ = remote_.CreateExclusive(kPublishLock, text_);
  if (!file_ && TakeOver()) file_ = remote_.CreateExclusive(kPublishLock, text_);
  if (!file_)
    throw Error("Cannot publish to " + remote_.Host() + ": another publish to this folder is running (" + holder_ +
                "). If none is, delete " + remote_.Path(kPublishLock) + " there; a lock not renewed for " +
                std::to_string(kPublishLockStale / 60) + " minutes is taken over");
  renewed_ = std::chrono::steady_clock::now();
}

TPublishLock::~TPublishLock() {
  sftp_close(file_);
  const auto lock = remote_.Peek(kPublishLock, 4096);
  if (!lock || Fields(lock->first)["token"] != running_.Token()) return;  // taken over meanwhile
  try {
    remote_.Remove(kPublishLock);
  } catch (const Error&) {
    // The connection is gone: the lock's process or age frees the folder.
  }
}

void TPublishLock::Renew() {
  if (std::chrono::steady_clock::now() - renewed_ < std::chrono::minutes(1)) return;
  renewed_ = std::chrono::steady_clock::now();
  sftp_seek(file_, 0);
  sftp_write(file_, text_.data(), text_.size());
}

// Whether the lock there was left by a publish that is gone (it is then removed): one of this
// process that no longer runs, of a process of this computer that has ended, or one that has
// not renewed it for kPublishLockStale seconds on the server's clock.
bool TPublishLock::TakeOver() {
  const auto lock = remote_.Peek(kPublishLock, 4096);
  holder_ = "its lock is no plain file";
  if (!lock) return true;  // gone meanwhile; if it is no plain file, making it fails again
  std::map<std::string, std::string> fields = Fields(lock->first);
  holder_ = fields.count("process") ? "host " + Printable(fields["host"]) + ", process " +
                                          Printable(fields["process"]) + ", since " + Printable(fields["since"])
                                    : "its lock holds no publish's name";
  bool gone = false;
  if (fields["machine"] == ThisMachine()) {
    const long pid = std::strtol(fields["process"].c_str(), nullptr, 10);
    if (pid == ::getpid()) gone = !TRunning::Runs(fields["token"]);
    else if (pid > 0 && pid < 1L << 30 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) gone = true;
  }
  if (!gone) {
    const std::optional<std::uint32_t> now = remote_.Now();
    gone = now && *now >= lock->second && *now - lock->second >= kPublishLockStale;
  }
  if (gone) remote_.Remove(kPublishLock);
  return gone;
}

}  // namespace pictalon
