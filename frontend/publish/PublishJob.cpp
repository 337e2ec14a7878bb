// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishJob.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "Error.h"
#include "PublishLock.h"
#include "PublishPlan.h"
#include "PublishText.h"
#include "RemoteFolder.h"

namespace pictalon {

namespace {

// A file's entry as the record lists it: its size and SHA-256, read from this computer.
TRecordEntry HashFile(const std::string& path) {
  TLocalFile file = OpenLocal(path);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  TRecordEntry entry;
  std::vector<unsigned char> buffer(kSftpPiece);
  while (std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get())) {
    EVP_DigestUpdate(context.get(), buffer.data(), got);
    entry.size += got;
  }
  if (std::ferror(file.get())) throw Error("Cannot read file " + path);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  entry.sha256 = Hex(digest, length);
  return entry;
}

// The site's files with their hashes; a name the record could not give back is refused.
TRecord HashSite(const TPublishSnapshot& snapshot) {
  TRecord local;
  for (const TSiteFile& file : snapshot.files) {
    if (!IsSiteFileName(file.name))
      throw Error("Cannot publish \"" + Printable(file.name) + "\": no file of a gallery's site has such a name (a "
                  "control character, a name beginning .pictalon, or a file beside the pages other than the style "
                  "sheet); rename the photo");
    local[file.name] = HashFile(snapshot.outputFolder + file.name);
  }
  return local;
}

}  // namespace

TPublishResult PublishSite(const TPublishSnapshot& snapshot, const TPublishCallbacks& callbacks) {
  TPublishResult result;
  const auto stop = [&] { return callbacks.cancelled && callbacks.cancelled(); };
  try {
    std::string reason;
    const std::optional<TPublishAddress> address = ParsePublishAddress(snapshot.address, &reason);
    if (!address) throw Error("Cannot publish to \"" + snapshot.address + "\": " + reason);
    const TRecord local = HashSite(snapshot);
    if (stop()) return result.outcome = TPublishOutcome::Cancelled, result;

    TSftpConnection connection(*address, callbacks, callbacks.timeoutSeconds, callbacks.cancelled);
    TRemoteFolder remote(connection, address->path);
    remote.MakeDestination();
    TPublishLock lock(remote);
    TRecordParser parser;
    const bool hadRecord = remote.ReadRecord(parser, callbacks.recordLimit);
    const TRecord old = parser.Finish();
    TPlan plan = MakePlan(remote, snapshot, local, old);
    plan.badLines = parser.BadLines();
    result.warnings = Warnings(plan);

    TPublishProgress progress;
    for (const TSiteFile* file : plan.toSend) progress.bytesTotal += local.at(file->name).size;
    progress.filesTotal = plan.toSend.size();
    if (callbacks.progress) callbacks.progress(progress);

    // The record is kept up to date as files arrive, so that a publish that ends early still
    // records what it put there.
    TRecord& done = plan.done;
    const auto writeRecord = [&] { remote.Put(kPublishRecord, "", PublishRecordText(done), [](std::size_t) { return true; }); };
    try {
      for (const TSiteFile* file : plan.toSend) {
        progress.current = file->name;
        lock.Renew();
        const bool sent = !stop() && remote.Put(file->name, snapshot.outputFolder + file->name, "", [&](std::size_t bytes) {
          progress.bytesDone += bytes;
          result.bytesSent += bytes;
          if (callbacks.progress) callbacks.progress(progress);
          lock.Renew();
          return !stop();
        });
        if (!sent) {
          writeRecord();
          return result.outcome = TPublishOutcome::Cancelled, result;
        }
        done[file->name] = local.at(file->name);
        ++progress.filesDone;
        ++result.filesSent;
        if (callbacks.progress) callbacks.progress(progress);
      }
      // Last, as the new pages no longer link them.
      for (const std::string& name : plan.toDelete) {
        remote.Remove(name);
        done.erase(name);
        ++result.filesDeleted;
      }
      if (done != old || !hadRecord || plan.badLines) writeRecord();
    } catch (const Error&) {
      try {
        writeRecord();
      } catch (const Error&) {
        // The connection is gone: the next publish sends those files again.
      }
      throw;
    }
    result.outcome = TPublishOutcome::Published;
  } catch (const std::exception& e) {
    // Cancel cuts a connection that does not answer: what failed then is the cancel.
    result.outcome = stop() ? TPublishOutcome::Cancelled : TPublishOutcome::Failed;
    result.message = e.what();
    result.warnings.clear();
  }
  return result;
}

}  // namespace pictalon
