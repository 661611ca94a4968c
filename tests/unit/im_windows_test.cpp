// An open Instant Message conversation: found, read and answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aol/toolkit/im_windows.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using testing_support::ClientFixture;

class ImWindowsTest : public ClientFixture {
 protected:
  void SetUp() override { StartClient(); }
  Hwnd Receive(const std::string& from, const std::string& text) {
    return AsClient([&](auto& c) { return c.conversations().Receive(from, text); });
  }
  // A conversation window whose history holds exactly `text`.
  void History(const std::string& text) {
    const Hwnd im = OpenWindow(">Instant Message From: Zed", {"RICHCNTL", "RICHCNTL"});
    AsClient([&](auto& c) {
      c.core().SetText(sim.FindWindowEx(im, 0, "RICHCNTL"), text);
      return 0;
    });
  }
};

TEST_F(ImWindowsTest, AnImWindowHasInstantMessageAtItsFirstThreeCharacters) {
  const struct {
    const char* caption;
    bool found;
  } cases[] = {
      {"Instant Message From: Zed", true},
      {">Instant Message From: Zed", true},
      {"  Instant Message From: Zed", true},
      {"   Instant Message From: Zed", false},  // three in front
      {"\u2022\u2022Instant Message", true},    // characters, not bytes, are counted
      {"instant message from: Zed", false},     // the match is exact
      {"Send Instant Message", false},
      {"Instant Messages", true},
      {"Lobby", false},
  };
  for (const auto& c : cases) {
    const Hwnd window = OpenWindow(c.caption, {"RICHCNTL"});
    EXPECT_EQ(aol::toolkit::FindImWindow(), c.found ? window : 0) << c.caption;
    CloseWindow(window);
  }
}

TEST_F(ImWindowsTest, TheFrontConversationIsTheOneEveryRoutineUses) {
  Receive("Zed", "first");
  Receive("Quorv", "hello there");
  EXPECT_EQ(aol::toolkit::GetImSender(), "Quorv");
  EXPECT_EQ(aol::toolkit::GetLastImMessage(), "hello there");
  Receive("Zed", "again");  // his window comes to the front
  EXPECT_EQ(aol::toolkit::GetImSender(), "Zed");
  EXPECT_EQ(aol::toolkit::GetImText(), "Zed:\t first\rZed:\t again\r");
  EXPECT_EQ(aol::toolkit::GetLastImMessage(), "again");
}

TEST_F(ImWindowsTest, TheLastMessageIsWhatFollowsTheLastTabLessTheCharacterAfterItAndTheLast) {
  const struct {
    std::string history;
    std::string last;
  } cases[] = {
      {"Zed:\t hello\r", "hello"},
      {"Zed:\t one\rQuorv:\t tw\t xo\r", "xo"},  // a TAB in the message counts too
      {"abc", "b"},                              // no TAB: less its first and last
      {"Zed:\t \u00E9t\u00E9!\r", "\u00E9t\u00E9!"},
      // Too short to take two characters off: nothing.
      {"", ""},
      {"ab", ""},
      {"x\t", ""},
      {"x\ty", ""},
      {"x\tyz", ""},
      {"x\t yz", "y"},
  };
  for (const auto& c : cases) {
    History(c.history);
    EXPECT_EQ(aol::toolkit::GetLastImMessage(), c.last) << c.history;
    CloseWindow(aol::toolkit::FindImWindow());
  }
}

TEST_F(ImWindowsTest, AMegabyteOfHistoryIsReadWhole) {
  std::string history;
  while (history.size() < (1u << 20)) history += "Zed:\t talk talk talk talk\r";
  history += "Zed:\t the end\r";
  History(history);
  EXPECT_EQ(aol::toolkit::GetImText().size(), history.size());
  EXPECT_EQ(aol::toolkit::GetLastImMessage(), "the end");
}

TEST_F(ImWindowsTest, TheSenderFollowsTheCaptionsFirstColonAndOneMoreCharacter) {
  const struct {
    const char* caption;
    const char* sender;
  } cases[] = {
      {">Instant Message From: Zed", "Zed"},
      {"Instant Message From:Zed", "ed"},
      {"Instant Message: Zed: again", "Zed: again"},
      {"Instant Message From Zed", ""},  // no colon
      {"Instant Message:", ""},          // the colon is last
      {"Instant Message: ", ""},
      {"Instant Message: \u00D0\u00F8", "\u00D0\u00F8"},
  };
  for (const auto& c : cases) {
    const Hwnd window = OpenWindow(c.caption, {"RICHCNTL"});
    EXPECT_EQ(aol::toolkit::GetImSender(), c.sender) << c.caption;
    CloseWindow(window);
  }
}

TEST_F(ImWindowsTest, AReplyReplacesTheEntryBoxThenTheNinthButtonSendsIt) {
  const Hwnd im = Receive("Zed", "you there?");
  const Hwnd history = sim.FindWindowEx(im, 0, "RICHCNTL");
  const Hwnd entry = sim.FindWindowEx(im, history, "RICHCNTL");
  Hwnd ninth = 0;
  for (int k = 0; k < 9; ++k) ninth = sim.FindWindowEx(im, ninth, "_AOL_Icon");
  sim.UserType(entry, "half-typed");
  sim.Yield();
  sim.ClearCalls();
  aol::toolkit::SendImReply("back now");
  EXPECT_EQ(client->conversations().Replies(),
            (std::vector<std::pair<std::string, std::string>>{{"Zed", "back now"}}));
  EXPECT_EQ(aol::toolkit::GetImText(), "Zed:\t you there?\rBrixUser:\t back now\r");
  // Typed, one pass of the event loop, then a click made of two sent messages.
  std::vector<std::string> steps;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "Yield") steps.push_back("yield");
    if (call.name == "SendMessage" && call.window == entry && call.msg == platform::kWmSetText) {
      steps.push_back("set entry " + call.text);
    }
    if (call.name == "SendMessage" && call.window == ninth) {
      steps.push_back(call.msg == platform::kWmLButtonDown ? "down" : "up");
    }
    if (call.name == "PostMessage") steps.push_back("posted");
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"set entry back now", "yield", "down", "up"}));
}

TEST_F(ImWindowsTest, AWindowWithFewerThanNineButtonsGetsNoPress) {
  client->script().conversation_buttons = 6;
  const Hwnd im = Receive("Zed", "hi");
  sim.ClearCalls();
  aol::toolkit::SendImReply("hello");
  EXPECT_TRUE(client->conversations().Replies().empty());
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "SendMessage" && call.msg == platform::kWmLButtonDown) {
      EXPECT_EQ(call.window, 0u) << "a press reached a button of window " << im;
    }
  }
}

TEST_F(ImWindowsTest, WithoutAConversationNothingIsReadOrSent) {
  OpenRoom("Lobby");
  sim.ClearCalls();
  aol::toolkit::SendImReply("hello");
  EXPECT_EQ(aol::toolkit::FindImWindow(), 0u);
  EXPECT_EQ(aol::toolkit::GetImText(), "");
  EXPECT_EQ(aol::toolkit::GetLastImMessage(), "");
  EXPECT_EQ(aol::toolkit::GetImSender(), "");
  for (const CallRecord& call : ProgramCalls()) {
    EXPECT_FALSE(call.name == "SendMessage" && call.msg == platform::kWmSetText);
  }
}

}  // namespace
