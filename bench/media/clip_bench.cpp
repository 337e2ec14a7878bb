// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// media-clip: a phone's clip made web-playable. A 10-second 1920 x 1080 HEVC clip with sound (made
// with the ffmpeg program from its test sources, with film grain so that the encoder has work),
// copied by Pictalon's clip copier and by the ffmpeg program with the same settings (x264 preset,
// CRF, 4:2:0, AAC bit rate, index first, no metadata), each in a process of its own on every core,
// best of three: wall time, processor time and peak memory of each.
//   media-clip [FOLDER]      (default: a temporary folder, removed at the end)
//   media-clip --copy CLIP OUT   (the copier's own process, run by the benchmark)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "VideoCopy.h"

extern char** environ;

namespace {

struct TRun {
  bool ok = false;
  double seconds = 0, cpu = 0;
  long peakKb = 0;
};

// Runs argv (looked up on PATH) as a process of its own and measures it with wait4.
TRun Measure(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  TRun run;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) {
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakKb = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

TRun BestOfThree(const std::vector<std::string>& argv) {
  TRun best;
  for (int i = 0; i < 3; ++i) {
    const TRun run = Measure(argv);
    if (!run.ok) return run;
    if (!best.ok || run.seconds < best.seconds) best = run;
  }
  return best;
}

void Print(const char* what, const TRun& run, double against) {
  if (!run.ok) {
    std::printf("%-34s failed\n", what);
    return;
  }
  std::printf("%-34s %7.2f s  cpu %7.2f s  peak %6.0f MB", what, run.seconds, run.cpu, run.peakKb / 1024.0);
  if (against > 0) std::printf("  %.2f x", run.seconds / against);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace pictalon;
  if (argc == 4 && std::strcmp(argv[1], "--copy") == 0) {
    TMessage reason;
    if (MakeClipCopy(argv[2], argv[3], kClipLongestSide, reason)) return 0;
    std::fprintf(stderr, "%s\n", reason.Text().c_str());
    return 1;
  }
  namespace fs = std::filesystem;
  const bool own = argc < 2;
  const fs::path folder = own ? fs::temp_directory_path() / ("media-clip-" + std::to_string(::getpid())) : fs::path(argv[1]);
  fs::create_directories(folder);
  const std::string clip = (folder / "phone.mov").string();
  if (!fs::exists(clip)) {
    const TRun made = Measure({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
                               "testsrc2=size=1920x1080:rate=30:duration=10,noise=alls=12:allf=t", "-f", "lavfi", "-i",
                               "sine=frequency=440:duration=10", "-c:v", "libx265", "-preset", "fast", "-x265-params",
                               "log-level=none", "-pix_fmt", "yuv420p", "-tag:v", "hvc1", "-c:a", "aac", "-b:a", "128k",
                               "-shortest", clip});
    if (!made.ok) {
      std::fprintf(stderr, "media-clip: the ffmpeg program could not make the clip\n");
      return 1;
    }
  }
  std::printf("clip: 10 s, 1920 x 1080, HEVC with AAC sound; x264 preset %s, CRF %d, AAC %lld kbit/s; %ld cores\n",
              kClipPreset, kClipCrf, static_cast<long long>(kClipAudioBitRate / 1000), ::sysconf(_SC_NPROCESSORS_ONLN));
  const std::string self = fs::canonical("/proc/self/exe").string();
  const TRun ours = BestOfThree({self, "--copy", clip, (folder / "pictalon.mp4").string()});
  const TRun peer = BestOfThree({"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i", clip, "-map",
                                 "0:v:0", "-map", "0:a:0", "-map_metadata", "-1", "-c:v", "libx264", "-preset", kClipPreset,
                                 "-crf", std::to_string(kClipCrf), "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                                 std::to_string(kClipAudioBitRate / 1000) + "k", "-movflags", "+faststart",
                                 (folder / "ffmpeg.mp4").string()});
  Print("ffmpeg program (same settings)", peer, 0);
  Print("Pictalon web copy", ours, peer.ok ? peer.seconds : 0);
  if (ours.ok && peer.ok)
    std::printf("sizes: Pictalon %.1f MB, ffmpeg %.1f MB\n", fs::file_size(folder / "pictalon.mp4") / 1e6,
                fs::file_size(folder / "ffmpeg.mp4") / 1e6);
  if (own) fs::remove_all(folder);
  return ours.ok && peer.ok ? 0 : 1;
}
