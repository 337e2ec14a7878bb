// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// media-heic [--count N] [--corpus FOLDER]
// HEIC web copies: a HEIC made with heif-enc from each of the first N (20) photos of the
// camera-like corpus (bench/make-corpus.sh; kept in the corpus's heic-ultrafast/ folder for the
// next run),
// then their web copies at a longest side of 1600 made by our copy step's resizer beside
// `heif-convert` (to a full-size JPEG) followed by `vipsthumbnail --size 1600` writing JPEG
// quality 85 without metadata, on one core and on both (ours: two workers in one process; the
// peers: two processes side by side, each over half the files). Each way runs in a process of its
// own, so that its peak memory (the largest resident size of it or any program it ran) is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Helpers.h"
#include "Parallel.h"
#include "PeerTool.h"
#include "Platform.h"
#include "WebCopy.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace pictalon;

constexpr int kLongest = 1600;

// The best wall time per file over the passes and the largest peak memory, or why a pass failed.
struct TFigure {
  double seconds = 1e9;
  long peakKb = 0;
  std::string problem;
};

// Runs work (which gives what went wrong, or nothing) in a child process; its wall time and the
// peak resident size of it and what it waited for go into figure.
void Measure(TFigure& figure, std::size_t files, const std::function<std::string()>& work) {
  const std::string report = (fs::temp_directory_path() / ("media-heic-" + std::to_string(::getpid()))).string();
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string problem = work();
    if (!problem.empty()) WriteFileAtomic(report, problem, false, nullptr);
    ::_exit(problem.empty() ? 0 : 1);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count() / double(files);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::string problem;
    ReadWholeFile(report, problem);
    figure.problem = problem.empty() ? "failed" : problem;
    ::unlink(report.c_str());
    return;
  }
  figure.seconds = std::min(figure.seconds, seconds);
  figure.peakKb = std::max(figure.peakKb, usage.ru_maxrss);
}

// Our copy step's resizer over files into folder on threads workers.
std::string Ours(const std::vector<std::string>& files, const std::string& folder, unsigned threads) {
  std::vector<char> ok(files.size(), 0);
  RunParallel(files.size(), threads, [&](std::size_t i) {
    ok[i] = MakeWebCopy(files[i], kLongest, folder + "/" + ExtractFileName(files[i]) + ".jpg", {}, "").error.empty();
  }, {});
  return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; }) ? "" : "a web copy failed";
}

// heif-convert then vipsthumbnail for each file, as processes processes side by side.
std::string Peers(const std::vector<std::string>& files, const std::string& folder, int processes) {
  std::vector<bench::TPeerCommand> commands;
  for (int p = 0; p < processes; ++p) {
    std::string script = "set -e; t=$(mktemp --suffix=.jpg); for f in";
    for (std::size_t i = std::size_t(p); i < files.size(); i += std::size_t(processes)) script += " '" + files[i] + "'";
    script += "; do heif-convert -q 92 \"$f\" \"$t\" >/dev/null; "
              "vipsthumbnail \"$t\" --size " + std::to_string(kLongest) + " -o '" + folder +
              "/'\"$(basename \"$f\")\".jpg'[Q=85,strip]'; done; rm -f \"$t\"";
    bench::TPeerCommand& command = commands.emplace_back();
    command.argv = {"sh", "-c", script};
    command.env = {"VIPS_CONCURRENCY=1"};
  }
  return bench::RunPeerTools(commands).problem;
}

// The HEIC of each photo, made with heif-enc into folder where it is not there yet.
std::vector<std::string> MakeHeics(const std::vector<std::string>& photos, const std::string& folder) {
  fs::create_directories(folder);
  std::vector<std::string> heics;
  for (const std::string& photo : photos) {
    const std::string heic = folder + ChangeFileExt(ExtractFileName(photo), ".heic");
    if (!FileExists(heic)) {
      std::printf("making %s\n", heic.c_str());
      std::fflush(stdout);
      // x265's fastest preset: its default takes a minute a photo here, and a phone's hardware
      // encoder makes no slower stream to decode.
      const bench::TPeerRun made =
          bench::RunPeerTool({{"heif-enc", "-q", "80", "-p", "preset=ultrafast", "-o", heic, photo}, {}});
      if (!made.ran) {
        std::fprintf(stderr, "media-heic: %s\n", made.problem.c_str());
        return {};
      }
    }
    heics.push_back(heic);
  }
  return heics;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 20;
  std::string corpus = std::string(std::getenv("CORPUS") ? std::getenv("CORPUS") : "/tmp/pictalon-corpus");
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--count" && i + 1 < argc) count = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--corpus" && i + 1 < argc) corpus = argv[++i];
    else {
      std::fprintf(stderr, "usage: media-heic [--count N] [--corpus FOLDER]\n");
      return 2;
    }
  }
  corpus = IncludeTrailingPathDelim(corpus);
  std::vector<std::string> photos;
  ListJpegFiles(corpus + "large", photos);
  std::sort(photos.begin(), photos.end());
  if (photos.size() > count) photos.resize(count);
  if (photos.size() < 2) {
    std::fprintf(stderr, "No corpus in %slarge: run bench/make-corpus.sh first.\n", corpus.c_str());
    return 1;
  }
  const std::vector<std::string> heics = MakeHeics(photos, corpus + "heic-ultrafast/");
  if (heics.empty()) return 1;
  const fs::path work = fs::temp_directory_path() / ("pictalon-media-bench-" + std::to_string(::getpid()));
  const std::string ours = (work / "ours").string(), peers = (work / "peers").string();
  fs::create_directories(ours);
  fs::create_directories(peers);

  // Passes in turn, so that a machine busy with other work slows every way alike.
  const std::size_t n = heics.size();
  TFigure ours1, peers1, ours2, peers2;
  for (int pass = 0; pass < 3; ++pass) {
    Measure(ours1, n, [&] { return Ours(heics, ours, 1); });
    Measure(peers1, n, [&] { return Peers(heics, peers, 1); });
    Measure(ours2, n, [&] { return Ours(heics, ours, 2); });
    Measure(peers2, n, [&] { return Peers(heics, peers, 2); });
  }
  fs::remove_all(work);
  std::printf("HEIC web copies of %zu photos (4000 x 3000) at a longest side of %d, best of 3 passes:\n", n, kLongest);
  std::printf("%-34s %12s %12s %12s\n", "", "ms per photo", "peak MB", "ours / peers");
  const auto row = [](const char* name, const TFigure& figure, const TFigure* peer) {
    if (!figure.problem.empty()) {
      std::printf("%-34s %s\n", name, figure.problem.c_str());
      return;
    }
    std::printf("%-34s %12.1f %12.1f", name, figure.seconds * 1e3, double(figure.peakKb) / 1024);
    if (peer && peer->problem.empty()) std::printf(" %12.2f", figure.seconds / peer->seconds);
    std::printf("\n");
  };
  row("ours, one worker", ours1, &peers1);
  row("heif-convert + vipsthumbnail, one", peers1, nullptr);
  row("ours, two workers", ours2, &peers2);
  row("heif-convert + vipsthumbnail, two", peers2, nullptr);
  return ours1.problem.empty() && ours2.problem.empty() ? 0 : 1;
}
