// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The SFTP connection against a real OpenSSH server of the test's own that misbehaves (falls
// silent, is cut off, has folders where files belong), host keys as known_hosts and ssh_config
// mark them, and the publish address as users type it.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Error.h"
#include "PublishJob.h"
#include "SshServer.h"
#include "TestSupport.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

// Each case either parses into the expected parts or is refused. A refused case has a null host,
// and its path holds a piece of the reason instead. The cases show how the folder is read: "/~"
// and "/~/" become ".", "/~/site" becomes the home-relative "site", and empty and "." steps are
// dropped, so "//srv/./site//" becomes "/srv/site".
TEST(PublishAddressTest, TakesWhatUsersTypeAndRefusesWhatLeavesTheFolder) {
  const struct {
    std::string text;
    const char *host, *user;
    int port;
    const char *path, *where;  // path: the server's path, or the reason the address is refused
  } cases[] = {
      {"sftp://example.org/srv/site", "example.org", "", 0, "/srv/site", "example.org"},
      {"sftp://[::1]/site", "::1", "", 0, "/site", "[::1]"},
      {"sftp://me@[::1]:2222/~/site", "::1", "me", 2222, "site", "me@[::1]:2222"},
      {"sftp://[2001:db8::7]:22/", "2001:db8::7", "", 22, "/", "[2001:db8::7]:22"},
      {"sftp://example.org/~", "example.org", "", 0, ".", "example.org"},
      {"sftp://example.org/~/", "example.org", "", 0, ".", "example.org"},
      {"sftp://example.org//srv/./site//", "example.org", "", 0, "/srv/site", "example.org"},
      {"sftp://example.org/./~/site", "example.org", "", 0, "site", "example.org"},
      {"sftp://example.org/srv/..site/a..", "example.org", "", 0, "/srv/..site/a..", "example.org"},
      {"sftp://me@example.org@host.example/www", "host.example", "me@example.org", 0, "/www", "me@example.org@host.example"},
      {"sftp://host/srv/site/..", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/srv/site/../", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/srv/../etc", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/..", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host//..//etc", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/./../etc", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/~/..", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/~/../other", nullptr, "", 0, "may not contain ..", ""},
      {"sftp://host/~other/www", nullptr, "", 0, "~user is not supported", ""},
      {"sftp://[::1/site", nullptr, "", 0, "[ is not closed", ""},
      {"sftp://[example.org]/site", nullptr, "", 0, "not an IPv6 address", ""},
      {"sftp://[::1]x/site", nullptr, "", 0, "after the host's ]", ""},
      {"sftp://[::1]:/site", nullptr, "", 0, "the port is not", ""},
      {"sftp://::1/site", nullptr, "", 0, "names no host", ""},
      {"sftp://host:0/site", nullptr, "", 0, "the port is not", ""},
      {"sftp://host:65536/site", nullptr, "", 0, "the port is not", ""},
      {"sftp://host:22x/site", nullptr, "", 0, "the port is not", ""},
      {"sftp://host", nullptr, "", 0, "has no folder", ""},
      {"ftp://host/site", nullptr, "", 0, "must begin with sftp://", ""},
      {std::string("sftp://host/a\0b", 15), nullptr, "", 0, "control characters", ""},
      {"sftp://host/a\nb", nullptr, "", 0, "control characters", ""},
      {"sftp://host/a\tb", nullptr, "", 0, "control characters", ""},
      {"sftp://a;b@host/x", nullptr, "", 0, "the user name may hold only", ""},
      {"sftp://-oProxyCommand=x@host/x", nullptr, "", 0, "the user name may hold only", ""},
      {"sftp://@host/x", nullptr, "", 0, "the user name may hold only", ""},
      {"sftp://a$(id)/x", nullptr, "", 0, "the host may hold only", ""},
      {"sftp://-host/x", nullptr, "", 0, "the host may hold only", ""},
      {"sftp://ho st/x", nullptr, "", 0, "the host may hold only", ""},
      {"sftp://host%2F/x", nullptr, "", 0, "the host may hold only", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string reason;
    const std::optional<TPublishAddress> address = ParsePublishAddress(c.text, &reason);
    // Only a piece of the reason is matched, with find, so the wording around it can change
    // without touching the case.
    if (!c.host) {
      EXPECT_FALSE(address);
      EXPECT_NE(reason.find(c.path), std::string::npos) << reason;
      continue;
    }
    // This assertion is fatal because the checks below dereference the optional, which would
    // otherwise be empty.
    ASSERT_TRUE(address) << reason;
    EXPECT_EQ(address->host, c.host);
    EXPECT_EQ(address->user, c.user);
    EXPECT_EQ(address->port, c.port);
    EXPECT_EQ(address->path, c.path);
    // Per the cases, Where() brackets an IPv6 host even without a port. It puts user@ in front
    // only when there is a user, and adds :port only when the port is not 0, so me, ::1 and 2222
    // give "me@[::1]:2222".
    EXPECT_EQ(address->Where(), c.where);
  }
}

// Each test gets a temporary folder and an OpenSSH server living in it. The client's home is the
// server's home folder, so the known_hosts and ssh config a test writes are the ones the
// connection reads.
class ConnectionTest : public testing::Test {
protected:
  // Members are built in declaration order, dir, then server, then client, and this list relies on
  // it: the server needs the folder's path, and the client needs the server's home.
  ConnectionTest() : server(dir.path()), client(server.HomeFolder()) {
    address = *ParsePublishAddress(server.Address(www()));
    // The answer records that the user was asked and returns the fixture's trust flag. A case
    // therefore sets trust before Connect and reads asked after it.
    answers.trustNewHost = [this](const std::string&, const std::string&, const std::string&) {
      asked = true;
      return trust;
    };
  }
  // A server that did not start stops the test here with a fatal assertion, giving the server's
  // own account of why.
  void SetUp() override { ASSERT_TRUE(server.Ready()) << server.Failure(); }

  // dir.path() ends with a separator, since every join in this file appends to it directly.
  std::string www() const { return dir.path() + "www"; }
  std::string knownHosts() const { return server.HomeFolder() + "/.ssh/known_hosts"; }
  std::string name() const { return "[127.0.0.1]:" + std::to_string(server.Port()); }
  // Connects; the failure, or empty when the connection was made.
  std::string Connect() {
    // Resetting asked means it tells whether this connection alone offered the host for trust.
    asked = false;
    try {
      // Building the connection connects and checks the host key. It closes again as it leaves
      // scope, since only whether it could be made matters here.
      TSftpConnection connection(address, answers, 30);
      return "";
    } catch (const Error& e) {
      return e.what();
    }
  }
  // What ssh-keygen -H makes of a known_hosts line: the name hashed.
  std::string HashedByOpenSsh(const std::string& line) const {
    // The line is hashed in a file of its own under hash/, so the known_hosts the client reads is
    // left untouched.
    const std::string file = dir.write("hash/known_hosts", line + "\n");
    EXPECT_EQ(test::Shell("ssh-keygen -q -H -f '" + file + "' >/dev/null"), 0);
    std::string hashed = ReadFile(file);
    hashed.pop_back();  // the line break
    return hashed;
  }
  TPublishSnapshot Site(const std::string& name, std::size_t size) const {
    dir.write("site/" + name, std::string(size, 'p'));
    return {server.Address(www()), dir.path() + "site/", {{name, false}}};
  }

  test::TempDir dir;
  test::TSshServer server;
  test::TClientHome client;
  TPublishAddress address;
  TSshAnswers answers;
  bool trust = true, asked = false;
};

// A server that falls silent while a picture goes up or before it even greets ends within the
// time-out with the time-out named, or, when the user cancels, within a moment; a server that is
// killed is a lost connection.
TEST_F(ConnectionTest, ASilentServerEndsWithinTheTimeOutOrOnCancel) {
  // 8 << 20 is 8388608 bytes, enough that the upload is still under way when the first progress
  // report with bytes done sets off the strike.
  const TPublishSnapshot snapshot = Site("gallimgs/big.jpg", 8 << 20);
  // These 5 seconds are the time-out that the cases not cancelled set below.
  const std::string timedOut = "the server did not answer for 5 seconds (time-out)";
  enum TWhen { kBeforeConnecting, kWhileSending };
  const struct {
    const char* what;
    TWhen when;
    int signal;
    bool cancel;
    TPublishOutcome outcome;
    std::string message;
  } cases[] = {
      {"silent while sending", kWhileSending, SIGSTOP, false, TPublishOutcome::Failed,
       "Cannot publish to 127.0.0.1:" + std::to_string(server.Port()) + ": cannot write " + www() + "/gallimgs/big.jpg: " + timedOut},
      {"cancelled while silent while sending", kWhileSending, SIGSTOP, true, TPublishOutcome::Cancelled, ""},
      {"silent from the start", kBeforeConnecting, SIGSTOP, false, TPublishOutcome::Failed,
       "Cannot publish to 127.0.0.1:" + std::to_string(server.Port()) + ": " + timedOut},
      {"cancelled while silent from the start", kBeforeConnecting, SIGSTOP, true, TPublishOutcome::Cancelled, ""},
      {"killed while sending", kWhileSending, SIGKILL, false, TPublishOutcome::Failed, ": the connection was lost ("},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::atomic<bool> cancel{false};
    std::thread canceller;
    bool struck = false;
    // SIGSTOP freezes the whole server, so it falls silent without closing anything. Any other
    // signal goes only to the session processes, which cuts the connection. For a cancelled case,
    // a thread sets the cancel flag 300 ms later, once the server is already silent.
    const auto strike = [&] {
      struck = true;
      if (c.signal == SIGSTOP) server.Freeze();
      else for (pid_t session : server.Sessions()) ::kill(session, c.signal);
      if (c.cancel)
        canceller = std::thread([&cancel] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          cancel = true;
        });
    };
    TPublishCallbacks callbacks;
    callbacks.trustNewHost = [](const std::string&, const std::string&, const std::string&) { return true; };
    callbacks.cancelled = [&cancel] { return cancel.load(); };
    callbacks.progress = [&](const TPublishProgress& progress) {
      // struck makes only the first report with bytes done strike, so each case freezes the server
      // and starts the canceller at most once.
      if (c.when == kWhileSending && progress.bytesDone > 0 && !struck) strike();
    };
    // Long enough that only the cancel can end those that are cancelled within the bound.
    callbacks.timeoutSeconds = c.cancel ? 120 : 5;
    if (c.when == kBeforeConnecting) strike();
    const auto started = std::chrono::steady_clock::now();
    const TPublishResult result = PublishSite(snapshot, callbacks);
    const auto took = std::chrono::steady_clock::now() - started;
    // The canceller may have been started inside a progress callback, so it is joined only after
    // PublishSite returns.
    if (canceller.joinable()) canceller.join();
    // The server is thawed after every case, killed or not, so the next case finds a server that
    // answers.
    server.Thaw();
    EXPECT_TRUE(struck);
    EXPECT_EQ(result.outcome, c.outcome) << result.message;
    // The cancelled cases expect an empty message, which find matches at 0, so for them only the
    // outcome is checked.
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    // Sixty seconds lies well past the 5-second time-out and well short of the 120 seconds the
    // cancelled cases use. Only their cancel can therefore bring them in within it.
    EXPECT_LT(took, std::chrono::seconds(60));
  }
}

// @revoked keys are refused whoever trusts them, names hashed by ssh-keygen -H and patterns
// match, a @cert-authority line is no host key, and a negated pattern excludes the host.
TEST_F(ConnectionTest, KnownHostsAreReadAsOpenSshReadsThem) {
  // This makes a second ed25519 key with no passphrase. Its public half is the other key that a
  // known_hosts line holds for this host.
  ASSERT_EQ(test::Shell("ssh-keygen -q -t ed25519 -N '' -f '" + dir.path() + "other'"), 0);
  std::istringstream otherPub(ReadFile(dir.path() + "other.pub"));
  std::string otherType, otherKey;
  // Reading the .pub line word by word keeps the type and the key and drops the comment after
  // them.
  otherPub >> otherType >> otherKey;
  // The hashed form comes from ssh-keygen itself, so the hashed-name cases check against OpenSSH's
  // own hashing.
  const std::string key = server.HostKey(), hashed = HashedByOpenSsh(name() + " " + key);
  const std::string port = std::to_string(server.Port());
  const struct {
    const char* what;
    std::string lines;
    bool trust;
    std::string failure;  // empty: connected without asking
  } cases[] = {
      {"listed", name() + " " + key, false, ""},
      {"listed under a hashed name", hashed, false, ""},
      {"listed by a pattern", "other.example,[127.0.0.?]:" + port + " " + key, false, ""},
      {"revoked", "@revoked " + name() + " " + key + "\n" + name() + " " + key, false,
       "is marked @revoked in " + knownHosts() + " line 1; it is never accepted"},
      {"revoked, trusted all the same", "@revoked " + name() + " " + key, true, "is marked @revoked"},
      {"revoked under a hashed name", "@revoked " + hashed, true, "is marked @revoked"},
      {"revoked for every host", "# revoked\n\n@revoked * " + key, true, "@revoked in " + knownHosts() + " line 3"},
      {"a certificate authority", "@cert-authority " + name() + " " + key, false, ": the host is unknown"},
      {"negated", "*,!" + name() + " " + key, false, ": the host is unknown"},
      {"another key", name() + " " + otherType + " " + otherKey, true, "WARNING: the host key has changed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case replaces the file whole, since ofstream truncates it.
    std::ofstream(knownHosts()) << c.lines << "\n";
    trust = c.trust;
    const std::string failure = Connect();
    if (c.failure.empty()) EXPECT_EQ(failure, "");
    else EXPECT_NE(failure.find(c.failure), std::string::npos) << failure;
    // The user is offered the host only when it is unknown. A revoked or changed key fails without
    // asking, even where trust would be given.
    EXPECT_EQ(asked, failure.find("the host is unknown") != std::string::npos) << "offered for trust";
    // No case changes known_hosts: a host that connects was already listed, and nothing is added
    // in the others, including a declined unknown host.
    EXPECT_EQ(ReadFile(knownHosts()), c.lines + "\n");
  }
}

// A trusted new host is added as ssh adds it: hashed when HashKnownHosts says so (the first value
// of the user's ~/.ssh/config, then the system's, in the Host blocks that match), where ssh-keygen
// -F finds it either way.
TEST_F(ConnectionTest, NewHostsAreHashedWhenTheConfigSaysSo) {
  // The Include in the last case names this file relative to ~/.ssh. Because the first value of
  // HashKnownHosts counts, its yes wins over the no after the Include.
  dir.write("home/.ssh/more.conf", "HashKnownHosts yes\n");
  const struct {
    const char* config;
    bool hashed;
  } cases[] = {
      {"HashKnownHosts yes\n", true},
      {"Host *\n  HashKnownHosts no\n", false},
      {"HashKnownHosts=no\nHost *\n  HashKnownHosts yes\n", false},
      {"Host elsewhere.example\n  HashKnownHosts no\nHost 127.0.0.*\n  HashKnownHosts yes\n", true},
      {"Host !127.0.0.1 *\n  HashKnownHosts yes\nHost *\n  HashKnownHosts no\n", false},
      {"Include more.conf\nHashKnownHosts no\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    std::ofstream(server.HomeFolder() + "/.ssh/config") << c.config;
    // The file is made anew with a line for another host and no line break at its end. The entry a
    // connection adds must therefore begin a line of its own, and everything after the first line
    // break is that entry.
    fs::remove(knownHosts());
    std::ofstream(knownHosts()) << "other.example " << server.HostKey();  // no line break at the end
    ASSERT_EQ(Connect(), "");
    EXPECT_TRUE(asked);
    const std::string added = ReadFile(knownHosts()).substr(ReadFile(knownHosts()).find('\n') + 1);
    // OpenSSH's hashed names begin with "|1|", and only a plain entry shows the address.
    EXPECT_EQ(added.rfind("|1|", 0) == 0, c.hashed) << added;
    EXPECT_EQ(added.find("127.0.0.1") == std::string::npos, c.hashed) << added;
    // ssh-keygen -F exits with 0 only when it finds the host, hashed or plain.
    EXPECT_EQ(test::Shell("ssh-keygen -F '" + name() + "' -f '" + knownHosts() + "' >/dev/null"), 0);
    EXPECT_EQ(Connect(), "");  // known now
    EXPECT_FALSE(asked);
  }
}

// An IPv6 address in brackets reaches the server, which known_hosts then lists as ssh does.
TEST_F(ConnectionTest, AnIpv6AddressConnects) {
  if (!server.ListensOnIpv6()) GTEST_SKIP() << "no IPv6 loopback here";
  // Hashing is turned off so the added entry can be compared as plain text.
  std::ofstream(server.HomeFolder() + "/.ssh/config") << "HashKnownHosts no\n";
  const std::string text = "sftp://[::1]:" + std::to_string(server.Port()) + www();
  address = *ParsePublishAddress(text);
  EXPECT_EQ(Connect(), "");
  EXPECT_TRUE(asked);
  // ssh lists the host with the address bracketed and the port after it, as for any host on a port
  // other than 22.
  EXPECT_EQ(ReadFile(knownHosts()), "[::1]:" + std::to_string(server.Port()) + " " + server.HostKey() + "\n");
}

// A folder where the record or a page belongs is named as the reason, not as a lost connection.
TEST_F(ConnectionTest, FailuresGiveTheServersReason) {
  const TPublishSnapshot snapshot = Site("gallery1.html", 1000);
  TPublishCallbacks callbacks;
  callbacks.trustNewHost = [](const std::string&, const std::string&, const std::string&) { return true; };
  const struct {
    // A % in failure stands for www(), which is known only at run time and is put in before
    // matching.
    const char *what, *folder, *failure;
  } cases[] = {
      {"the record is a folder", kPublishRecord, "cannot read %/.pictalon.sha256: it is a folder on the server"},
      {"a page is a folder", "gallery1.html", "cannot replace %/gallery1.html: it is a folder on the server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The destination is cleared each case, so only that case's folder stands where a file
    // belongs.
    fs::remove_all(www());
    fs::create_directories(www() + "/" + c.folder);
    const TPublishResult result = PublishSite(snapshot, callbacks);
    std::string failure = c.failure;
    failure.replace(failure.find('%'), 1, www());
    EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
    EXPECT_NE(result.message.find(failure), std::string::npos) << result.message;
  }
}

}  // namespace
}  // namespace pictalon
