// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What ends every wait on an SFTP server. libssh alone would wait again after each time-out (and
// cannot be stopped from another thread), so a thread of its own cuts the connection's socket
// (shutdown, the only thing it touches) when the server has sent nothing for the time-out, or a
// second after cancel; every blocking libssh call then returns an error. All that the connection
// shares with that thread is here. Internal to publishing.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace pictalon {

// Watches one connection's socket from Start to Stop, and tells why it cut it.
class TConnectionWatchdog {
public:
  enum class TCut { None, TimedOut, Cancelled };
  static constexpr std::chrono::milliseconds kStep{100};  // how often it looks

  // cancelled, when set, is asked from the watchdog's thread as well, so it must be safe to call
  // from any thread.
  TConnectionWatchdog(int timeoutSeconds, std::function<bool()> cancelled);
  ~TConnectionWatchdog() { Stop(); }
  TConnectionWatchdog(const TConnectionWatchdog&) = delete;
  TConnectionWatchdog& operator=(const TConnectionWatchdog&) = delete;

  // Watches the socket fd on a thread of its own; the time-out counts from now.
  void Start(int fd);
  // Ends the thread, if it runs: before the socket closes, as its number may then be another
  // file's.
  void Stop();
  // A sign of life from the server: the time-out counts anew.
  void Alive() { lastSign_ = Clock::now().time_since_epoch().count(); }
  bool StopAsked() const { return cancelled_ && cancelled_(); }
  // Why the socket was cut, or is to count as cut (a connect that ended waiting).
  TCut Cut() const { return cut_; }
  void SetCut(TCut cut) { cut_ = cut; }

  // While the user answers a question, the server's silence is no time-out.
  class TUserWait {
  public:
    explicit TUserWait(TConnectionWatchdog& watchdog) : w_(watchdog) { w_.userAnswering_ = true; }
    ~TUserWait() {
      w_.Alive();
      w_.userAnswering_ = false;
    }
    TUserWait(const TUserWait&) = delete;
    TUserWait& operator=(const TUserWait&) = delete;

  private:
    TConnectionWatchdog& w_;
  };

private:
  using Clock = std::chrono::steady_clock;
  void Watch(int fd);

  const int timeoutSeconds_;
  const std::function<bool()> cancelled_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool closing_ = false;                    // under mutex_
  std::atomic<std::int64_t> lastSign_{0};   // steady clock: the server's last sign of life
  std::atomic<bool> userAnswering_{false};  // a question to the user does not count as silence
  std::atomic<TCut> cut_{TCut::None};
};

}  // namespace pictalon
