// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// thumbs [--count N] [--window N] [--year N] [--folders N] [--corpus FOLDER] [--work FOLDER]
//        [--list-only N] [--compare PNG] [--first-screen PNG]
// Times the review window's thumbnail maker per image, with one and with two worker threads, for
// exact thumbnails and for first pictures (the camera's preview where it shows the photo whole),
// next to GraphicsMagick's `gm mogrify -size 300x300 -thumbnail 150x150` over copies of the same
// camera-like photos (bench/make-corpus.sh) in the same run, all from a warm page cache, and what
// that makes for a whole folder of --window photos. Then it shows the real review window
// offscreen over a list of --window photos, and again of --year photos (links cycling over the
// corpus; 0 leaves a run out), and reports the time to its first screen (every cell in view
// painted with a picture), until every cell in view is exact, the whole run's time; then it
// scrolls the list end to end and types a title for twenty photos along it. Over all of it: the
// process's peak memory and the longest pause of the user interface thread, measured as the
// longest gap between the ticks of a 5 ms timer, beside the same measure of an idle loop on this
// machine while its processors are as busy.
// --compare PNG writes a picture of the first photos' cells: the camera's preview above, the exact
// thumbnail below, and prints how far apart they are.
// --first-screen PNG runs only the window over --window photos and writes a picture of it at the
// moment its first screen is painted.
// --folders N spreads the window's photos over N folders of the images folder, as albums are
// listed (each folder's photos together), so that a tree is measured beside one folder.
// --list-only N runs only the window, over N links to one small picture made here, so that the
// cost of the list itself shows (10,000 items).
// With the photos' own titles and the order by time taken, every photo's metadata is read as
// well (the Gallery Images page orders the list, the review window suggests titles): the row
// "with each photo's metadata" adds that reading to the one-thread maker, goal at most 5 % more.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ImageReview.h"
#include "NonVis.h"
#include "PeerTool.h"
#include "Picture.h"
#include "PhotoMetadata.h"
#include "Platform.h"
#include "TestJpeg.h"
#include "ThumbList.h"
#include "ThumbMaker.h"
#include "ThumbRun.h"
#include "FixedWizard.h"

