// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConnectionWatchdog.h"

#include <sys/socket.h>

#include <optional>

namespace pictalon {

namespace {

// After cancel, the job may still finish its piece and record what it sent on a server that
// answers; a silent one is cut then.
constexpr auto kCancelGrace = std::chrono::seconds(1);

}  // namespace

TConnectionWatchdog::TConnectionWatchdog(int timeoutSeconds, std::function<bool()> cancelled)
    : timeoutSeconds_(timeoutSeconds), cancelled_(std::move(cancelled)) {}

void TConnectionWatchdog::Start(int fd) {
  Alive();
  thread_ = std::thread([this, fd] { Watch(fd); });
}

void TConnectionWatchdog::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TConnectionWatchdog::Watch(int fd) {
  std::unique_lock<std::mutex> lock(mutex_);
  std::optional<Clock::time_point> cancelledAt;
  const auto timeout = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(timeoutSeconds_));
  while (!wake_.wait_for(lock, kStep, [this] { return closing_; })) {
    const Clock::time_point now = Clock::now();
    if (!cancelledAt && StopAsked()) cancelledAt = now;
    TCut cut = TCut::None;
    if (cancelledAt && now - *cancelledAt >= kCancelGrace) cut = TCut::Cancelled;
    else if (!userAnswering_ && now.time_since_epoch().count() - lastSign_ >= timeout.count()) cut = TCut::TimedOut;
    if (cut != TCut::None) {
      cut_ = cut;
      ::shutdown(fd, SHUT_RDWR);
      return;
    }
  }
}

}  // namespace pictalon
