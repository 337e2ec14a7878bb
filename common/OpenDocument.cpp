// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a document with the desktop's program for it (xdg-open), or with the opener a test set.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "Platform.h"

namespace pictalon {

namespace {

DocumentOpener& Opener() {
  static DocumentOpener opener;
  return opener;
}

// Hands path to xdg-open, with standard input, output and error on /dev/null: a caller that reads
// this program's output (first=$(pictgen --open ...)) is never held open by the browser. Without
// wait the opener runs detached (double fork), so a browser that stays in the foreground never
// blocks the caller and leaves no zombie behind. False when xdg-open cannot be started.
bool OpenWithXdgOpen(const std::string& path, bool wait) {
  const char* argv[] = {"xdg-open", path.c_str(), nullptr};
  // The started process reports a failed exec through this pipe; a successful one closes it.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
      if (null > 2) ::close(null);
    }
    if (!wait) {
      ::setsid();
      if (::fork() != 0) ::_exit(0);
    }
    ::execvp(argv[0], const_cast<char* const*>(argv));
    int error = errno;
    (void)!::write(report[1], &error, sizeof error);
    ::_exit(127);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (n > 0) return false;  // the exec failed: no opener
  return !wait || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

bool OpenDocument(const std::string& path, bool wait) {
  if (Opener()) return Opener()(path, wait);
  return OpenWithXdgOpen(path, wait);
}

void SetDocumentOpener(DocumentOpener opener) { Opener() = std::move(opener); }

}  // namespace pictalon