namespace {

namespace fs = std::filesystem;
using namespace pictalon;
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time the calling thread has used, in ms.
double ThreadCpuMs() {
  timespec t;
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long PeakKiB() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Processor time (user + system) in seconds of this process's threads, or of its ended children.
double CpuSeconds(int who) {
  struct rusage usage;
  ::getrusage(who, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Wall and processor seconds per image of one measured pass; a pass of gm that could not be
// measured says why instead.
struct TPass {
  double wall = -1, cpu = -1;
  std::string problem;
  bool Measured() const { return wall >= 0; }
};

// Reads every file once, so that every measured pass finds them in the page cache.
void Warm(const std::vector<std::string>& files) {
  std::string bytes;
  for (const std::string& f : files) ReadWholeFile(f, bytes);
}

// Seconds per image for the thumbnail maker over files with the given number of threads; with
// previewsFirst, each photo's first picture as the review window makes it (its camera's preview
// where that shows it whole).
TPass MakerPerImage(const std::vector<std::string>& files, int threads, int& failures,
                    bool previewsFirst = false) {
  const double cpu = CpuSeconds(RUSAGE_SELF);
  Clock::time_point start = Clock::now();
  TThumbMaker maker(files, threads, false, 16, kThumbCell, previewsFirst);
  failures = 0;
  while (maker.Next() < files.size()) {
    std::optional<TThumbResult> result = maker.Take(std::chrono::milliseconds(1000));
    if (result && !result->error.empty()) ++failures;
  }
  const double n = double(files.size());
  return {Since(start) / n, (CpuSeconds(RUSAGE_SELF) - cpu) / n, {}};
}

// As MakerPerImage with one thread, each photo's metadata read too (not from the cache).
TPass MakerWithMetadataPerImage(const std::vector<std::string>& files, int& failures) {
  const double cpu = CpuSeconds(RUSAGE_SELF);
  Clock::time_point start = Clock::now();
  std::size_t titled = 0;
  for (const std::string& f : files) titled += !ReadPhotoMetadata(f, "").title.empty();
  const double n = double(files.size());
  TPass metadata{Since(start) / n, (CpuSeconds(RUSAGE_SELF) - cpu) / n, {}};
  if (titled != files.size()) std::fprintf(stderr, "thumbs: %zu of %zu photos have a title\n", titled, files.size());
  TPass maker = MakerPerImage(files, 1, failures);
  return {metadata.wall + maker.wall, metadata.cpu + maker.cpu, {}};
}

// Seconds per image for gm mogrify over fresh copies of files (the copies are not timed).
TPass GmPerImage(const std::vector<std::string>& files, const std::string& folder, bool oneThread) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  bench::TPeerCommand gm{{"gm", "mogrify", "-size", "300x300", "-thumbnail", "150x150"}, {}};
  if (oneThread) gm.env.push_back("OMP_NUM_THREADS=1");
  for (const std::string& f : files) {
    const std::string copy = folder + "/" + fs::path(f).filename().string();
    fs::copy_file(f, copy);
    gm.argv.push_back(copy);
  }
  const bench::TPeerRun run = bench::RunPeerTool(gm);
  fs::remove_all(folder);
  if (!run.ran) return {-1, -1, run.problem};
  const double n = double(files.size());
  return {run.seconds / n, run.cpuSeconds / n, {}};
}

// Runs the event loop for ms, asleep while it has nothing to do, as the program's own loop is.
// (QCoreApplication::processEvents with a time never sleeps: it would keep a processor busy and
// take it from the workers.)
void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The pauses of the user interface thread: the gaps between the ticks of a 5 ms timer, and how
// long the thread itself ran within them.
struct TPauses {
  QTimer ticker;
  QElapsedTimer sinceTick, sinceStart;
  qint64 longestGap = 0, longestAt = 0, longestCpuAt = 0;
  double longestGapCpu = 0, longestCpu = 0;  // ms the thread itself ran within a gap
  double cpuAtTick = 0;
  int over50 = 0, over100 = 0;

  TPauses() {
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    cpuAtTick = ThreadCpuMs();
    sinceStart.start();
    ticker.start();
  }
  void Tick() {
    const double cpu = ThreadCpuMs();
    if (sinceTick.isValid()) {
      const qint64 gap = sinceTick.elapsed();
      over50 += gap > 50;
      over100 += gap > 100;
      if (cpu - cpuAtTick > longestCpu) {
        longestCpu = cpu - cpuAtTick;
        longestCpuAt = sinceStart.elapsed();
      }
      if (gap > longestGap) {
        longestGap = gap;
        longestGapCpu = cpu - cpuAtTick;
        longestAt = sinceStart.elapsed();
      }
    }
    cpuAtTick = cpu;
    sinceTick.restart();
  }
};

// What the machine itself gives: the same 5 ms timer in an event loop that has nothing else to
// do, beside threads as busy as the thumbnail workers at their priority. On a virtual machine
// whose host limits its processor time, a loop that does nothing still waits here when the
// machine's processors are all busy.
void PrintMachineFloor(int busyThreads, int seconds) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> busy;
  for (int i = 0; i < busyThreads; ++i)
    busy.emplace_back([&stop] {
      LowerThreadPriority();
      volatile double x = 0;
      while (!stop) for (int k = 0; k < 100000; ++k) x = x + k;
    });
  TPauses pauses;
  pauses.Start();
  RunEventLoop(seconds * 1000);
  stop = true;
  for (std::thread& t : busy) t.join();
  std::printf("  the machine itself, %d s of the same timer in an idle loop beside %d busy threads at\n"
              "  the workers' priority: longest pause %lld ms, over 50 ms: %d, over 100 ms: %d\n",
              seconds, busyThreads, static_cast<long long>(pauses.longestGap), pauses.over50,
              pauses.over100);
}

// The review window over count links to the corpus, in this process (run as a child, so that its
// peak memory is the window's alone).
int WindowRun(const std::vector<std::string>& corpus, int count, const std::string& work, int folders,
              const std::string& firstScreenPng = {}) {
  const std::string folder = work + "/window";
  fs::remove_all(folder);
  fs::create_directories(folder);
  test::TFixedWizard wizard;
  wizard.imageFolder = folder;
  const int perFolder = folders > 1 ? (count + folders - 1) / folders : count;
  for (int i = 0; i < count; ++i) {
    char name[48];
    if (folders > 1) {
      std::snprintf(name, sizeof name, "/F%03d", i / perFolder);
      fs::create_directories(folder + name);
      std::snprintf(name, sizeof name, "/F%03d/P%05d.jpg", i / perFolder, i);
    } else {
      std::snprintf(name, sizeof name, "/P%05d.jpg", i);
    }
    const std::string link = folder + name;
    std::error_code ec;
    fs::create_hard_link(corpus[std::size_t(i) % corpus.size()], link, ec);
    if (ec) fs::create_symlink(corpus[std::size_t(i) % corpus.size()], link);
    wizard.images.push_back(link);
  }
  Warm(corpus);
  OverrideProgramFolder(work + "/");
  wizard.gallery = work + "/Data/User/Bench.pgs";

  int argc = 1;
  char arg0[] = "thumbs";
  char* argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  TdmNonVis dm;
  TfrmImageReview window(dm, wizard);
  // In the program the wizard has loaded the fonts and the style long before: not timed here.
  window.grab();
  const long baseKiB = PeakKiB();

  TPauses pauses;
  // Watches the cells in view: when all first show a picture, and when all are exact.
  TThumbModel& model = window.Thumbs();
  QListView& view = *window.lvThumbs;
  double firstScreen = -1, exactScreen = -1, runSeconds = -1;
  bool runDone = false;
  QTimer watcher;
  watcher.setInterval(2);
  Clock::time_point start;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    // The rows the window last saw in view, as many as the view holds.
    const QSize grid = view.gridSize();
    const int capacity = std::max(1, view.viewport()->width() / grid.width()) *
                         ((view.viewport()->height() + grid.height() - 1) / grid.height());
    if (model.LastVisible() - model.FirstVisible() + 1 < std::min(capacity, count)) return;
    if (firstScreen < 0 && model.VisibleShown()) {
      firstScreen = Since(start);
      if (!firstScreenPng.empty()) window.grab().save(QString::fromStdString(firstScreenPng));
    }
    if (exactScreen < 0 && model.VisibleExact()) exactScreen = Since(start);
  });
  QObject::connect(&window, &TfrmImageReview::ThumbnailsDone, &window, [&] {
    runSeconds = Since(start);
    runDone = true;
  });
  start = Clock::now();
  pauses.Start();
  watcher.start();
  window.show();
  while (!runDone || (exactScreen < 0 && Since(start) < runSeconds + 60)) RunEventLoop(50);
  if (folders > 1) std::printf("(in %d folders) ", folders);
  std::printf("review window, %d photos: first screen %.3f s, every cell in view exact %.3f s,\n"
              "  the whole run %.1f s (%.2f ms per image), %d thumbnails\n",
              count, firstScreen, exactScreen, runSeconds, runSeconds * 1000 / count, model.rowCount());

