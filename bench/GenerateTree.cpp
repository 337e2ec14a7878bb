// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenerateTree.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "GalleryFile.h"
#include "Helpers.h"
#include "TypeDef.h"

namespace pictalon::bench {

namespace fs = std::filesystem;

// Converts the steady-clock time elapsed since start into seconds as a double.
double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Takes its values by value, so sorting leaves the caller's vector as it was. For example {3, 1,
// 2} sorts to 1, 2, 3 with n = 3 odd, giving 2; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool RunPictgen(const std::string& pictgen, const std::string& gallery, double& seconds, long& peakKiB,
                double* cpuSeconds) {
  Clock::time_point start = Clock::now();
  // The child sends its standard output to /dev/null and replaces itself with pictgen, passing the
  // gallery as the only argument. If exec fails it exits with 127, which the parent sees as a
  // nonzero status and so reports as failure.
  pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    ::execl(pictgen.c_str(), pictgen.c_str(), gallery.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage;
  // wait4 returns the status and resource use of this one child. A failed fork or wait returns
  // false and leaves seconds and peakKiB unchanged.
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return false;
  seconds = Since(start);
  // On Linux, ru_maxrss is given in kilobytes.
  peakKiB = usage.ru_maxrss;
  auto inSeconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  if (cpuSeconds) *cpuSeconds = inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime);
  // seconds, peakKiB and cpuSeconds are filled in even when pictgen exits nonzero; only the return
  // value reports the failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

namespace {

// The medians of a case's passes and its peak memory.
struct TCase {
  // Holds one entry per successful pass; Median reduces each list to the figure that is printed.
  std::vector<double> wall, cpu;
  long peakKiB = 0;
  // Adds one pass's wall and processor seconds, and keeps the largest peak over all passes. A
  // failed run adds nothing and prints the gallery's name.
  bool Run(const std::string& pictgen, const std::string& gallery) {
    double seconds = 0, processor = 0;
    long peak = 0;
    if (!RunPictgen(pictgen, gallery, seconds, peak, &processor)) {
      std::fprintf(stderr, "pictgen failed on %s\n", gallery.c_str());
      return false;
    }
    wall.push_back(seconds);
    cpu.push_back(processor);
    peakKiB = std::max(peakKiB, peak);
    return true;
  }
};

// Files below folder written at or after since: the copies an unchanged run made again.
std::size_t WrittenSince(const std::string& folder, fs::file_time_type since) {
  // Only files under a gallimgs folder count, so pages written again on every run do not add to
  // the total.
  std::size_t written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().string().find("/gallimgs/") != std::string::npos &&
        entry.last_write_time() >= since)
      ++written;
  return written;
}

}  // namespace

