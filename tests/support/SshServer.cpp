// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SshServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace pictalon::test {

namespace {

namespace fs = std::filesystem;

// Binds port zero on loopback so the kernel picks a free port, reads it back with getsockname,
// then closes the socket to release it; another process may take the port before sshd binds it,
// which is why the constructor retries. Gives 0 when bind or getsockname fails.
int FreePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  ::close(s);
  return port;
}

// A connect that succeeds means sshd is already listening on the port; Start polls this.
bool Accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(std::uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return ok;
}

// Reads the whole file as text; a file that cannot be opened gives an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Saves HOME and SSH_AUTH_SOCK, then points HOME at the test's home and drops the agent, so ssh in
// this process uses only the test's key and known_hosts.
TClientHome::TClientHome(const std::string& home) {
  if (const char* old = std::getenv("HOME")) home_ = old, hadHome_ = true;
  if (const char* old = std::getenv("SSH_AUTH_SOCK")) agent_ = old, hadAgent_ = true;
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("SSH_AUTH_SOCK");
}

// HOME is restored, or unset when there was none; the agent variable was unset here, so it comes
// back only if it was set before.
TClientHome::~TClientHome() {
  if (hadHome_) ::setenv("HOME", home_.c_str(), 1);
  else ::unsetenv("HOME");
  if (hadAgent_) ::setenv("SSH_AUTH_SOCK", agent_.c_str(), 1);
}

// The command's exit status, or -1 when it did not exit normally, such as when killed by a signal.
int Shell(const std::string& command) {
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Order matters: folders, host key, then the client key whose public half becomes the authorized
// key, then up to five starts, each on a fresh port in case the one FreePort found was taken
// meanwhile.
TSshServer::TSshServer(const std::string& folder) : folder_(folder) {
  fs::create_directories(folder_ + "server");
  fs::create_directories(HomeFolder() + "/.ssh");
  ::chmod((HomeFolder() + "/.ssh").c_str(), 0700);
  MakeHostKey();
  const std::string key = HomeFolder() + "/.ssh/id_ed25519";
  // Made without a passphrase; tests add one later with ssh-keygen -p.
  if (Shell("ssh-keygen -q -t ed25519 -N '' -C pictalon-test -f '" + key + "'") != 0) {
    failure_ = "ssh-keygen failed";
    return;
  }
  fs::copy_file(key + ".pub", folder_ + "server/authorized_keys", fs::copy_options::overwrite_existing);
  // sshd run as root needs its privilege separation folder.
  if (::geteuid() == 0) ::mkdir("/run/sshd", 0755);
  for (int attempt = 0; attempt < 5 && !Ready(); ++attempt) {
    port_ = FreePort();
    Start();
  }
}

TSshServer::~TSshServer() { Stop(); }

// The old pair is removed first so ssh-keygen finds no file it would ask about overwriting.
void TSshServer::MakeHostKey() {
  const std::string key = folder_ + "server/host_key";
  fs::remove(key);
  fs::remove(key + ".pub");
  if (Shell("ssh-keygen -q -t ed25519 -N '' -f '" + key + "'") != 0) failure_ = "ssh-keygen failed";
}

// The config is rewritten on each start because the port may differ; it allows key login only and
// serves sftp in-process.
void TSshServer::Start() {
  const std::string server = folder_ + "server/";
  std::ofstream(server + "sshd_config")
      << "Port " << port_ << "\nListenAddress 127.0.0.1\nListenAddress [::1]\n"
      << "HostKey " << server << "host_key\nPidFile " << server << "sshd.pid\n"
      << "AuthorizedKeysFile " << server << "authorized_keys\n"
      << "StrictModes no\nPermitRootLogin prohibit-password\nPasswordAuthentication no\n"
      << "KbdInteractiveAuthentication no\nUsePAM no\nSubsystem sftp internal-sftp\n";
  const std::string log = server + "sshd.log";
  pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    std::freopen(log.c_str(), "a", stderr);
    std::freopen("/dev/null", "r", stdin);
    ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-e", "-f", (server + "sshd_config").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polls up to 200 times 25 ms, about five seconds, and gives up early once sshd has exited.
  for (int i = 0; i < 200; ++i) {
    if (Accepts(port_)) return;
    int status;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) break;
    ::usleep(25000);
  }
  failure_ = "sshd did not start: " + Read(log);
  Stop();
}

