// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review window's preview of the selected photo, decoded on a thread of its own: a camera
// photo takes tens of milliseconds to decode, which the window's thread must not spend while the
// user goes through the list. Only the latest request counts.
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace pictalon {

class TSelectionPreview : public QObject {
  Q_OBJECT

public:
  explicit TSelectionPreview(QObject* parent = nullptr);
  ~TSelectionPreview() override;  // waits for the picture under way

  // Decodes the picture at path to fit box (never enlarged); ready or failed follows on this
  // object's thread, unless another request or Cancel comes first. Throws Error when the thread
  // cannot be started.
  void Request(const std::string& path, QSize box);
  // Nothing more arrives for the requests made so far.
  void Cancel();

signals:
  void ready(const QImage& picture);
  void failed(const QString& message);

private:
  void Work();
  // Hands the picture, or the error when there is one, to this object's thread, where it counts
  // only for the latest request.
  void Deliver(std::uint64_t request, QImage picture, QString error);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<std::pair<std::string, QSize>> pending_;
  std::uint64_t request_ = 0;  // counts Request and Cancel
  bool stopped_ = false;
  std::thread worker_;
};

}  // namespace pictalon
