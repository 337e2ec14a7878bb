// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionPreview.h"

#include <QMetaObject>

#include <exception>

#include "Picture.h"
#include "ThumbMaker.h"

namespace pictalon {

TSelectionPreview::TSelectionPreview(QObject* parent) : QObject(parent) {}

TSelectionPreview::~TSelectionPreview() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void TSelectionPreview::Request(const std::string& path, QSize box) {
  // Made at the first selection: most windows that are opened select a photo, but not all.
  if (!worker_.joinable()) worker_ = std::move(StartWorkers(1, [this] { Work(); }).front());
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.emplace(path, box);
    ++request_;
  }
  wake_.notify_all();
}

void TSelectionPreview::Cancel() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.reset();
  ++request_;
}

void TSelectionPreview::Deliver(std::uint64_t request, QImage picture, QString error) {
  QMetaObject::invokeMethod(
      this,
      [this, request, picture = std::move(picture), error = std::move(error)] {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          if (request != request_) return;
        }
        if (error.isEmpty())
          emit ready(picture);
        else
          emit failed(error);
      },
      Qt::QueuedConnection);
}

void TSelectionPreview::Work() {
  // At the window's own priority, above the thumbnail workers: this is the picture the user asked for.
  for (;;) {
    std::pair<std::string, QSize> job;
    std::uint64_t request;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopped_ || pending_; });
      if (stopped_) return;
      job = std::move(*pending_);
      pending_.reset();
      request = request_;
    }
    try {
      Deliver(request, LoadPictureToFit(job.first, job.second, false), {});
    } catch (const std::exception& e) {
      Deliver(request, {}, QString::fromStdString(e.what()));
    }
  }
}

}  // namespace pictalon