  // The user goes through the list: a page down (or a four-hundredth of the list, when more) every
  // 40 ms to the end, a title typed for twenty photos along the way, then back to the top in one
  // jump.
  const Clock::time_point browse = Clock::now();
  const double browseCpu = ThreadCpuMs();
  QScrollBar& bar = *view.verticalScrollBar();
  int titles = 0, steps = 0, step = 0;
  while (bar.value() < bar.maximum()) {
    // The view may still be laying out the last rows: the end is taken anew at each step.
    step = std::max(bar.pageStep(), bar.maximum() / 400);
    bar.setValue(bar.value() + step);
    ++steps;
    const int row = TThumbFollower::VisibleRows(view).first;
    if (titles < 20 && row >= titles * model.rowCount() / 20) {
      view.selectionModel()->setCurrentIndex(model.index(row), QItemSelectionModel::ClearAndSelect);
      window.ebTitle->setText(QString("Title %1").arg(++titles));
      window.btnSaveClick();
    }
    RunEventLoop(40);
  }
  bar.setValue(0);
  RunEventLoop(1000);
  pauses.ticker.stop();
  watcher.stop();
  const double browseSeconds = Since(browse);
  std::printf("  scrolled end to end in %d steps of %d pixels with %d titles typed in %.1f s; the\n"
              "  user interface thread ran %.0f %% of that time\n",
              steps, step, titles, browseSeconds, (ThreadCpuMs() - browseCpu) / browseSeconds / 10);
  std::printf("  peak memory: %.0f MB (%.0f MB before the run)\n", PeakKiB() / 1024.0,
              baseKiB / 1024.0);
  std::printf("  longest pause of the user interface thread: %lld ms, %.1f s into the run "
              "(timer ticks every 5 ms)\n",
              static_cast<long long>(pauses.longestGap), pauses.longestAt / 1000.0);
  std::printf("  pauses over 50 ms: %d, over 100 ms: %d; the thread ran %.0f ms of the longest;\n"
              "  the longest stretch it ran between two ticks: %.0f ms, %.1f s into the run (its own\n"
              "  work, without waits for a processor taken by other programs)\n",
              pauses.over50, pauses.over100, pauses.longestGapCpu, pauses.longestCpu,
              pauses.longestCpuAt / 1000.0);
  window.close();
  PrintMachineFloor(2, 20);
  fs::remove_all(folder);
  return 0;
}

