// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishJob.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "Error.h"

namespace pictalon {

namespace {

constexpr std::size_t kPiece = 64 * 1024;  // one SFTP write

using TEntry = TRecordEntry;

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

TFile OpenLocal(const std::string& path) {
  TFile file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw Error("Cannot open file " + path);
  return file;
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
  static const char hex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += {hex[bytes[i] >> 4], hex[bytes[i] & 15]};
  return text;
}

TEntry HashFile(const std::string& path) {
  TFile file = OpenLocal(path);
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  TEntry entry;
  std::vector<unsigned char> buffer(kPiece);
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

std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? "" : name.substr(0, slash);
}

// The destination on the server, through one connection.
class TRemote {
public:
  TRemote(const TSftpConnection& connection, std::string root)
      : c_(connection), sftp_(connection.Sftp()), root_(std::move(root)) {}

  std::string Path(const std::string& name) const {
    if (name.empty()) return root_;
    if (root_ == ".") return name;
    return root_ == "/" ? "/" + name : root_ + "/" + name;
  }

  const std::string& Host() const { return c_.Host(); }

  // The destination itself with its missing parents, each 0755. The destination is what the
  // address names, links and all; below it, nothing is followed (FolderProblem).
  void MakeDestination() {
    if (sftp_attributes attributes = sftp_stat(sftp_, root_.c_str())) {
      sftp_attributes_free(attributes);
      return;
    }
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

  // Why folder (relative to the destination) cannot hold the site's files: one of its steps is
  // there but is a symbolic link or no folder, which a publish never goes through; empty when
  // each step is a folder or not there yet.
  std::string FolderProblem(const std::string& folder) {
    for (std::size_t slash = 0; slash != std::string::npos && !folder.empty();) {
      slash = folder.find('/', slash + 1);
      const std::string step = folder.substr(0, slash);
      const std::uint8_t kind = Kind(step);
      if (kind == kMissing) return {};
      if (kind != SSH_FILEXFER_TYPE_DIRECTORY)
        return Path(step) + " on the server is " +
               (kind == SSH_FILEXFER_TYPE_SYMLINK ? "a symbolic link" : "no folder") +
               ", which a publish never goes through";
    }
    return {};
  }

  // A folder of the destination (relative to it) with its missing steps, each 0755; every step
  // already there must be a folder.
  void MakeFolders(const std::string& folder) {
    if (const std::string problem = FolderProblem(folder); !problem.empty())
      throw Error("Cannot publish to " + Host() + ": " + problem);
    for (std::size_t slash = 0; slash != std::string::npos && !folder.empty();) {
      slash = folder.find('/', slash + 1);
      const std::string step = folder.substr(0, slash);
      if (Kind(step) != kMissing) continue;
      MakeFolder(Path(step));
      kinds_[step] = SSH_FILEXFER_TYPE_DIRECTORY;
    }
  }

  // Feeds the record to parser, reading it piece by piece; false when there is none. A record
  // that is no plain file, or larger than limit, is refused.
  bool ReadRecord(TRecordParser& parser, std::uint64_t limit) {
    const std::string path = Path(kPublishRecord);
    const std::uint8_t kind = Kind(kPublishRecord);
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
      total = attributes->size > limit ? attributes->size : 0;
      sftp_attributes_free(attributes);
    }
    std::vector<char> buffer(kPiece);
    ssize_t got = 0;
    while (total <= limit && (got = sftp_read(file, buffer.data(), buffer.size())) > 0 && (total += std::uint64_t(got)) <= limit)
      parser.Feed(buffer.data(), std::size_t(got));
    sftp_close(file);
    if (got < 0) throw Error(c_.Failure("cannot read " + path, path));
    if (total > limit)
      throw Error(refused + "is larger than " + std::to_string(limit >> 20) +
                  " MB, far more than any gallery's; it cannot be a record of Pictalon's: move it away to publish here");
    return true;
  }