// Sessions are collected before any signal, while the process tree is still whole; Thaw then lets
// stopped processes take SIGTERM. Setting pid_ to -1 makes a second Stop do nothing.
void TSshServer::Stop() {
  if (pid_ <= 0) return;
  // The listener and its sessions, which sshd puts in sessions of their own; stopped ones take
  // the signal once they go on.
  const std::vector<pid_t> sessions = Sessions();
  ::kill(-pid_, SIGTERM);
  for (pid_t session : sessions) ::kill(session, SIGTERM);
  Thaw();
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

// Walks every descendant of pid_, not pid_ itself: for sshd 100 with child 200 and grandchild 300
// it returns 200 and 300.
std::vector<pid_t> TSshServer::Sessions() const {
  // Each process's parent, from /proc/PID/stat: "pid (name) state ppid ...".
  std::map<pid_t, std::vector<pid_t>> children;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = Read(entry.path().string() + "/stat");
    // The last ')' is used because a process name may itself hold spaces or parentheses.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(stat.substr(close + 1));
    std::string state;
    pid_t parent = 0;
    if (fields >> state >> parent) children[parent].push_back(pid_t(std::stoi(name)));
  }
  std::vector<pid_t> found;
  for (std::vector<pid_t> next{pid_}; !next.empty();) {
    const pid_t pid = next.back();
    next.pop_back();
    for (pid_t child : children[pid]) found.push_back(child), next.push_back(child);
  }
  return found;
}

// Stops the listener and each descendant with SIGSTOP; Thaw sends SIGCONT to the same set.
void TSshServer::Freeze() {
  ::kill(pid_, SIGSTOP);
  for (pid_t session : Sessions()) ::kill(session, SIGSTOP);
}

void TSshServer::Thaw() {
  ::kill(pid_, SIGCONT);
  for (pid_t session : Sessions()) ::kill(session, SIGCONT);
}

// True only when an IPv6 socket opens and connects to ::1 on the port.
bool TSshServer::ListensOnIpv6() const {
  const int s = ::socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  address.sin6_port = htons(std::uint16_t(port_));
  address.sin6_addr = in6addr_loopback;
  const bool ok = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  if (s >= 0) ::close(s);
  return ok;
}

// The first two words of the public key file, type and key, without its comment.
std::string TSshServer::HostKey() const {
  std::istringstream words(Read(folder_ + "server/host_key.pub"));
  std::string type, key;
  words >> type >> key;
  return type + " " + key;
}

// port_ is kept, so a client sees a new key at a host it already knows.
void TSshServer::ChangeHostKey() {
  Stop();
  MakeHostKey();
  Start();
}

std::string TSshServer::Address(const std::string& path) const {
  return "sftp://127.0.0.1:" + std::to_string(port_) + path;
}

// ssh-keygen -l prints the bit count, the SHA256 fingerprint and a comment; the second word is
// kept.
std::string TSshServer::Fingerprint() const {
  const std::string out = folder_ + "server/fingerprint";
  Shell("ssh-keygen -l -E sha256 -f '" + folder_ + "server/host_key.pub' > '" + out + "'");
  std::istringstream words(Read(out));
  std::string bits, fingerprint;
  words >> bits >> fingerprint;
  return fingerprint;
}

// Ignores any user config, names the test's key and known_hosts, adds unknown hosts itself and
// never prompts.
std::string TSshServer::SshOptions() const {
  return "-F /dev/null -i '" + HomeFolder() + "/.ssh/id_ed25519' -o UserKnownHostsFile='" + HomeFolder() +
         "/.ssh/known_hosts' -o StrictHostKeyChecking=accept-new -o BatchMode=yes";
}

}  // namespace pictalon::test
