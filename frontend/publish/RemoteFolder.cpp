// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RemoteFolder.h"

#include <fcntl.h>

#include <algorithm>
#include <vector>

#include "Error.h"
#include "PublishJob.h"

namespace pictalon {

// The unique_ptr closes the file with fclose when it is dropped; a failed fopen gives a null
// pointer, which becomes an Error here.
TLocalFile OpenLocal(const std::string& path) {
  TLocalFile file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw Error("Cannot open file " + path);
  return file;
}

// Everything before the last slash: "gallimgs/cells/a.jpg" gives "gallimgs/cells", and
// "index.html" gives "", the destination itself.
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

// Joins without doubling a slash: root "." leaves "a/b" as it is, root "/" gives "/a/b" and root
// "/srv/site" gives "/srv/site/a/b"; an empty name is the root.
std::string TRemoteFolder::Path(const std::string& name) const {
  if (name.empty()) return root_;
  if (root_ == ".") return name;
  return root_ == "/" ? "/" + name : root_ + "/" + name;
}

void TRemoteFolder::MakeDestination() {
  // sftp_stat follows links, so a root that is a link to a folder counts as there and nothing is
  // made.
  if (sftp_attributes attributes = sftp_stat(sftp_, root_.c_str())) {
    sftp_attributes_free(attributes);
    return;
  }
  // Checks each prefix ending before a slash, then the whole root: for "/srv/site", "/srv" and
  // then "/srv/site". A leading slash is skipped so that the first prefix is not empty.
  std::size_t from = root_[0] == '/' ? 1 : 0;
  while (from <= root_.size()) {
    std::size_t slash = root_.find('/', from);
    if (slash == std::string::npos) slash = root_.size();
    const std::string prefix = root_.substr(0, slash);
    from = slash + 1;
    if (prefix.empty() || prefix == ".") continue;
    sftp_attributes attributes = sftp_stat(sftp_, prefix.c_str());
    if (attributes) {
      sftp_attributes_free(attributes);
      continue;
    }
    MakeFolder(prefix);
  }
}

// For "a/b/c" the steps are "a", "a/b", then "a/b/c" (substr to npos). The first missing step ends
// the walk, as nothing below it can be there yet. An empty folder is the destination and has no
// problem.
std::string TRemoteFolder::FolderProblem(const std::string& folder) {
  for (std::size_t slash = 0; slash != std::string::npos && !folder.empty();) {
    slash = folder.find('/', slash + 1);
    const std::string step = folder.substr(0, slash);
    // Kind uses lstat, so a symbolic link shows as a link and is not followed.
    const std::uint8_t kind = Kind(step);
    if (kind == kMissing) return {};
    if (kind != SSH_FILEXFER_TYPE_DIRECTORY)
      return Path(step) + " on the server is " +
             (kind == SSH_FILEXFER_TYPE_SYMLINK ? "a symbolic link" : "no folder") +
             ", which a publish never goes through";
  }
  return {};
}

void TRemoteFolder::MakeFolders(const std::string& folder) {
  if (const std::string problem = FolderProblem(folder); !problem.empty())
    throw Error("Cannot publish to " + Host() + ": " + problem);
  for (std::size_t slash = 0; slash != std::string::npos && !folder.empty();) {
    slash = folder.find('/', slash + 1);
    const std::string step = folder.substr(0, slash);
    if (Kind(step) != kMissing) continue;
    MakeFolder(Path(step));
    // Kind remembered this step as kMissing. Without this note, later calls would still see it
    // missing and try to make it again.
    kinds_[step] = SSH_FILEXFER_TYPE_DIRECTORY;
  }
}

bool TRemoteFolder::ReadRecord(TRecordParser& parser, std::uint64_t limit) {
  const std::string path = Path(kPublishRecord);
  const std::uint8_t kind = Kind(kPublishRecord);
  // No record at all is not an error: the caller is told there is none.
  if (kind == kMissing) return false;
  const std::string refused = "Cannot publish to " + Host() + ": the publish record " + path + " there ";
  if (kind == SSH_FILEXFER_TYPE_DIRECTORY)
    throw Error("Cannot publish to " + Host() + ": cannot read " + path + ": it is a folder on the server");
  if (kind != SSH_FILEXFER_TYPE_REGULAR)
    throw Error(refused + "is no plain file (a link or a device), which a publish never reads; remove it to publish here");
  sftp_file file = sftp_open(sftp_, path.c_str(), O_RDONLY, 0);
  if (!file) throw Error(c_.Failure("cannot read " + path, path));
  // Its size as the server tells it first, so that a huge one is not fetched; then counted, as
  // it may grow meanwhile.
  std::uint64_t total = 0;
  if (sftp_attributes attributes = sftp_fstat(file)) {
    // Only a reported size above limit is counted in advance, so the loop below never reads.
    // Otherwise the count starts at zero and the bytes actually read are counted.
    total = attributes->size > limit ? attributes->size : 0;
    sftp_attributes_free(attributes);
  }
  std::vector<char> buffer(kSftpPiece);
  ssize_t got = 0;
  // Stops at end of file (0), a read error (negative) or when the count passes limit. The piece
  // that passes it is not fed: with a 1 MB limit and a file grown to 1 MB plus one byte, the last
  // piece is dropped and the Error below follows.
  while (total <= limit && (got = sftp_read(file, buffer.data(), buffer.size())) > 0 && (total += std::uint64_t(got)) <= limit)
    parser.Feed(buffer.data(), std::size_t(got));
  sftp_close(file);
  if (got < 0) throw Error(c_.Failure("cannot read " + path, path));
  if (total > limit)
    throw Error(refused + "is larger than " + std::to_string(limit >> 20) +
                " MB, far more than any gallery's; it cannot be a record of Pictalon's: move it away to publish here");
  return true;
}

void TRemoteFolder::List(const std::string& folder, std::map<std::string, std::uint64_t>& present) {
  const std::string path = folder.empty() ? root_ : Path(folder);
  sftp_dir dir = sftp_opendir(sftp_, path.c_str());
  if (!dir) {
    // A folder that is not there holds no files, so it adds nothing.
    if (sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE) return;
    throw Error(c_.Failure("cannot list " + path));
  }
  while (sftp_attributes attributes = sftp_readdir(sftp_, dir)) {
    const std::string name = attributes->name ? attributes->name : "";
    const std::string relative = folder.empty() ? name : folder + "/" + name;
    // Only regular files count; links and folders are left out of present.
    if (attributes->type == SSH_FILEXFER_TYPE_REGULAR) {
      if (name.compare(0, std::string(kPublishTempPrefix).size(), kPublishTempPrefix) == 0)
        sftp_unlink(sftp_, Path(relative).c_str());
      else
        present[relative] = attributes->size;
    }
    sftp_attributes_free(attributes);
  }
  // sftp_readdir returns null both at the end and on an error. Only sftp_dir_eof tells them apart,
  // so a listing cut short throws instead of passing as complete.
  const bool complete = sftp_dir_eof(dir);
  sftp_closedir(dir);
  if (!complete) throw Error(c_.Failure("cannot list " + path));
}

bool TRemoteFolder::Put(const std::string& name, const std::string& source, const std::string& bytes,
                        const std::function<bool(std::size_t)>& sent) {
  MakeFolders(FolderOf(name));
  const std::string folder = FolderOf(name);
  // The temporary name is in the target's own folder and has the prefix that List removes when a
  // stopped publish leaves it behind.
  const std::string temp = Path((folder.empty() ? "" : folder + "/") + kPublishTempPrefix + Random());
  const std::string path = Path(name);
  std::optional<TLocalFile> local;
  // The local file is opened before anything is made on the server, so a file that cannot be
  // opened leaves nothing there.
  if (!source.empty()) local.emplace(OpenLocal(source));
  sftp_file file = sftp_open(sftp_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (!file) throw Error(c_.Failure("cannot write " + path));
  bool complete = false;
  std::string failure;
  std::vector<char> buffer(kSftpPiece);
  for (std::size_t offset = 0;;) {
    std::size_t got;
    if (local) {
      got = std::fread(buffer.data(), 1, buffer.size(), local->get());
      // fread gives a short count both at the end and on an error; ferror tells them apart.
      if (std::ferror(local->get())) failure = "Cannot read file " + source;
    } else {
      // With 100000 bytes: 65536, then 34464, then 0, which ends the loop. Empty bytes write an
      // empty file.
      got = std::min(kSftpPiece, bytes.size() - offset);
      std::copy_n(bytes.data() + offset, got, buffer.data());
    }
    offset += got;
    if (!failure.empty()) break;
    if (got == 0) {
      complete = true;
      break;
    }
    if (sftp_write(file, buffer.data(), got) != ssize_t(got)) {
      failure = c_.Failure("cannot write " + path, temp);
      break;
    }
    // When sent says stop, complete stays false with no failure: the temporary file is removed and
    // false is returned.
    if (!sent(got)) break;
  }
  // A failed close matters only when everything else went well; an earlier failure is kept as it
  // is.
  if (sftp_close(file) != SSH_OK && complete) {
    failure = c_.Failure("cannot write " + path, temp);
    complete = false;
  }
  if (complete) {
    sftp_chmod(sftp_, temp.c_str(), 0644);  // whatever the server's umask
    failure = c_.Replace(temp, path);
    complete = failure.empty();
  }
  // Every path that did not complete removes the temporary file, so name on the server is left
  // untouched.
  if (!complete) sftp_unlink(sftp_, temp.c_str());
  if (!failure.empty()) throw Error(failure);
  return complete;
}

void TRemoteFolder::Remove(const std::string& name) {
  const std::string path = Path(name);
  if (sftp_unlink(sftp_, path.c_str()) != SSH_OK && sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE)
    throw Error(c_.Failure("cannot delete " + path));
}

sftp_file TRemoteFolder::CreateExclusive(const std::string& name, const std::string& text) {
  const std::string path = Path(name);
  sftp_file file = sftp_open(sftp_, path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (!file) {
    // The failure is worded before Kind asks the server again, since that lstat would replace the
    // session's last error.
    const std::string failure = c_.Failure("cannot write " + path);
    // Asked afresh (remember false), as the name may have appeared since it was last looked at. A
    // name now there means the exclusive create lost.
    if (Kind(name, false) != kMissing) return nullptr;
    throw Error(failure);
  }
  if (sftp_write(file, text.data(), text.size()) != ssize_t(text.size())) {
    // Worded before sftp_close, which is another request to the server.
    const std::string failure = c_.Failure("cannot write " + path);
    sftp_close(file);
    throw Error(failure);
  }
  return file;
}

std::optional<std::pair<std::string, std::uint32_t>> TRemoteFolder::Peek(const std::string& name, std::size_t most) {
  sftp_attributes attributes = sftp_lstat(sftp_, Path(name).c_str());
  if (!attributes) return std::nullopt;
  const bool plain = attributes->type == SSH_FILEXFER_TYPE_REGULAR;
  // The modification time comes from lstat, before the file is opened.
  const std::uint32_t modified = attributes->mtime;
  sftp_attributes_free(attributes);
  sftp_file file = plain ? sftp_open(sftp_, Path(name).c_str(), O_RDONLY, 0) : nullptr;
  if (!file) return std::nullopt;
  std::string text(most, '\0');
  // One read only, so fewer than most bytes may come back even from a longer file.
  const ssize_t got = sftp_read(file, text.data(), most);
  sftp_close(file);
  // A failed read gives empty text, not none.
  text.resize(got > 0 ? std::size_t(got) : 0);
  return std::make_pair(text, modified);
}

std::optional<std::uint32_t> TRemoteFolder::Now() {
  const std::string name = std::string(kPublishTempPrefix) + Random();
  sftp_file file = CreateExclusive(name, "");
  if (!file) return std::nullopt;
  std::optional<std::uint32_t> now;
  // The server sets the new file's modification time, so it reads the server's clock, not this
  // computer's.
  if (sftp_attributes attributes = sftp_fstat(file)) {
    now = attributes->mtime;
    sftp_attributes_free(attributes);
  }
  sftp_close(file);
  sftp_unlink(sftp_, Path(name).c_str());
  return now;
}

std::string TRemoteFolder::Random() {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  // 2^64 is a multiple of 16, so each digit is equally likely; twelve digits give 48 random bits.
  for (int i = 0; i < 12; ++i) text += hex[random_() % 16];
  return text;
}

std::uint8_t TRemoteFolder::Kind(const std::string& name, bool remember) {
  if (const auto known = kinds_.find(name); known != kinds_.end() && remember) return known->second;
  std::uint8_t kind = kMissing;
  if (sftp_attributes attributes = sftp_lstat(sftp_, Path(name).c_str())) {
    // A type that equals kMissing is reported as unknown, so something that is there is never
    // taken for missing.
    kind = attributes->type == kMissing ? SSH_FILEXFER_TYPE_UNKNOWN : attributes->type;
    sftp_attributes_free(attributes);
  } else if (sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE) {
    throw Error(c_.Failure("cannot look at " + Path(name)));
  }
  if (remember) kinds_[name] = kind;
  return kind;
}

void TRemoteFolder::MakeFolder(const std::string& path) {
  if (sftp_mkdir(sftp_, path.c_str(), 0755) != SSH_OK) throw Error(c_.Failure("cannot make the folder " + path));
  sftp_chmod(sftp_, path.c_str(), 0755);  // whatever the server's umask
}

}  // namespace pictalon
