// SPDX-FileCopyrightText: 2026 Pictalon developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A site of six files in a test folder, to be published to "www" beside it on a real OpenSSH
// server of the test's own, as the user's trusted host.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PublishJob.h"
#include "SshServer.h"
#include "TestSupport.h"

namespace pictalon {

inline int Mode(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

class TPublishFixture : public testing::Test {
protected:
  TPublishFixture() : server(dir.path()), client(server.HomeFolder()) {
    for (const char* name : {"pictalon.css", "gallimgs/a.jpg", "gallimgs/b.jpg", "gallimgs/cells/a.jpg",
                             "gallery1.html", "gallery2.html"})
      dir.write(std::string("site/") + name, std::string(70000, 'x') + name);
    for (const char* name : {"pictalon.css", "gallimgs/a.jpg", "gallimgs/b.jpg", "gallimgs/cells/a.jpg"})
      snapshot.files.push_back({name, false});
    snapshot.files.push_back({"gallery1.html", true});
    snapshot.files.push_back({"gallery2.html", true});
    snapshot.outputFolder = dir.path() + "site/";
    snapshot.address = server.Address(www());
    callbacks.trustNewHost = [this](const std::string&, const std::string&, const std::string& fingerprint) {
      shownFingerprint = fingerprint;
      return trust;
    };
    callbacks.progress = [this](const TPublishProgress& p) {
      if (!p.current.empty() && (sent.empty() || sent.back() != p.current)) sent.push_back(p.current);
    };
  }
  void SetUp() override { ASSERT_TRUE(server.Ready()) << server.Failure(); }

  std::string www() const { return dir.path() + "www"; }
  TPublishResult Publish() {
    sent.clear();
    return PublishSite(snapshot, callbacks);
  }
  // Every site file is on the server as it is here, with the modes a web server can read, and
  // nothing of a publish's own is left but the record.
  void ExpectServerHasTheSite() const {
    for (const TSiteFile& file : snapshot.files) {
      SCOPED_TRACE(file.name);
      EXPECT_EQ(test::ReadFile(www() + "/" + file.name), test::ReadFile(snapshot.outputFolder + file.name));
      EXPECT_EQ(Mode(www() + "/" + file.name), 0644);
    }
    for (const char* folder : {"", "/gallimgs", "/gallimgs/cells"}) EXPECT_EQ(Mode(www() + folder), 0755) << folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(www()))
      EXPECT_NE(entry.path().filename().string().rfind(kPublishTempPrefix, 0), 0u) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(www() + "/" + kPublishLock));
  }

  test::TempDir dir;
  test::TSshServer server;
  test::TClientHome client;
  TPublishSnapshot snapshot;
  TPublishCallbacks callbacks;
  bool trust = true;
  std::string shownFingerprint;
  std::vector<std::string> sent;  // in the order sent
};

}  // namespace pictalon
