// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The other programs the benchmarks compare with (gm, vipsthumbnail, rsync, sftp): run without a
// shell, and told apart when they are not installed or fail, so that a benchmark prints
// "<tool> missing" rather than a figure measured of nothing.
#include <string>
#include <vector>

namespace pictalon::bench {

struct TPeerCommand {
  std::vector<std::string> argv;  // argv[0] is looked up on PATH
  std::vector<std::string> env;   // NAME=value settings added to this process's environment
};

struct TPeerRun {
  bool ran = false;        // every command started and exited with 0
  double seconds = 0;      // wall time until the last one ended
  double cpuSeconds = 0;   // processor time (user and system) of the commands and their children
  std::string output;      // standard output, when asked for
  std::string problem;     // "<tool> missing" or "<tool> failed (...)" when !ran
};

// Runs command and waits for it; its standard output is kept when keepOutput, else discarded.
TPeerRun RunPeerTool(const TPeerCommand& command, bool keepOutput = false);
// Runs the commands at once, as processes side by side, and waits for all of them (output
// discarded); ran only when each did.
TPeerRun RunPeerTools(const std::vector<TPeerCommand>& commands);

// "<figure> s" style text for a peer's figure: printf(format, value) when run ran, else its
// problem, so that a table shows why a figure is not there.
std::string PeerFigure(const TPeerRun& run, const char* format, double value);

}  // namespace pictalon::bench
