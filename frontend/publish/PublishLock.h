// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One publish at a time in a folder: the lock file (kPublishLock) that a publish makes there,
// renews while it runs and removes when it ends, and the rules by which a lock whose holder is
// gone is taken over. Internal to publishing.
#include <chrono>
#include <string>

#include "RemoteFolder.h"

namespace pictalon {

// The folder held for one publish: kPublishLock made exclusively, naming this computer, process
// and publish, renewed while the publish runs and removed when it ends.
class TPublishLock {
public:
  // Holds the folder, taking the lock over when its holder is gone; throws Error naming the
  // holder when another publish holds it.
  explicit TPublishLock(TRemoteFolder& remote);
  ~TPublishLock();
  TPublishLock(const TPublishLock&) = delete;
  TPublishLock& operator=(const TPublishLock&) = delete;

  // Writes the lock again once a minute, which renews its time on the server's clock.
  void Renew();

private:
  // The publishes of this process that run now, by their lock's token: for as long as the object
  // lives, its token is among them.
  class TRunning {
  public:
    explicit TRunning(std::string token);
    ~TRunning();
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;
    const std::string& Token() const { return token_; }
    static bool Runs(const std::string& token);

  private:
    std::string token_;
  };

  bool TakeOver();

  TRemoteFolder& remote_;
  TRunning running_;
  std::string text_, holder_;
  sftp_file file_ = nullptr;
  std::chrono::steady_clock::time_point renewed_;
};

}  // namespace pictalon