// The cells of the first photos, preview above exact, into png; the mean difference per channel.
int Compare(const std::vector<std::string>& photos, const std::string& png) {
  int argc = 1;
  char arg0[] = "thumbs";
  char* argv[] = {arg0, nullptr};
  QApplication app(argc, argv);
  const int count = int(std::min<std::size_t>(photos.size(), 4)), gap = 8;
  QImage sheet(count * (kThumbCell + gap) + gap, 2 * (kThumbCell + gap) + gap, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  for (int i = 0; i < count; ++i) {
    const TThumbResult preview = MakeFirstThumbnail(photos[std::size_t(i)]);
    const TThumbResult exact = MakeThumbnail(photos[std::size_t(i)]);
    const QImage a = DecodeJpeg(preview.jpeg), b = DecodeJpeg(exact.jpeg);
    const int x = gap + i * (kThumbCell + gap);
    TThumbDelegate::PaintCell(painter, {x, gap}, a, preview.rect, app.palette());
    TThumbDelegate::PaintCell(painter, {x, 2 * gap + kThumbCell}, b, exact.rect, app.palette());
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x2 = 0; x2 < a.width(); ++x2) {
        const QRgb p = a.pixel(x2, y), q = b.pixel(x2, y);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
      }
    std::printf("%s: preview %s, mean difference to the exact thumbnail %.1f of 255 per channel\n",
                fs::path(photos[std::size_t(i)]).filename().c_str(),
                preview.exact ? "not usable" : "used", sum / (3.0 * a.width() * a.height()));
  }
  painter.end();
  return sheet.save(QString::fromStdString(png)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t count = 100;
  int windowCount = 2000, yearCount = 20000;
  const char* env = std::getenv("CORPUS");
  std::string corpus = env ? env : (fs::temp_directory_path() / "pictalon-corpus").string();
  std::string work = fs::temp_directory_path().string();
  bool child = false;
  int listOnly = 0, folders = 0;
  std::string compare, firstScreenPng;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--count" && i + 1 < argc) count = std::strtoul(argv[++i], nullptr, 10);
    else if (a == "--window" && i + 1 < argc) windowCount = std::atoi(argv[++i]);
    else if (a == "--year" && i + 1 < argc) yearCount = std::atoi(argv[++i]);
    else if (a == "--corpus" && i + 1 < argc) corpus = argv[++i];
    else if (a == "--work" && i + 1 < argc) work = argv[++i];
    else if (a == "--window-child") child = true;
    else if (a == "--folders" && i + 1 < argc) folders = std::atoi(argv[++i]);
    else if (a == "--list-only" && i + 1 < argc) listOnly = std::atoi(argv[++i]);
    else if (a == "--compare" && i + 1 < argc) compare = argv[++i];
    else if (a == "--first-screen" && i + 1 < argc) firstScreenPng = argv[++i];
    else {
      std::fprintf(stderr, "usage: thumbs [--count N] [--window N] [--year N] [--folders N] [--corpus FOLDER] [--work FOLDER] "
                           "[--list-only N] [--compare PNG] [--first-screen PNG]\n");
      return 2;
    }
  }
  if (listOnly > 0) {
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    work += "/pictalon-thumbs-bench";
    fs::create_directories(work);
    const std::string small = work + "/small.jpg";
    const std::string bytes = test::MakeJpeg(320, 240);
    WriteFileAtomic(small, bytes);
    const int status = WindowRun({small}, listOnly, work, folders);
    fs::remove_all(work);
    return status;
  }
  std::vector<std::string> photos;
  for (const std::string& name : ListFilesWithExtension(corpus + "/large", ".jpg"))
    photos.push_back(corpus + "/large/" + name);
  if (photos.empty()) {
    std::fprintf(stderr, "thumbs: no photos in %s/large: run bench/make-corpus.sh first\n", corpus.c_str());
    return 1;
  }
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  work += "/pictalon-thumbs-bench";
  if (child || !firstScreenPng.empty()) return WindowRun(photos, windowCount, work, folders, firstScreenPng);
  if (!compare.empty()) return Compare(photos, compare);

  fs::create_directories(work);
  if (photos.size() > count) photos.resize(count);
  Warm(photos);
  std::printf("%zu camera-like photos from %s/large, per image (best of 3, warm cache):\n",
              photos.size(), corpus.c_str());
  // The best of three rounds, the four measures taking turns within each round: other programs on
  // the machine only ever make a pass slower, and they weigh on all four alike. Processor time
  // (all threads, or gm's process) is shown beside the wall time: it hardly depends on that load.
  int failures = 0;
  PreparePhotoMetadata();
  TPass one, two, gm, gm1, oneMeta, firstOne, firstTwo;
  auto keep = [](TPass& best, const TPass& pass) {
    if (!pass.Measured()) {  // a failed gm run counts nothing
      if (!best.Measured()) best.problem = pass.problem;
      return;
    }
    best.wall = best.Measured() ? std::min(best.wall, pass.wall) : pass.wall;
    best.cpu = best.cpu >= 0 ? std::min(best.cpu, pass.cpu) : pass.cpu;
    best.problem.clear();
  };
  for (int round = 0; round < 3; ++round) {
    keep(one, MakerPerImage(photos, 1, failures));
    keep(oneMeta, MakerWithMetadataPerImage(photos, failures));
    keep(gm1, GmPerImage(photos, work + "/gm", true));
    keep(two, MakerPerImage(photos, 2, failures));
    keep(gm, GmPerImage(photos, work + "/gm", false));
    keep(firstOne, MakerPerImage(photos, 1, failures, true));
    keep(firstTwo, MakerPerImage(photos, 2, failures, true));
  }
  std::printf("  %-44s %9s %9s %9s\n", "", "wall", "x gm", "processor");
  // Without gm's figure there is no ratio to it.
  auto row = [&](const char* name, const TPass& p) {
    if (!p.Measured())
      std::printf("  %-44s %s\n", name, p.problem.c_str());
    else if (!gm.Measured())
      std::printf("  %-44s %6.1f ms %8s  %6.1f ms\n", name, p.wall * 1000, "-", p.cpu * 1000);
    else
      std::printf("  %-44s %6.1f ms %8.2f  %6.1f ms\n", name, p.wall * 1000, p.wall / gm.wall, p.cpu * 1000);
  };
  row("gm mogrify -size 300x300 -thumbnail 150x150", gm);
  row("  the same with OMP_NUM_THREADS=1", gm1);
  row("thumbnail maker, 1 thread", one);
  row("thumbnail maker, 2 threads", two);
  row("thumbnail maker, 1 thread, each photo's metadata", oneMeta);
  row("first pictures (camera previews), 1 thread", firstOne);
  row("first pictures (camera previews), 2 threads", firstTwo);
  std::printf("  with the photos' metadata / without: %.3f wall, %.3f processor time (goal 1.05 or less)\n",
              oneMeta.wall / one.wall, oneMeta.cpu / one.cpu);
  std::printf("  a folder of %d photos, every cell with a picture (goal on 2 threads: at most 17.5 s):\n", windowCount);
  auto folder = [&](const char* name, const TPass& p) {
    if (p.Measured())
      std::printf("    %-42s %7.1f s\n", name, p.wall * windowCount);
    else
      std::printf("    %-42s %s\n", name, p.problem.c_str());
  };
  folder("gm mogrify", gm);
  folder("exact thumbnails, 1 thread", one);
  folder("exact thumbnails, 2 threads", two);
  folder("first pictures, 1 thread", firstOne);
  folder("first pictures, 2 threads", firstTwo);
  if (failures) std::printf("  (%d photos failed to decode)\n", failures);
  std::fflush(stdout);

  // The window in a process of its own, so that its peak memory is its own: over the folder, then
  // over a year's photos.
  int status = 0;
  for (const int n : {windowCount, yearCount}) {
    if (n <= 0 || status != 0) continue;
    pid_t pid = ::fork();
    if (pid == 0) {
      const std::string self = GetProgramFilePath();
      const std::string count = std::to_string(n), tree = std::to_string(folders);
      ::execl(self.c_str(), self.c_str(), "--window-child", "--window", count.c_str(), "--folders", tree.c_str(),
              "--corpus", corpus.c_str(), "--work", fs::path(work).parent_path().c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int child = 0;
    ::waitpid(pid, &child, 0);
    status = WIFEXITED(child) ? WEXITSTATUS(child) : 1;
  }
  fs::remove_all(work);
  return status;
}
