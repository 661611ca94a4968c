// Waiting for a chat room to open, and finding a received message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aol/core/find_chat_room.h"
#include "aol/core/keyword.h"
#include "aol/core/wait_limits.h"
#include "aol/toolkit/room_wait.h"
#include "client_fixture.h"
#include "desktop/window_utils.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using testing_support::ClientFixture;

class WaitForChatRoomTest : public ClientFixture {
 protected:
  void SetUp() override { StartClient(); }
  Hwnd Box() { return sim.FindWindow("#32770", std::string_view("America Online")); }
};

TEST_F(WaitForChatRoomTest, ReturnsOnceTheRoomIsOpenWhateverItsSpacingAndCase) {
  client->script().room_enter_delay = 1.5;
  const double start = sim.Now();
  aol::EnterRoom2("Town Square");
  aol::toolkit::WaitForChatRoom("TOWNSQUARE");
  EXPECT_EQ(desktop::GetCaption(aol::FindChatRoom()), "Town Square");
  EXPECT_GE(sim.Now() - start, 1.5);
  EXPECT_LT(sim.Now() - start, 1.7);  // at once, not at the bound
}

TEST_F(WaitForChatRoomTest, ARefusalBoxIsPressedTwiceAPassUntilItHasGone) {
  client->script().room_refusals["Private"] = "You cannot enter that room.";
  aol::EnterRoom61("Private");
  sim.ClearCalls();
  aol::toolkit::WaitForChatRoom("Private");
  EXPECT_EQ(Box(), 0u);
  EXPECT_EQ(aol::FindChatRoom(), 0u);
  // Space down and up, twice, on the box's OK button.
  std::vector<std::pair<platform::Msg, platform::WParam>> presses;
  Hwnd pressed = 0;
  Hwnd ok = 0;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "FindWindowEx" && call.text == "Button" && call.result != 0 && ok == 0) {
      ok = static_cast<Hwnd>(call.result);
    }
    if (call.name == "SendMessage" &&
        (call.msg == platform::kWmKeyDown || call.msg == platform::kWmKeyUp)) {
      presses.emplace_back(call.msg, call.w);
      pressed = call.window;
    }
  }
  ASSERT_GE(presses.size(), 4u);
  EXPECT_EQ(std::vector(presses.begin(), presses.begin() + 4),
            (std::vector<std::pair<platform::Msg, platform::WParam>>{
                {0x100, 0x20}, {0x101, 0x20}, {0x100, 0x20}, {0x101, 0x20}}));
  EXPECT_NE(ok, 0u);
  EXPECT_EQ(pressed, ok);
}

TEST_F(WaitForChatRoomTest, OnlyABoxOfTheClientsThatCameDuringTheWaitIsTheRefusal) {
  // Boxes that are no refusal of this room: one up before the call (an old
  // notice), and one of another program's raised during the wait. Each is
  // left up, and the wait runs to its bound, the room never coming.
  const platform::Pid other = sim.CreateProcess("other");
  const struct {
    const char* name;
    bool before_the_call;
    platform::Pid pid;
  } cases[] = {
      {"the client's, up before the call", true, client_pid},
      {"another program's, raised during the wait", false, other},
  };
  aol::Limits().window_appears = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hwnd box = 0;
    const auto raise = [&] {
      auto scope = sim.AsProcess(c.pid);
      box = sim.ShowMessageBox(0, "Something else entirely.", "America Online");
    };
    if (c.before_the_call) raise();
    if (!c.before_the_call) sim.At(sim.Now() + 0.3, raise);
    const double start = sim.Now();
    sim.ClearCalls();
    aol::toolkit::WaitForChatRoom("Lobby");
    EXPECT_NE(box, 0u);
    EXPECT_TRUE(sim.IsWindow(box));
    EXPECT_GE(sim.Now() - start, 2.0);
    for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.msg, platform::kWmKeyDown);
    auto scope = sim.AsProcess(c.pid);
    sim.DestroyWindow(box);
  }
  aol::Limits() = aol::WaitLimits{};
}

TEST_F(WaitForChatRoomTest, ARefusalBesideAnOldNoticeIsPressedAndTheNoticeLeftUp) {
  const Hwnd notice =
      AsClient([](auto& c) { return c.core().ShowMessageBox("Welcome back, old notice."); });
  client->script().room_refusals["Private"] = "You cannot enter that room.";
  aol::EnterRoom61("Private");
  aol::toolkit::WaitForChatRoom("Private");
  EXPECT_TRUE(sim.IsWindow(notice));
  EXPECT_EQ(Box(), notice);  // the refusal has gone, the notice stays
}

