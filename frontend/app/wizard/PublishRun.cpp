// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishRun.h"

#include <QApplication>
#include <QEventLoop>
#include <QLocale>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>

#include "NonVis.h"

namespace pictalon {

namespace {

// Runs question on the window's thread and waits for its answer (the worker's side).
template <class T, class F>
T AskOnWindowThread(QWidget& window, F question) {
  // The answer starts default-built so there is a value to return; with a blocking queued
  // connection the calling worker thread waits until the window's thread has run question, so
  // answer can be captured by reference for that call.
  T answer{};
  QMetaObject::invokeMethod(&window, [&] { answer = question(); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace

// Progress is shown in thousandths of the bytes sent. With auto-close and auto-reset off, reaching
// 1000 neither hides nor clears the dialog, so it stays up until Publish resets it. Window
// modality blocks the wizard window while it shows, and a minimum duration of 0 shows it without
// the usual delay.
void TPublishWindow::SetUpProgress(QProgressDialog& progress, const QString& where) {
  progress.setObjectName("publishProgress");
  progress.setWindowTitle(tr("Publishing"));
  progress.setLabelText(tr("Connecting to %1...").arg(where));
  progress.setCancelButtonText(tr("Cancel"));
  progress.setRange(0, 1000);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
}

void TPublishWindow::ShowProgress(QProgressDialog& progress, const QString& where, const TPublishProgress& state) {
  const QLocale locale;
  progress.setLabelText(tr("Publishing to %1\n%2 of %3 files, %4 of %5")
                            .arg(where)
                            .arg(state.filesDone)
                            .arg(state.filesTotal)
                            .arg(locale.formattedDataSize(qint64(state.bytesDone)),
                                 locale.formattedDataSize(qint64(state.bytesTotal))));
  // The bar shows thousandths of the bytes sent: 250 of 1000 bytes gives 250, and 3 of 4 gives
  // 750. With no bytes to send it stays at 0 instead of dividing by zero.
  progress.setValue(state.bytesTotal ? int(state.bytesDone * 1000 / state.bytesTotal) : 0);
}

void TPublishWindow::Publish(TdmNonVis& dm, QWidget& window, const TPublishSnapshot& snapshot) {
  // Originals carry what the camera knew; web copies never do.
  if (const std::size_t gps = SitePicturesWithGps(snapshot.outputFolder, snapshot.files)) {
    if (!dm.Dialogs().ConfirmBox(&window, tr("%n of the photos to be published tell where they were taken (GPS "
                                             "position). Publish them all the same?", nullptr, int(gps))))
      return;
  }

  const QString where = QString::fromStdString(snapshot.address);
  QProgressDialog progress(&window);
  SetUpProgress(progress, where);

  // The worker writes shown and started under mutex and the window thread reads them under it;
  // cancel and done are atomics because one thread sets each and the other reads it.
  std::mutex mutex;
  TPublishProgress shown;
  bool started = false;
  std::atomic<bool> cancel{false}, done{false};
  TPublishCallbacks callbacks;
  // Runs on the window thread, from the 100 ms timer and once from the first report. It turns the
  // dialog's cancelled state into the job's flag, then shows the latest figures, but only once the
  // job has reported, so the Connecting text stays until then.
  const auto refresh = [&] {
    if (progress.wasCanceled()) cancel = true;
    std::lock_guard<std::mutex> lock(mutex);
    if (started) ShowProgress(progress, where, shown);
  };
  // Called on the worker. Later reports only replace shown and wait for the timer.
  callbacks.progress = [&](const TPublishProgress& p) {
    std::lock_guard<std::mutex> lock(mutex);
    shown = p;
    // What is to be sent shows at once, later figures at the next redraw.
    if (!started) QMetaObject::invokeMethod(&progress, refresh, Qt::QueuedConnection);
    started = true;
  };
  callbacks.cancelled = [&] { return cancel.load(); };
  // Both questions run on the worker, which waits for the window thread's dialog; they are
  // answered only because the window thread is inside loop.exec below, handling the queued calls.
  callbacks.trustNewHost = [&](const std::string& host, const std::string& type, const std::string& fingerprint) {
    return AskOnWindowThread<bool>(window, [&] {
      return dm.Dialogs().ConfirmBox(
          &window, tr("The server %1 is not known yet. Its %2 key fingerprint is\n%3\n\nCompare it with the one "
                      "your web host gives. Trust this server and publish to it?")
                       .arg(QString::fromStdString(host), QString::fromStdString(type), QString::fromStdString(fingerprint)));
    });
  };
  callbacks.secret = [&](const std::string& prompt) {
    // An empty optional passes the user's refusal to answer on to the job.
    return AskOnWindowThread<std::optional<std::string>>(window, [&]() -> std::optional<std::string> {
      const std::optional<QString> answer = dm.Dialogs().AskSecret(&window, QString::fromStdString(prompt));
      if (!answer) return std::nullopt;
      return answer->toStdString();
    });
  };

  TPublishResult result;
  QEventLoop loop;
  // The worker captures these locals by reference, so it is joined before they go out of scope.
  std::thread worker([&] {
    result = PublishSite(snapshot, callbacks);
    done = true;
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  // Cancel reaches the job at once, not at the next redraw of the progress.
  QObject::connect(&progress, &QProgressDialog::canceled, [&] { cancel = true; });
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, refresh);
  timer.start(100);
  // When the worker has already finished, done spares the wait; otherwise exec keeps the window
  // thread handling the timer, the dialog and the worker's questions until the queued quit
  // arrives.
  if (!done) loop.exec();
  worker.join();
  timer.stop();
  // Needed because auto-reset is off: this hides the dialog before the result is shown.
  progress.reset();

  switch (result.outcome) {
    case TPublishOutcome::Published: {
      // What was left as it was on the server, as the job words it (like its failures).
      QString text = tr("Published to %1: %2 files sent, %3 deleted.").arg(where).arg(result.filesSent).arg(result.filesDeleted);
      // Each warning follows after a blank line.
      for (const std::string& warning : result.warnings) text += "\n\n" + QString::fromStdString(warning);
      dm.Dialogs().MessageBox(&window, text);
      break;
    }
    case TPublishOutcome::Cancelled:
      dm.Dialogs().MessageBox(&window, tr("Publishing stopped. Every file on the server is whole; the next "
                                          "publish sends the rest."));
      break;
    case TPublishOutcome::Failed:
      dm.Dialogs().ErrorBox(&window, QString::fromStdString(result.message));
      break;
  }
}

}  // namespace pictalon
