// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Publishing against a real OpenSSH server of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "PublishFixture.h"

namespace pictalon {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;

class PublishTest : public TPublishFixture {};

// The first publish sends everything, pictures and style sheets before pages; an unchanged one
// sends nothing; a changed photo alone is sent; a photo taken out of the site leaves the server
// with its page, while the user's own files there stay, and a temporary file a stopped publish
// left is removed.
TEST_F(PublishTest, SendsOnlyWhatChangedAndDeletesOnlyWhatItPutThere) {
  TPublishResult result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesSent, 6u);
  EXPECT_EQ(sent, (std::vector<std::string>{"pictalon.css", "gallimgs/a.jpg", "gallimgs/b.jpg",
                                            "gallimgs/cells/a.jpg", "gallery1.html", "gallery2.html"}));
  ExpectServerHasTheSite();
  const std::string record = ReadFile(www() + "/" + kPublishRecord);
  EXPECT_NE(record.find(" 70020 gallimgs/cells/a.jpg\n"), std::string::npos) << record;

  result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesSent, 0u);
  EXPECT_EQ(result.bytesSent, 0u);

  dir.write("site/gallimgs/b.jpg", "a new b");
  result = Publish();
  EXPECT_EQ(result.filesSent, 1u);
  EXPECT_EQ(result.bytesSent, 7u);
  EXPECT_TRUE(ReadFile(www() + "/gallimgs/b.jpg") == "a new b");

  const std::string mine = www() + "/mine.html", myPhoto = www() + "/gallimgs/me.jpg";
  std::ofstream(mine) << "the user's own";
  std::ofstream(myPhoto) << "the user's photo";
  std::ofstream(www() + "/gallimgs/" + kPublishTempPrefix + "left") << "from a publish that was killed";
  snapshot.files.erase(snapshot.files.begin() + 2);  // gallimgs/b.jpg
  snapshot.files.pop_back();                         // gallery2.html
  dir.write("site/gallery1.html", "one page now");
  result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesSent, 1u);
  EXPECT_EQ(result.filesDeleted, 2u);
  ExpectServerHasTheSite();
  EXPECT_FALSE(fs::exists(www() + "/gallimgs/b.jpg"));
  EXPECT_FALSE(fs::exists(www() + "/gallery2.html"));
  EXPECT_EQ(ReadFile(mine), "the user's own");
  EXPECT_EQ(ReadFile(myPhoto), "the user's photo");
  EXPECT_EQ(ReadFile(www() + "/" + kPublishRecord).find("b.jpg"), std::string::npos);
}

// A site with albums goes up whole, each album in its folder; an album taken out of the site
// leaves the server with its pages, list and copies, while a user's file in its folder stays.
TEST_F(PublishTest, ARemovedAlbumLeavesTheServer) {
  const std::vector<std::string> spring = {"albums/spring/gallimgs/a.jpg", "albums/spring/gallery-list.js",
                                           "albums/spring/gallery1.html"};
  const std::vector<std::string> autumn = {"albums/autumn/gallimgs/a.jpg", "albums/autumn/gallery1.html"};
  for (const auto* album : {&spring, &autumn})
    for (const std::string& name : *album) {
      dir.write("site/" + name, "the album's " + name);
      snapshot.files.push_back({name, name.find(".html") != std::string::npos});
    }
  TPublishResult result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesSent, 11u);
  ExpectServerHasTheSite();
  std::ofstream(www() + "/albums/spring/mine.txt") << "the user's own";

  snapshot.files.erase(std::remove_if(snapshot.files.begin(), snapshot.files.end(),
                                      [](const TSiteFile& file) { return file.name.rfind("albums/spring/", 0) == 0; }),
                       snapshot.files.end());
  result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_EQ(result.filesSent, 0u);
  EXPECT_EQ(result.filesDeleted, 3u);
  ExpectServerHasTheSite();
  for (const std::string& name : spring) EXPECT_FALSE(fs::exists(www() + "/" + name)) << name;
  EXPECT_EQ(ReadFile(www() + "/albums/spring/mine.txt"), "the user's own");
  EXPECT_EQ(ReadFile(www() + "/" + kPublishRecord).find("spring"), std::string::npos);
}

