// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PeerTool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace pictalon::bench {
namespace {

using Clock = std::chrono::steady_clock;

// RUSAGE_CHILDREN covers only children that have ended and been waited for. Callers therefore read
// it before starting the commands and again after all the waits, and take the difference.
double ChildrenCpuSeconds() {
  struct rusage usage {};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// This process's environment with the command's settings in place of any of the same name.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extra)
      replaced = replaced || entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!replaced) env.push_back(entry);
  }
  // The settings are added after the filtering, so each name they set appears once.
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Each pointer points into a string's buffer and stays valid only while strings lives unchanged;
// the trailing null ends the list as posix_spawn requires.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Starts command with its standard output on outFd (or /dev/null when outFd < 0); the child's
// id, or 0 with problem set.
pid_t Start(const TPeerCommand& command, int outFd, std::string& problem) {
  // at(0) throws std::out_of_range when argv is empty.
  const std::string& tool = command.argv.at(0);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  // The duplicated descriptor does not carry FD_CLOEXEC, so the pipe's write end survives exec as
  // the child's standard output.
  if (outFd >= 0)
    ::posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
  else
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argv = command.argv, env = Environment(command.env);
  pid_t pid = 0;
  // The temporary pointer vectors live until the end of this statement, which covers the whole
  // spawn call. posix_spawnp searches PATH and returns an error number rather than setting errno.
  const int error = ::posix_spawnp(&pid, tool.c_str(), &actions, nullptr, Pointers(argv).data(), Pointers(env).data());
  ::posix_spawn_file_actions_destroy(&actions);
  // A started child's id is never 0, so 0 can stand for failure.
  if (error == 0) return pid;
  problem = error == ENOENT ? tool + " missing" : tool + " could not start (" + std::strerror(error) + ")";
  return 0;
}

// Waits for pid; empty when it exited with 0, else what went wrong.
std::string Wait(pid_t pid, const std::string& tool) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return tool + " failed (lost)";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  if (WIFEXITED(status)) return tool + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return tool + " failed (signal " + std::to_string(WTERMSIG(status)) + ")";
}

}  // namespace

TPeerRun RunPeerTool(const TPeerCommand& command, bool keepOutput) {
  if (!keepOutput) return RunPeerTools({command});
  TPeerRun run;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    run.problem = command.argv.at(0) + " could not start (no pipe)";
    return run;
  }
  const double cpu = ChildrenCpuSeconds();
  const Clock::time_point start = Clock::now();
  const pid_t pid = Start(command, pipeFds[1], run.problem);
  ::close(pipeFds[1]);
  char buffer[4096];
  // A read interrupted by a signal is tried again; any other error stops reading and keeps the
  // output gathered so far.
  for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) != 0;)
    if (got > 0) run.output.append(buffer, std::size_t(got));
    else if (errno != EINTR) break;
  ::close(pipeFds[0]);
  // When Start failed, pid is 0 and its problem text stays.
  if (pid) run.problem = Wait(pid, command.argv.at(0));
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpuSeconds = ChildrenCpuSeconds() - cpu;
  run.ran = run.problem.empty();
  return run;
}

TPeerRun RunPeerTools(const std::vector<TPeerCommand>& commands) {
  TPeerRun run;
  const double cpu = ChildrenCpuSeconds();
  const Clock::time_point start = Clock::now();
  std::vector<pid_t> children;
  // Every command is started before any is waited for, so they run side by side and seconds covers
  // the time until the last one ends.
  for (const TPeerCommand& command : commands) {
    std::string problem;
    children.push_back(Start(command, -1, problem));
    // Only the first problem is kept. A command that failed to start has 0 stored in children and
    // is skipped in the wait loop below.
    if (run.problem.empty()) run.problem = problem;
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (!children[i]) continue;
    const std::string problem = Wait(children[i], commands[i].argv.at(0));
    if (run.problem.empty()) run.problem = problem;
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  run.cpuSeconds = ChildrenCpuSeconds() - cpu;
  run.ran = run.problem.empty();
  return run;
}

std::string PeerFigure(const TPeerRun& run, const char* format, double value) {
  if (!run.ran) return run.problem;
  char text[64];
  // The text is cut at 63 characters.
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace pictalon::bench
