// A chat member's window: opened from the member list, its checkbox pressed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "aol/toolkit/member_window.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using substitute::Received;
using testing_support::ClientFixture;

class MemberWindowTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    AsClient([](auto& c) { return c.account().SignOn(); });
  }
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }
  std::vector<std::string> Logged(Received::Kind kind) const {
    std::vector<std::string> out;
    for (const Received& r : client->Log()) {
      if (r.kind == kind) out.push_back(r.to + ":" + r.text);
    }
    return out;
  }
  int PressesPosted() const {
    int presses = 0;
    for (const CallRecord& call : ProgramCalls()) {
      presses += call.name == "PostMessage" && call.msg == platform::kWmLButtonDown ? 1 : 0;
    }
    return presses;
  }
};

TEST_F(MemberWindowTest, TheMemberWindowIsRecognisedByItsFiveChildrenEachOfThem) {
  // Another client window that lacks one piece of the five, in front of a
  // member's window: it is passed over, and alone it is no member window.
  const struct {
    const char* missing;
    std::vector<std::string> classes;
  } cases[] = {
      {"the checkbox", {"_AOL_Static", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}},
      {"the label", {"_AOL_Checkbox", "_AOL_Glyph", "_AOL_Icon", "_AOL_Icon"}},
      {"the glyph", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Icon", "_AOL_Icon"}},
      {"the second button", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Glyph", "_AOL_Icon"}},
      {"both buttons", {"_AOL_Checkbox", "_AOL_Static", "_AOL_Glyph"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("without ") + c.missing);
    const Hwnd almost = OpenWindow("Zed", c.classes);
    EXPECT_EQ(aol::toolkit::FindMemberWindow(), 0u);
    const Hwnd member = AsClient([](auto& c) { return c.member_windows().Open("Zed"); });
    BringToFront(almost);
    EXPECT_EQ(aol::toolkit::FindMemberWindow(), member);
    CloseWindow(member);
    CloseWindow(almost);
  }
}

TEST_F(MemberWindowTest, TheMessagesToTheWindowAndItsBoxAreSentOrPostedInOrder) {
  // From the pass that found the member window on: each row one call, the
  // window named by its role, the yields between them. A box that starts
  // ticked takes one pass; one that starts clear two (read 0, then 1).
  const struct {
    bool starts_ticked;
    std::string member;
    std::vector<std::string> expected;
  } cases[] = {
      {true,
       "Zed",
       {"yield", "find box", "yield",  // step 6
        "yield", "sent box 0xF0", "posted box 0x201", "yield", "posted box 0x202", "yield", "yield",
        "posted window 0x10"}},
      {false,
       "Sam",
       {"yield", "find box", "yield", "yield", "sent box 0xF0", "posted box 0x201", "yield",
        "posted box 0x202", "yield", "yield", "sent box 0xF0", "posted box 0x201", "yield",
        "posted box 0x202", "yield", "yield", "posted window 0x10"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    client->script().checkbox_starts = c.starts_ticked ? 1 : 0;
    const Hwnd room = OpenRoom("Lobby", {c.member});
    sim.ClearCalls();
    aol::toolkit::ClickMemberCheckbox(0);
    const std::vector<CallRecord> calls = ProgramCalls();
    const std::vector<Hwnd> opened = [&] {
      std::vector<Hwnd> out;
      for (const Received& r : client->Log()) {
        if (r.kind == Received::Kind::kMemberWindow && r.to == c.member) out.push_back(r.window);
      }
      return out;
    }();
    ASSERT_EQ(opened.size(), 1u);
    const Hwnd window = opened[0];
    const Hwnd box = sim.FindWindowEx(window, 0, "_AOL_Checkbox");
    // The last lookup of the pass that recognised the window: its second button.
    std::size_t from = calls.size();
    for (std::size_t k = 0; k < calls.size(); ++k) {
      if (calls[k].name == "FindWindowEx" && calls[k].window == window &&
          calls[k].text == "_AOL_Icon" && calls[k].window2 != 0) {
        from = k + 1;
      }
    }
    // The rest of that pass's look over the client's windows.
    while (from < calls.size() && calls[from].name != "Yield") ++from;
    std::vector<std::string> got;
    for (std::size_t k = from; k < calls.size(); ++k) {
      const CallRecord& call = calls[k];
      const std::string role = call.window == window ? "window" : call.window == box ? "box" : "?";
      char msg[16];
      std::snprintf(msg, sizeof msg, "0x%X", static_cast<unsigned>(call.msg));
      if (call.name == "Yield") got.push_back("yield");
      if (call.name == "FindWindowEx")
        got.push_back("find " + std::string(call.result == box ? "box" : "?"));
      if (call.name == "SendMessage") got.push_back("sent " + role + " " + msg);
      if (call.name == "PostMessage") got.push_back("posted " + role + " " + msg);
    }
    EXPECT_EQ(got, c.expected);
    sim.RunFor(0.1);
    EXPECT_TRUE(client->member_windows().Windows().empty());
    CloseWindow(room);
  }
}

TEST_F(MemberWindowTest, PressesFollowWhatTheReadingsShow) {
  const struct {
    int starts;          // BM_GETCHECK's first answer
    std::string member;  // a fresh one each time: the box is the member's
    int presses;
    std::vector<std::string> flips;
  } cases[] = {
      {1, "Zed", 1, {"Zed:clear"}},                // ticked: one press clears it
      {0, "Sam", 2, {"Sam:ticked", "Sam:clear"}},  // clear: 0, then 1, two presses
      // Half-ticked (2) reads as not clear: the pass that read it is the
      // last, and its one press clears the box.
      {2, "Mo", 1, {"Mo:clear"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("starts " + std::to_string(c.starts));
    client->script().checkbox_starts = c.starts;
    const Hwnd room = OpenRoom("Lobby", {"Quorv", c.member});
    const std::size_t logged = client->Log().size();
    sim.ClearCalls();
    aol::toolkit::ClickMemberCheckbox(1);
    EXPECT_EQ(PressesPosted(), c.presses);
    std::vector<std::string> flips;
    for (std::size_t k = logged; k < client->Log().size(); ++k) {
      const Received& r = client->Log()[k];
      if (r.kind == Received::Kind::kCheckbox) flips.push_back(r.to + ":" + r.text);
    }
    EXPECT_EQ(flips, c.flips);
    sim.RunFor(0.1);
    EXPECT_TRUE(client->member_windows().Windows().empty());  // closed again
    EXPECT_EQ(client->member_windows().Checked(c.member), 0);
    CloseWindow(room);
  }
}

TEST_F(MemberWindowTest, TheOpeningFollowsTheListsSelectionAndADoubleClick) {
  const Hwnd room = OpenRoom("Lobby", {"Quorv", "Zed"});
  const Hwnd list = sim.FindWindowEx(room, 0, "_AOL_Listbox");
  sim.ClearCalls();
  aol::toolkit::ClickMemberCheckbox(0);
  std::vector<std::string> to_list;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.window != list) continue;
    if (call.name == "SendMessage" && call.msg == platform::kLbSetCurSel) {
      to_list.push_back("sent select " + std::to_string(call.w));
    }
    if (call.name == "PostMessage") to_list.push_back("posted " + std::to_string(call.msg));
  }
  EXPECT_EQ(to_list, (std::vector<std::string>{"sent select 0", "posted 515"}));  // 0x203
  EXPECT_EQ(Logged(Received::Kind::kMemberWindow), (std::vector<std::string>{"Quorv:Quorv"}));
}

TEST_F(MemberWindowTest, APositionOutsideTheListDoesNothing) {
  OpenRoom("Lobby", {"Quorv", "Zed", "Sam"});
  for (int index : {3, 4, -1, -2147483647 - 1}) {
    sim.ClearCalls();
    aol::toolkit::ClickMemberCheckbox(index);
    for (const CallRecord& call : ProgramCalls()) {
      EXPECT_NE(call.msg, platform::kLbSetCurSel) << index;
      EXPECT_NE(call.name, "PostMessage") << index;
    }
  }
  EXPECT_TRUE(Logged(Received::Kind::kMemberWindow).empty());
}

TEST_F(MemberWindowTest, AClientThatIsSlowToFlipCostsABoundedNumberOfPresses) {
  client->script().checkbox_delay = 5.0;  // slower than the whole wait
  aol::Limits().client_answers = 2.0;
  aol::Limits().checkbox_presses = 5;  // fewer than the 2 s would allow
  OpenRoom("Lobby", {"Zed"});
  const double start = sim.Now();
  aol::toolkit::ClickMemberCheckbox(0);
  EXPECT_EQ(PressesPosted(), 5);
  EXPECT_LT(sim.Now() - start, 2.5);
  sim.RunFor(0.1);
  EXPECT_TRUE(client->member_windows().Windows().empty());
}

TEST_F(MemberWindowTest, AWindowThatNeverOpensCostsTheBoundAndNothingIsPressed) {
  client->script().member_window_delay = 60;
  aol::Limits().window_appears = 3;
  OpenRoom("Lobby", {"Zed"});
  const double start = sim.Now();
  sim.ClearCalls();
  aol::toolkit::ClickMemberCheckbox(0);
  EXPECT_GE(sim.Now() - start, 3.0);
  EXPECT_LT(sim.Now() - start, 3.2);
  for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.msg, platform::kBmGetCheck);
}

TEST_F(MemberWindowTest, ByNameTheWholeNameMatchesIgnoringCaseButNeverTheUser) {
  const struct {
    const char* name;
    std::vector<std::string> opened;
  } cases[] = {
      {"zED", {"Zed:Zed"}}, {"Z ed", {}},  // spaces count
      {"Ze", {}},                          // the whole name
      {"BrixUser", {}},                    // the user's own entry is never matched
      {"brixuser", {}},     {"Sam Spade", {"Sam Spade:Sam Spade"}},
  };
  const Hwnd room = OpenRoom("Lobby", {"BrixUser", "Zed", "Sam Spade"});
  for (const auto& c : cases) {
    const std::size_t before = Logged(Received::Kind::kMemberWindow).size();
    aol::toolkit::ClickMemberCheckboxByName(c.name);
    const auto all = Logged(Received::Kind::kMemberWindow);
    EXPECT_EQ(std::vector(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.opened)
        << c.name;
  }
  CloseWindow(room);
  sim.ClearCalls();
  aol::toolkit::ClickMemberCheckboxByName("Zed");  // no room: nothing is opened or read
  for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.name, "OpenProcess");
}

TEST_F(MemberWindowTest, ByNameTheProcessIsClosedOnEveryPath) {
  OpenRoom("Lobby", {"Zed"});
  for (const char* name : {"Zed", "Nobody"}) {
    sim.ClearCalls();
    aol::toolkit::ClickMemberCheckboxByName(name);
    int opened = 0;
    int closed = 0;
    for (const CallRecord& call : CallsBesideTheTurn()) {
      opened += call.name == "OpenProcess" && call.result != 0 ? 1 : 0;
      closed += call.name == "CloseHandle" && call.result != 0 ? 1 : 0;
    }
    EXPECT_EQ(opened, 1) << name;
    EXPECT_EQ(closed, 1) << name;
  }
}

TEST_F(MemberWindowTest, TheUsersOwnMemberWindowOpenBeforeIsNeitherPressedNorClosed) {
  const Hwnd room = OpenRoom("Lobby", {"Quorv", "Zed"});
  const Hwnd users = AsClient([](auto& c) { return c.member_windows().Open("Zed"); });
  aol::toolkit::ClickMemberCheckbox(0);
  sim.RunFor(1);
  EXPECT_TRUE(sim.IsWindow(users));
  EXPECT_EQ(client->member_windows().Windows(), (std::vector<Hwnd>{users}));
  EXPECT_EQ(client->member_windows().Checked("Zed"), 0);
  // Every press went to the box of the window the double-click opened.
  EXPECT_EQ(Logged(Received::Kind::kCheckbox),
            (std::vector<std::string>{"Quorv:ticked", "Quorv:clear"}));
  CloseWindow(room);
}

}  // namespace