int TreeBench(const std::string& corpus, const std::string& program, const std::string& work, std::size_t count,
              std::size_t folders, int repeat) {
  std::vector<std::string> sources;
  ListJpegFiles(corpus, sources);
  if (sources.empty()) {
    std::fprintf(stderr, "No corpus in %s: run bench/make-corpus.sh first.\n", corpus.c_str());
    return 1;
  }
  // The same links twice: all in one folder, and in folders of count / folders.
  const std::string flat = work + "/flat/", tree = work + "/tree/";
  fs::create_directories(flat);
  // Clamped to at least 1, so i / perFolder never divides by zero. For example count 2000 with 200
  // folders gives 10 per folder, so i = 1999 lands in "Event 200". Count 5 with 200 folders gives
  // 0, clamped to 1, making five folders of one photo each.
  const std::size_t perFolder = std::max<std::size_t>(1, count / folders);
  for (std::size_t i = 0; i < count; ++i) {
    char name[32], folder[32];
    std::snprintf(name, sizeof name, "IMG_%06zu.jpg", i);
    std::snprintf(folder, sizeof folder, "Event %03zu/", i / perFolder + 1);
    // The links cycle over the corpus with i % sources.size(). create_symlink throws if the name
    // already exists, so work must not already hold these links.
    fs::create_symlink(sources[i % sources.size()], flat + name);
    fs::create_directories(tree + folder);
    fs::create_symlink(sources[i % sources.size()], tree + folder + name);
  }

  GallerySettings settings{};
  ApplyDefaultSettings(settings, program);
  settings.TitleText.set("Benchmark");
  settings.ScalingMode = 0;
  settings.ThumbSize.set(25);
  settings.CopyImages.set(false);
  TGalleryTail tail;
  tail.PageStyle = TPageStyle::Modern;
  tail.Albums = true;
  // Writes a .pgs file with the current settings and tail and returns its path, or an empty string
  // when writing fails. Because settings and tail are captured by reference, later changes to
  // them, such as CopyImages or ResizeCopies, apply to later calls.
  auto save = [&](const std::string& name, const std::string& images, const std::string& output) {
    settings.ImageFolder.set(images);
    settings.OutputFolder.set(work + "/" + output);
    std::string written;
    return WriteGalleryFile(work + "/" + name + ".pgs", settings, tail, written) ? work + "/" + name + ".pgs" : "";
  };
  const std::string pictgen = program + "pictgen";

  // Passes of both in turn, each into a new output folder; the first of each untimed.
  TCase oneFolder, albums;
  // Pass 0 is an untimed warm-up and passes 1 to repeat are timed, so each TCase ends with repeat
  // entries. The pass number in each output folder's name makes every run a first generation.
  for (int pass = 0; pass <= repeat; ++pass) {
    const std::string n = std::to_string(pass);
    const std::string flatGallery = save("Flat", flat, "flat-out-" + n), treeGallery = save("Tree", tree, "tree-out-" + n);
    if (pass == 0) {
      double s = 0;
      long k = 0;
      // The warm-up's results and return values are ignored.
      RunPictgen(pictgen, flatGallery, s, k);
      RunPictgen(pictgen, treeGallery, s, k);
      continue;
    }
    // Flat and tree runs alternate within each pass, so load from other work slows both alike. Any
    // failure returns 1 and leaves work in place.
    if (!oneFolder.Run(pictgen, flatGallery) || !albums.Run(pictgen, treeGallery)) return 1;
  }

  const double flatWall = Median(oneFolder.wall), treeWall = Median(albums.wall);
  const double flatCpu = Median(oneFolder.cpu), treeCpu = Median(albums.cpu);
  // The folder count is count / perFolder rounded up. For example 2005 photos with 10 per folder
  // make 201 folders, since i = 2000 to 2004 land in "Event 201".
  std::printf("camera-like photos %zu: one folder, and %zu folders of %zu as albums (Modern pages), medians of %d passes\n",
              count, (count + perFolder - 1) / perFolder, perFolder, repeat);
  std::printf("one folder, no copies:      %8.1f ms wall  %8.1f ms processor  peak %ld KiB\n", flatWall * 1e3,
              flatCpu * 1e3, oneFolder.peakKiB);
  std::printf("albums, no copies:          %8.1f ms wall  %8.1f ms processor  peak %ld KiB\n", treeWall * 1e3,
              treeCpu * 1e3, albums.peakKiB);
  std::printf("ratio albums / one folder:  %8.2f wall, %.2f processor (goal 1.2 or less)\n", treeWall / flatWall,
              treeCpu / flatCpu);
  // Flushed so the first table appears before the slower runs with copies begin.
  std::fflush(stdout);

  // The tree with web copies: made once, then unchanged runs.
  settings.CopyImages.set(true);
  tail.ResizeCopies = true;
  tail.LongestSide = TGalleryTail::kMinLongestSide;
  const std::string copiesGallery = save("Copies", tree, "copies-out");
  // The first run with copies is timed separately from the unchanged passes. If it fails, the
  // function returns 1.
  const Clock::time_point first = Clock::now();
  double s = 0;
  long k = 0;
  if (!RunPictgen(pictgen, copiesGallery, s, k)) return 1;
  const double firstSeconds = Since(first);
  TCase unchanged;
  std::size_t rewritten = 0;
  for (int pass = 1; pass <= repeat; ++pass) {
    // Taken just before each unchanged run, so any copy written during that run counts. rewritten
    // sums over all passes, so the goal of 0 means no pass wrote any copy.
    const fs::file_time_type since = fs::file_time_type::clock::now();
    if (!unchanged.Run(pictgen, copiesGallery)) return 1;
    rewritten += WrittenSince(work + "/copies-out", since);
  }

  const double copiesWall = Median(unchanged.wall), copiesCpu = Median(unchanged.cpu);
  std::printf("albums, web copies, first:  %8.1f ms wall (makes every copy)\n", firstSeconds * 1e3);
  std::printf("albums, web copies, again:  %8.1f ms wall  %8.1f ms processor  peak %ld KiB, copies written %zu (goal 0)\n",
              copiesWall * 1e3, copiesCpu * 1e3, unchanged.peakKiB, rewritten);
  std::printf("ratio again / albums:       %8.2f wall, %.2f processor (goal 1.2 or less)\n", copiesWall / treeWall,
              copiesCpu / treeCpu);
  // If PICTALON_BENCH_KEEP is set to any value, the work folder is kept and its path printed;
  // otherwise it is removed. The earlier error returns skip both.
  if (std::getenv("PICTALON_BENCH_KEEP")) std::printf("kept: %s\n", work.c_str());
  else fs::remove_all(work);
  return 0;
}

}  // namespace pictalon::bench
