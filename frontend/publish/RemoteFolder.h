// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The destination of a publish on the server, reached through one connection: names relative to
// it, its folders checked step by step (a symbolic link below it is never gone through), what it
// holds, files written whole under a temporary name and renamed into place. Internal to
// publishing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "PublishRecord.h"
#include "SftpConnection.h"

namespace pictalon {

constexpr std::size_t kSftpPiece = 64 * 1024;  // one SFTP write

using TLocalFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// A file of this computer opened for reading; throws Error naming it when it cannot be.
TLocalFile OpenLocal(const std::string& path);

// The folder of a name relative to the destination: empty for the destination itself.
std::string FolderOf(const std::string& name);

// The destination on the server, through one connection.
class TRemoteFolder {
public:
  TRemoteFolder(const TSftpConnection& connection, std::string root)
      : c_(connection), sftp_(connection.Sftp()), root_(std::move(root)) {}

  std::string Path(const std::string& name) const;
  const std::string& Host() const { return c_.Host(); }

  // The destination itself with its missing parents, each 0755. The destination is what the
  // address names, links and all; below it, nothing is followed (FolderProblem).
  void MakeDestination();
  // Why folder (relative to the destination) cannot hold the site's files: one of its steps is
  // there but is a symbolic link or no folder, which a publish never goes through; empty when
  // each step is a folder or not there yet.
  std::string FolderProblem(const std::string& folder);
  // A folder of the destination (relative to it) with its missing steps, each 0755; every step
  // already there must be a folder.
  void MakeFolders(const std::string& folder);
  // Feeds the record to parser, reading it piece by piece; false when there is none. A record
  // that is no plain file, or larger than limit, is refused.
  bool ReadRecord(TRecordParser& parser, std::uint64_t limit);
  // Adds the regular files of a folder (relative names) with their sizes to present, and removes
  // temporary files that a publish that was stopped left there.
  void List(const std::string& folder, std::map<std::string, std::uint64_t>& present);
  // Writes name from source (a local file, or bytes when source is empty) to a temporary name in
  // its folder, then renames it over name. False, with nothing changed, when sent said stop.
  bool Put(const std::string& name, const std::string& source, const std::string& bytes,
           const std::function<bool(std::size_t)>& sent);
  // Deletes name (relative); one that is not there is no failure.
  void Remove(const std::string& name);
  // Creates name (relative) exclusively, mode 0600, and writes text to it: the open file, or none
  // when it is there already. Throws for any other failure.
  sftp_file CreateExclusive(const std::string& name, const std::string& text);
  // The first bytes of a plain file (relative), and its modification time on the server's
  // clock; none when it is not there or no plain file.
  std::optional<std::pair<std::string, std::uint32_t>> Peek(const std::string& name, std::size_t most);
  // The server's clock now, from a file made for the purpose; none when that fails.
  std::optional<std::uint32_t> Now();
  // Twelve random hex digits, for names no other publish picks.
  std::string Random();

private:
  // What a name (relative) is on the server, as lstat tells: an SSH_FILEXFER_TYPE_ or kMissing.
  // Remembered, as folders do not change under a publish (and the ones it makes are noted).
  static constexpr std::uint8_t kMissing = 0;
  std::uint8_t Kind(const std::string& name, bool remember = true);
  void MakeFolder(const std::string& path);

  const TSftpConnection& c_;
  sftp_session sftp_;
  std::string root_;
  std::map<std::string, std::uint8_t> kinds_;
  std::mt19937_64 random_{std::random_device{}()};
};

}  // namespace pictalon
