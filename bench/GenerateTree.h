// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// generate-bench's shared timing of a pictgen run, and its tree case (--tree): a gallery of albums
// of count camera-like photos (links cycling over the corpus) in folders of count / folders each,
// without copies, against the same photos in one folder (goal: at most 1.2 times as long), with
// pictgen's peak memory; then the tree with web copies: a first run that makes them (untimed),
// and unchanged runs after it that must make no copy at all and take at most 1.2 times as long
// as the tree without copies.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace pictalon::bench {

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point start);
double Median(std::vector<double> values);

// Runs pictgen on the gallery; returns its wall time and peak resident memory in KiB, and when
// given its processor time (user and system), which other programs on the machine hardly change.
bool RunPictgen(const std::string& pictgen, const std::string& gallery, double& seconds, long& peakKiB,
                double* cpuSeconds = nullptr);

// The tree case; the process's exit status.
int TreeBench(const std::string& corpus, const std::string& program, const std::string& work, std::size_t count,
              std::size_t folders, int repeat);

}  // namespace pictalon::bench
