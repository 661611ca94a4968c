// The routine against the substitute client in a simulated desktop, in
// virtual time: no client, no Windows, and the same result every run.
#include <gtest/gtest.h>

#include <brix/brix.h>

#include "away_notice.h"

namespace {

class AwayNoticeTest : public ::testing::Test {
 protected:
  AwayNoticeTest() : use_(desktop) {
    auto as_client = desktop.AsProcess(client_pid);
    client = std::make_unique<substitute::SubstituteClient>(desktop);
  }
  ~AwayNoticeTest() override {
    auto as_client = desktop.AsProcess(client_pid);
    client.reset();
  }

  platform::sim::SimPlatform desktop;
  platform::Pid client_pid = desktop.CreateProcess("client");
  std::unique_ptr<substitute::SubstituteClient> client;

 private:
  platform::ScopedPlatform use_;
};

TEST_F(AwayNoticeTest, TheRoomReadsTheNotice) {
  platform::Hwnd room = 0;
  {
    auto as_client = desktop.AsProcess(client_pid);
    room = client->OpenChatRoom("Lobby", {"Zed"});
  }
  EXPECT_TRUE(AnnounceAway("gone fishing"));
  EXPECT_EQ(client->Transcript(room), std::vector<std::string>{"Away: gone fishing"});
}

TEST_F(AwayNoticeTest, WithoutARoomNothingIsSent) {
  EXPECT_FALSE(AnnounceAway("gone fishing"));
  EXPECT_TRUE(client->Log().empty());
}

}  // namespace