  // Adds the regular files of a folder (relative names) with their sizes to present, and removes
  // temporary files that a publish that was stopped left there.
  void List(const std::string& folder, std::map<std::string, std::uint64_t>& present) {
    const std::string path = folder.empty() ? root_ : Path(folder);
    sftp_dir dir = sftp_opendir(sftp_, path.c_str());
    if (!dir) {
      if (sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE) return;
      throw Error(c_.Failure("cannot list " + path));
    }
    while (sftp_attributes attributes = sftp_readdir(sftp_, dir)) {
      const std::string name = attributes->name ? attributes->name : "";
      const std::string relative = folder.empty() ? name : folder + "/" + name;
      if (attributes->type == SSH_FILEXFER_TYPE_REGULAR) {
        if (name.compare(0, std::string(kPublishTempPrefix).size(), kPublishTempPrefix) == 0)
          sftp_unlink(sftp_, Path(relative).c_str());
        else
          present[relative] = attributes->size;
      }
      sftp_attributes_free(attributes);
    }
    const bool complete = sftp_dir_eof(dir);
    sftp_closedir(dir);
    if (!complete) throw Error(c_.Failure("cannot list " + path));
  }

  // Writes name from source (a local file, or bytes when source is empty) to a temporary name in
  // its folder, then renames it over name. False, with nothing changed, when cancelled said stop.
  bool Put(const std::string& name, const std::string& source, const std::string& bytes,
           const std::function<bool(std::size_t)>& sent) {
    MakeFolders(FolderOf(name));
    const std::string folder = FolderOf(name);
    const std::string temp = Path((folder.empty() ? "" : folder + "/") + kPublishTempPrefix + Random());
    const std::string path = Path(name);
    std::optional<TFile> local;
    if (!source.empty()) local.emplace(OpenLocal(source));
    sftp_file file = sftp_open(sftp_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (!file) throw Error(c_.Failure("cannot write " + path));
    bool complete = false;
    std::string failure;
    std::vector<char> buffer(kPiece);
    for (std::size_t offset = 0;;) {
      std::size_t got;
      if (local) {
        got = std::fread(buffer.data(), 1, buffer.size(), local->get());
        if (std::ferror(local->get())) failure = "Cannot read file " + source;
      } else {
        got = std::min(kPiece, bytes.size() - offset);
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
      if (!sent(got)) break;
    }
    if (sftp_close(file) != SSH_OK && complete) {
      failure = c_.Failure("cannot write " + path, temp);
      complete = false;
    }
    if (complete) {
      sftp_chmod(sftp_, temp.c_str(), 0644);  // whatever the server's umask
      failure = c_.Replace(temp, path);
      complete = failure.empty();
    }
    if (!complete) sftp_unlink(sftp_, temp.c_str());
    if (!failure.empty()) throw Error(failure);
    return complete;
  }

  void Remove(const std::string& name) {
    const std::string path = Path(name);
    if (sftp_unlink(sftp_, path.c_str()) != SSH_OK && sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE)
      throw Error(c_.Failure("cannot delete " + path));
  }

  // Creates name (relative) exclusively, mode 0600, and writes text to it: the open file, or none
  // when it is there already. Throws for any other failure.
  sftp_file CreateExclusive(const std::string& name, const std::string& text) {
    const std::string path = Path(name);
    sftp_file file = sftp_open(sftp_, path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (!file) {
      const std::string failure = c_.Failure("cannot write " + path);
      if (Kind(name, false) != kMissing) return nullptr;
      throw Error(failure);
    }
    if (sftp_write(file, text.data(), text.size()) != ssize_t(text.size())) {
      const std::string failure = c_.Failure("cannot write " + path);
      sftp_close(file);
      throw Error(failure);
    }
    return file;
  }

  // The first bytes of a plain file (relative), and its modification time on the server's
  // clock; none when it is not there or no plain file.
  std::optional<std::pair<std::string, std::uint32_t>> Peek(const std::string& name, std::size_t most) {
    sftp_attributes attributes = sftp_lstat(sftp_, Path(name).c_str());
    if (!attributes) return std::nullopt;
    const bool plain = attributes->type == SSH_FILEXFER_TYPE_REGULAR;
    const std::uint32_t modified = attributes->mtime;
    sftp_attributes_free(attributes);
    sftp_file file = plain ? sftp_open(sftp_, Path(name).c_str(), O_RDONLY, 0) : nullptr;
    if (!file) return std::nullopt;
    std::string text(most, '\0');
    const ssize_t got = sftp_read(file, text.data(), most);
    sftp_close(file);
    text.resize(got > 0 ? std::size_t(got) : 0);
    return std::make_pair(text, modified);
  }

  // The server's clock now, from a file made for the purpose; none when that fails.
  std::optional<std::uint32_t> Now() {
    const std::string name = std::string(kPublishTempPrefix) + Random();
    sftp_file file = CreateExclusive(name, "");
    if (!file) return std::nullopt;
    std::optional<std::uint32_t> now;
    if (sftp_attributes attributes = sftp_fstat(file)) {
      now = attributes->mtime;
      sftp_attributes_free(attributes);
    }
    sftp_close(file);
    sftp_unlink(sftp_, Path(name).c_str());
    return now;
  }

  std::string Random() {
    static const char hex[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 12; ++i) text += hex[random_() % 16];
    return text;
  }

private:
  // What a name (relative) is on the server, as lstat tells: an SSH_FILEXFER_TYPE_ or kMissing.
  // Remembered, as folders do not change under a publish (and the ones it makes are noted).
  static constexpr std::uint8_t kMissing = 0;
  std::uint8_t Kind(const std::string& name, bool remember = true) {
    if (const auto known = kinds_.find(name); known != kinds_.end() && remember) return known->second;
    std::uint8_t kind = kMissing;
    if (sftp_attributes attributes = sftp_lstat(sftp_, Path(name).c_str())) {
      kind = attributes->type == kMissing ? SSH_FILEXFER_TYPE_UNKNOWN : attributes->type;
      sftp_attributes_free(attributes);
    } else if (sftp_get_error(sftp_) != SSH_FX_NO_SUCH_FILE) {
      throw Error(c_.Failure("cannot look at " + Path(name)));
    }
    if (remember) kinds_[name] = kind;
    return kind;
  }

  void MakeFolder(const std::string& path) {
    if (sftp_mkdir(sftp_, path.c_str(), 0755) != SSH_OK) throw Error(c_.Failure("cannot make the folder " + path));
    sftp_chmod(sftp_, path.c_str(), 0755);  // whatever the server's umask
  }

  const TSftpConnection& c_;
  sftp_session sftp_;
  std::string root_;
  std::map<std::string, std::uint8_t> kinds_;
  std::mt19937_64 random_{std::random_device{}()};
};

// Text from the server fit for a message: printable ASCII, at most 64 characters.
std::string Printable(const std::string& text) {
  std::string shown;
  for (char c : text)
    if (c >= 0x20 && c < 0x7F && shown.size() < 64) shown += c;
  return shown;
}

std::string HostName() {
  char name[256] = {};
  ::gethostname(name, sizeof name - 1);
  return name;
}

// This computer as a lock names it: the same on every run, and telling nothing of it (the machine
// id is hashed).
std::string ThisMachine() {
  std::string id;
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (std::ifstream in(path); in && std::getline(in, id) && !id.empty()) break;
  const std::string salted = "Pictalon publish lock\n" + (id.empty() ? HostName() : id);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(salted.data(), salted.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(digest, 8);
}

// The publishes of this process that run now, by their lock's token: for as long as the object
// lives, its token is among them.
class TRunning {
public:
  explicit TRunning(std::string token) : token_(std::move(token)) {
    std::lock_guard<std::mutex> lock(Mutex());
    Tokens().insert(token_);
  }
  ~TRunning() {
    std::lock_guard<std::mutex> lock(Mutex());
    Tokens().erase(token_);
  }
  TRunning(const TRunning&) = delete;
  TRunning& operator=(const TRunning&) = delete;
  const std::string& Token() const { return token_; }
  static bool Runs(const std::string& token) {
    std::lock_guard<std::mutex> lock(Mutex());
    return Tokens().count(token) > 0;
  }

private:
  static std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
  }
  static std::set<std::string>& Tokens() {
    static std::set<std::string> tokens;
    return tokens;
  }
  std::string token_;
};

// The folder held for one publish: kPublishLock made exclusively, naming this computer, process
// and publish, renewed while the publish runs and removed when it ends.
class TPublishLock {
public:
  explicit TPublishLock(TRemote& remote) : remote_(remote), running_(remote.Random() + remote.Random()) {
    char since[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(since, sizeof since, "%Y-%m-%d %H:%M:%S UTC", &utc);
    text_ = "Pictalon publish lock: a publish to this folder is running\nhost " + Printable(HostName()) +
            "\nprocess " + std::to_string(::getpid()) + "\nsince " + since + "\nmachine " + ThisMachine() +
            "\ntoken " + running_.Token() + "\n";
    file_ = remote_.CreateExclusive(kPublishLock, text_);
    if (!file_ && TakeOver()) file_ = remote_.CreateExclusive(kPublishLock, text_);
    if (!file_)
      throw Error("Cannot publish to " + remote_.Host() + ": another publish to this folder is running (" + holder_ +
                  "). If none is, delete " + remote_.Path(kPublishLock) + " there; a lock not renewed for " +
                  std::to_string(kPublishLockStale / 60) + " minutes is taken over");
    renewed_ = std::chrono::steady_clock::now();
  }
  ~TPublishLock() {
    sftp_close(file_);
    const auto lock = remote_.Peek(kPublishLock, 4096);
    if (!lock || Fields(lock->first)["token"] != running_.Token()) return;  // taken over meanwhile
    try {
      remote_.Remove(kPublishLock);
    } catch (const Error&) {
      // The connection is gone: the lock's process or age frees the folder.
    }
  }
  TPublishLock(const TPublishLock&) = delete;
  TPublishLock& operator=(const TPublishLock&) = delete;

  // Writes the lock again once a minute, which renews its time on the server's clock.
  void Renew() {
    if (std::chrono::steady_clock::now() - renewed_ < std::chrono::minutes(1)) return;
    renewed_ = std::chrono::steady_clock::now();
    sftp_seek(file_, 0);
    sftp_write(file_, text_.data(), text_.size());
  }

private:
  static std::map<std::string, std::string> Fields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
      if (const std::size_t space = line.find(' '); space != std::string::npos)
        fields.emplace(line.substr(0, space), line.substr(space + 1));
    return fields;
  }

  // Whether the lock there was left by a publish that is gone (it is then removed): one of this
  // process that no longer runs, of a process of this computer that has ended, or one that has
  // not renewed it for kPublishLockStale seconds on the server's clock.
  bool TakeOver() {
    const auto lock = remote_.Peek(kPublishLock, 4096);
    holder_ = "its lock is no plain file";
    if (!lock) return true;  // gone meanwhile; if it is no plain file, making it fails again
    std::map<std::string, std::string> fields = Fields(lock->first);
    holder_ = fields.count("process") ? "host " + Printable(fields["host"]) + ", process " +
                                            Printable(fields["process"]) + ", since " + Printable(fields["since"])
                                      : "its lock holds no publish's name";
    bool gone = false;
    if (fields["machine"] == ThisMachine()) {
      const long pid = std::strtol(fields["process"].c_str(), nullptr, 10);
      if (pid == ::getpid()) gone = !TRunning::Runs(fields["token"]);
      else if (pid > 0 && pid < 1L << 30 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH) gone = true;
    }
    if (!gone) {
      const std::optional<std::uint32_t> now = remote_.Now();
      gone = now && *now >= lock->second && *now - lock->second >= kPublishLockStale;
    }
    if (gone) remote_.Remove(kPublishLock);
    return gone;
  }

  TRemote& remote_;
  TRunning running_;
  std::string text_, holder_;
  sftp_file file_ = nullptr;
  std::chrono::steady_clock::time_point renewed_;
};

// Up to ten names, and how many more.
std::string Names(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 10; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > 10) text += ", and " + std::to_string(names.size() - 10) + " more";
  return text;
}

// What a publish does, worked out from the site, the record and what the server holds before
// anything changes there.
struct TPlan {
  std::vector<const TSiteFile*> toSend;  // in the snapshot's order
  std::vector<std::string> toDelete;
  TRecord done;  // what the server holds from publishes: the record as it is to be written now
  std::vector<std::string> changedKept, changedNotDeleted, beyondLinks;
  std::size_t badLines = 0;
};

// Whether the site's file name, with entry here, goes up. A file the record does not know is sent
// (the site's names are its own); one a publish put there and that changed there since is left
// as it is, unless it has the size of the site's: then a publish that was cut off got that far.
bool Send(const TEntry& entry, const TRecord& old, const std::map<std::string, std::uint64_t>& present,
          const std::string& name, TPlan& plan) {
  const auto before = old.find(name);
  const auto there = present.find(name);
  if (there == present.end() || before == old.end()) return true;
  if (there->second == before->second.size) return before->second != entry;
  if (there->second == entry.size) return true;
  plan.changedKept.push_back(name);
  return false;
}

TPlan MakePlan(TRemote& remote, const TPublishSnapshot& snapshot, const TRecord& local, const TRecord& old) {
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
    TRemote remote(connection, address->path);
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