TEST_F(WaitForChatRoomTest, TheRefusalIsPressedAfterAYieldOfItsOwnAndAnotherEndsTheWait) {
  // The refusal comes after the call began, by its second pass. Each row one call: the yields,
  // the looks at the boxes and the presses on its OK (the room lookups left
  // out). The yield after the
  // first wait is its own, before the pass of the second wait yields in turn.
  client->script().room_enter_delay = 0.05;
  client->script().room_refusals["Private"] = "You cannot enter that room.";
  aol::EnterRoom61("Private");
  sim.ClearCalls();
  aol::toolkit::WaitForChatRoom("Private");
  const std::vector<CallRecord> calls = ProgramCalls();
  EXPECT_EQ(Box(), 0u);
  Hwnd box = 0;
  Hwnd ok = 0;
  std::vector<std::string> got;
  for (const CallRecord& call : calls) {
    if (call.name == "Yield") got.push_back("yield");
    if (call.name == "FindWindowEx" && call.text == "#32770") {
      if (box == 0) box = static_cast<Hwnd>(call.result);
      got.push_back(call.result == 0                                ? "no box"
                    : call.result == static_cast<std::int64_t>(box) ? "box"
                                                                    : "?");
    }
    if (call.name == "SendMessage" || call.name == "PostMessage") {
      if (ok == 0) ok = call.window;
      got.push_back((call.name == "SendMessage" ? "sent " : "posted ") +
                    std::string(call.window == ok ? "ok " : "? ") + std::to_string(call.msg) + " " +
                    std::to_string(call.w));
    }
  }
  const std::vector<std::string> expected = {
      "no box",  // the boxes up as the call begins: none
      "yield",
      "no box",  // the first wait's first pass
      "yield",          "box",
      "no box",  // its second: the box, and none after it
      "yield",   // its own
      "yield",          "sent ok 256 32",
      "sent ok 257 32", "sent ok 256 32",
      "sent ok 257 32",  // the second wait's one pass: the box has gone after it
      "yield",           // and the last
  };
  EXPECT_EQ(got, expected);
}

TEST_F(WaitForChatRoomTest, AnEmptyNameMatchesTheEmptyCaptionOfNoRoomAtOnce) {
  for (const char* name : {"", "   "}) {
    const double start = sim.Now();
    aol::toolkit::WaitForChatRoom(name);
    EXPECT_LT(sim.Now() - start, 0.01) << '"' << name << '"';
  }
}

TEST_F(WaitForChatRoomTest, ARoomThatNeverComesCostsTheBoundAndNothingIsPressed) {
  aol::Limits().window_appears = 3;
  OpenRoom("Lobby");
  const double start = sim.Now();
  sim.ClearCalls();
  aol::toolkit::WaitForChatRoom("Elsewhere");
  aol::Limits() = aol::WaitLimits{};
  EXPECT_GE(sim.Now() - start, 3.0);
  EXPECT_LT(sim.Now() - start, 3.2);
  for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.msg, platform::kWmKeyDown);
}

class WaitWithoutClientTest : public ClientFixture {};

TEST_F(WaitWithoutClientTest, ReturnsAtOnce) {
  const double start = sim.Now();
  aol::toolkit::WaitForChatRoom("Lobby");
  EXPECT_LT(sim.Now() - start, 0.01);
}

class FindMessageWindowTest : public ClientFixture {
 protected:
  void SetUp() override { StartClient(); }
};

TEST_F(FindMessageWindowTest, OnlyAWindowWithOneRichTextBoxAndNoFormattingBoxesIsAMessage) {
  const Hwnd message =
      AsClient([](auto& c) { return c.mail_reading().OpenMessage("Hello", "Hi there"); });
  OpenRoom("Lobby");  // two rich-text boxes
  OpenWindow("Write Mail", {"_AOL_Edit", "RICHCNTL", "_AOL_Combobox", "_AOL_FontCombo"});
  OpenWindow("Only fonts", {"RICHCNTL", "_AOL_FontCombo"});
  OpenWindow("Only combo", {"RICHCNTL", "_AOL_Combobox"});
  OpenWindow("No text", {"_AOL_Icon"});
  EXPECT_EQ(aol::toolkit::FindMessageWindow(), message);
  CloseWindow(message);
  EXPECT_EQ(aol::toolkit::FindMessageWindow(), 0u);
}

TEST_F(FindMessageWindowTest, EveryCandidateGetsAllFiveLookupsInOrder) {
  const Hwnd message = OpenWindow("Hello", {"RICHCNTL"});
  const Hwnd room = OpenRoom("Lobby");
  const Hwnd first_rich = sim.FindWindowEx(room, 0, "RICHCNTL");
  sim.ClearCalls();
  EXPECT_EQ(aol::toolkit::FindMessageWindow(), message);
  struct Lookup {
    Hwnd parent;
    Hwnd after;
    std::string cls;
  };
  std::vector<Lookup> got;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "FindWindowEx") got.push_back({call.window, call.window2, call.text});
  }
  const Hwnd mdi = client->mdi();
  const std::vector<Lookup> want = {
      {client->frame(), 0, "MDIClient"},
      {mdi, 0, "AOL Child"},
      {room, 0, "RICHCNTL"},
      {room, first_rich, "RICHCNTL"},
      {room, 0, "_AOL_Combobox"},
      {room, 0, "_AOL_FontCombo"},
      {room, 0, "_AOL_Edit"},
      {mdi, room, "AOL Child"},
      {message, 0, "RICHCNTL"},
      {message, sim.FindWindowEx(message, 0, "RICHCNTL"), "RICHCNTL"},
      {message, 0, "_AOL_Combobox"},
      {message, 0, "_AOL_FontCombo"},
      {message, 0, "_AOL_Edit"},
  };
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(got[k].parent, want[k].parent) << k;
    EXPECT_EQ(got[k].after, want[k].after) << k;
    EXPECT_EQ(got[k].cls, want[k].cls) << k;
  }
}

}  // namespace