// An unknown host is refused with its fingerprint as ssh shows it and nothing written; trusted,
// it is added to known_hosts; once its key has changed it is refused, trusted or not.
TEST_F(PublishTest, HostKeysAreCheckedAsOpenSshDoes) {
  const std::string where = "127.0.0.1:" + std::to_string(server.Port());
  trust = false;
  TPublishResult result = Publish();
  EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
  EXPECT_EQ(shownFingerprint, server.Fingerprint());
  EXPECT_EQ(shownFingerprint.rfind("SHA256:", 0), 0u);
  EXPECT_NE(result.message.find("Cannot publish to " + where + ": the host is unknown"), std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find(server.Fingerprint()), std::string::npos);
  EXPECT_FALSE(fs::exists(www()));

  trust = true;
  result = Publish();
  ASSERT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  // ssh finds it there, whether HashKnownHosts hid the name or not.
  EXPECT_EQ(test::Shell("ssh-keygen -F '[127.0.0.1]:" + std::to_string(server.Port()) + "' -f '" +
                        server.HomeFolder() + "/.ssh/known_hosts' >/dev/null"), 0);

  server.ChangeHostKey();
  ASSERT_TRUE(server.Ready()) << server.Failure();
  dir.write("site/gallery1.html", "changed");
  shownFingerprint.clear();
  result = Publish();
  EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
  EXPECT_NE(result.message.find("Cannot publish to " + where + ": WARNING: the host key has changed"),
            std::string::npos) << result.message;
  EXPECT_EQ(shownFingerprint, "");  // never offered for trust
  EXPECT_NE(ReadFile(www() + "/gallery1.html"), "changed");
}

// Failures name the host and the reason, and change nothing; a key with a passphrase is used
// only when the passphrase is given (never asked on a terminal).
TEST_F(PublishTest, FailuresNameTheHostAndTheReason) {
  const std::string key = server.HomeFolder() + "/.ssh/id_ed25519";
  ASSERT_EQ(test::Shell("ssh-keygen -q -p -P '' -N 'open sesame' -f '" + key + "'"), 0);
  const auto started = std::chrono::steady_clock::now();
  TPublishResult result = Publish();
  EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
  EXPECT_NE(result.message.find(": authentication failed"), std::string::npos) << result.message;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_FALSE(fs::exists(www()));

  std::vector<std::string> prompts;
  callbacks.secret = [&prompts](const std::string& prompt) -> std::optional<std::string> {
    prompts.push_back(prompt);
    return std::string("open sesame");
  };
  result = Publish();
  EXPECT_EQ(result.outcome, TPublishOutcome::Published) << result.message;
  EXPECT_FALSE(prompts.empty());
  callbacks.secret = nullptr;

  ASSERT_EQ(test::Shell("ssh-keygen -q -p -P 'open sesame' -N '' -f '" + key + "'"), 0);
  const struct {
    const char* what;
    std::string address, reason;
    bool removeKey;
  } cases[] = {
      {"nobody listening", "sftp://127.0.0.1:1" + www(), "Cannot publish to 127.0.0.1:1: ", false},
      {"a folder that cannot be made", server.Address("/proc/pictalon/www"), "cannot make the folder /proc/pictalon", false},
      {"no sftp address", "ftp://example.org/www", "the address must begin with sftp://", false},
      {"no key", server.Address(www()), "authentication failed", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.removeKey) fs::remove(key);
    snapshot.address = c.address;
    result = Publish();
    EXPECT_EQ(result.outcome, TPublishOutcome::Failed);
    EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
  }
}

}  // namespace
}  // namespace pictalon
