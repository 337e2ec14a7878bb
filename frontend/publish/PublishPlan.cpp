// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishPlan.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>

#include "Error.h"

namespace pictalon {

namespace {

// Up to ten names, and how many more.
std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 10; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > 10) text += ", and " + std::to_string(names.size() - 10) + " more";
  return text;
}

// Whether the site's file name, with entry here, goes up. A file the record does not know is sent
// (the site's names are its own); one a publish put there and that changed there since is left
// as it is, unless it has the size of the site's: then a publish that was cut off got that far.
bool Send(const TRecordEntry& entry, const TRecord& old, const std::map<std::string, std::uint64_t>& present,
          const std::string& name, TPlan& plan) {
  const auto before = old.find(name);
  const auto there = present.find(name);
  if (there == present.end() || before == old.end()) return true;
  if (there->second == before->second.size) return before->second != entry;
  if (there->second == entry.size) return true;
  plan.changedKept.push_back(name);
  return false;
}

}  // namespace

TPlan MakePlan(TRemoteFolder& remote, const TPublishSnapshot& snapshot, const TRecord& local, const TRecord& old) {
  TPlan plan;
  // What is there now, in every folder the site or the last publish uses, each step of it a
  // folder of the destination's own.
  std::set<std::string> folders{""};
  for (const auto& [name, entry] : local) folders.insert(FolderOf(name));
  for (const auto& [name, entry] : old) folders.insert(FolderOf(name));
  std::map<std::string, std::uint64_t> present;
  for (const std::string& folder : folders) {
    const std::string problem = remote.FolderProblem(folder);
    if (problem.empty()) remote.List(folder, present);
    else if (std::any_of(local.begin(), local.end(), [&](const auto& file) { return FolderOf(file.first) == folder; }))
      throw Error("Cannot publish to " + remote.Host() + ": " + problem + "; make it a folder there");
    else
      for (const auto& [name, entry] : old)
        if (FolderOf(name) == folder) plan.beyondLinks.push_back(name);
  }
  for (const TSiteFile& file : snapshot.files)
    if (Send(local.at(file.name), old, present, file.name, plan)) plan.toSend.push_back(&file);
  plan.done = old;
  for (auto it = plan.done.begin(); it != plan.done.end();)
    it = present.count(it->first) ? std::next(it) : plan.done.erase(it);
  // What an earlier publish put there and the site no longer has, unless it changed there since.
  for (const auto& [name, entry] : plan.done) {
    if (local.count(name)) continue;
    (present.at(name) == entry.size ? plan.toDelete : plan.changedNotDeleted).push_back(name);
  }
  for (const std::string& name : plan.changedNotDeleted) plan.done.erase(name);
  return plan;
}

std::vector<std::string> Warnings(const TPlan& plan) {
  std::vector<std::string> warnings;
  if (!plan.changedKept.empty())
    warnings.push_back("Not replaced, as they changed on the server since the last publish (delete them there to "
                       "publish the gallery's own): " + Names(plan.changedKept));
  if (!plan.changedNotDeleted.empty())
    warnings.push_back("Not deleted, as they changed on the server since the last publish: " +
                       Names(plan.changedNotDeleted));
  if (!plan.beyondLinks.empty())
    warnings.push_back("Not deleted, as their folder on the server is a symbolic link or no folder, which a "
                       "publish never goes through: " + Names(plan.beyondLinks));
  if (plan.badLines)
    warnings.push_back(std::to_string(plan.badLines) + " damaged or unknown lines of the publish record " +
                       std::string(kPublishRecord) + " on the server were left out; no file they name was deleted");
  return warnings;
}

}  // namespace pictalon
