// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a publish sends, deletes and leaves as it is, worked out before anything changes on the
// server, and the warnings that name what it leaves. Internal to publishing.
#include <cstddef>
#include <string>
#include <vector>

#include "PublishJob.h"
#include "PublishRecord.h"
#include "RemoteFolder.h"

namespace pictalon {

// What a publish does, worked out from the site, the record and what the server holds before
// anything changes there.
struct TPlan {
  std::vector<const TSiteFile*> toSend;  // in the snapshot's order
  std::vector<std::string> toDelete;
  TRecord done;  // what the server holds from publishes: the record as it is to be written now
  std::vector<std::string> changedKept, changedNotDeleted, beyondLinks;
  std::size_t badLines = 0;
};

// The plan for the snapshot's files (hashed in local) against the record old, from what the
// destination holds now; throws Error when a folder the site needs is a symbolic link or no
// folder on the server.
TPlan MakePlan(TRemoteFolder& remote, const TPublishSnapshot& snapshot, const TRecord& local, const TRecord& old);

// A sentence for each kind of file the plan leaves as it is on the server, naming them.
std::vector<std::string> Warnings(const TPlan& plan);

}  // namespace pictalon
