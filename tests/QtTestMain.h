// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window tests' main. Painting starts the threads of Qt's global thread pool; the application
// object's destructor joins them, but each thread still frees its thread data (152 bytes) in its
// last steps after that join. A process that ends before they have taken them loses that data, and
// LeakSanitizer, which checks at exit, fails the test for it now and then (more often on a busy
// machine). So the test program ends only once it runs no other thread.
#include <QtTest>

#include <chrono>
#include <filesystem>
#include <thread>

namespace pictalon::test {

// Waits until this process runs no thread but the calling one: at most 10 s, for a thread that
// should take microseconds.
inline void AwaitOtherThreadsGone() {
  namespace fs = std::filesystem;
  const auto threads = [] {
    std::error_code ec;
    int count = 0;
    for (fs::directory_iterator it("/proc/self/task", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      ++count;
    return count;
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (threads() > 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace pictalon::test

// QTEST_MAIN, ending once the threads the application object joined are gone.
#define PICTALON_QTEST_MAIN(TestObject)                            \
  int main(int argc, char* argv[]) {                               \
    const int result = [&] {                                       \
      QTest::Internal::callInitMain<TestObject>();                 \
      QTEST_MAIN_SETUP()                                           \
      TestObject tc;                                               \
      QTEST_SET_MAIN_SOURCE_PATH                                   \
      return QTest::qExec(&tc, argc, argv);                        \
    }();                                                           \
    pictalon::test::AwaitOtherThreadsGone();                       \
    return result;                                                 \
  }
