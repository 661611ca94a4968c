// Toolbar popup picks and the two routines built on them (a member's
// profile, mail preferences), against the substitute client.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "aol/core/wait_limits.h"
#include "aol/toolkit/mail_preferences.h"
#include "aol/toolkit/member_profile.h"
#include "aol/toolkit/toolbar_popups.h"
#include "cli/brixkit.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using substitute::Received;
using testing_support::ClientFixture;

using Logged = std::pair<std::string, std::string>;  // (to, text) of a log line

class ToolbarPopupsTest : public ClientFixture {
 protected:
  void SetUp() override {
    aol::Limits() = aol::WaitLimits{};
    StartClient();
    auto outside = sim.AsProcess(0);
    sim.SetCursorPos(300, 200);  // where the user left it
  }
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }

  std::vector<Logged> LogOf(Received::Kind kind) const {
    std::vector<Logged> out;
    for (const Received& r : client->Log()) {
      if (r.kind == kind) out.emplace_back(r.to, r.text);
    }
    return out;
  }
  int Count(Received::Kind kind, const std::string& text) const {
    int n = 0;
    for (const Received& r : client->Log()) n += r.kind == kind && r.text == text ? 1 : 0;
    return n;
  }
  Hwnd ClientWindow(const std::string& caption) {
    return sim.FindWindowEx(client->mdi(), 0, "AOL Child", caption);
  }
  platform::Point Cursor() {
    auto outside = sim.AsProcess(0);
    return sim.GetCursorPos().value_or(platform::Point{-1, -1});
  }
  bool AnyPopupUp() {
    auto outside = sim.AsProcess(0);
    return sim.FindWindow("#32768") != 0;
  }
};

TEST_F(ToolbarPopupsTest, EachMemberPicksItsEntryAndPutsTheCursorBack) {
  const struct {
    void (*pick)();
    Logged picked;
  } cases[] = {
      {aol::toolkit::PickIcon3Down4, {"Mail", "&Sent Mail"}},
      {aol::toolkit::PickIcon3Down5, {"Mail", "&Address Book"}},
      {aol::toolkit::PickIcon3UpRight, {"Mail &Extras", "&Stationery"}},
      {aol::toolkit::PickIcon3Down2, {"Mail", "&Write Mail\tCtrl+M"}},
  };
  for (const auto& c : cases) {
    const auto before = LogOf(Received::Kind::kPopupPick).size();
    c.pick();
    sim.RunFor(0.1);
    const auto picks = LogOf(Received::Kind::kPopupPick);
    ASSERT_EQ(picks.size(), before + 1) << c.picked.second;
    EXPECT_EQ(picks.back(), c.picked);
    EXPECT_EQ(Cursor(), (platform::Point{300, 200})) << c.picked.second;
    EXPECT_FALSE(AnyPopupUp());
  }
}

TEST_F(ToolbarPopupsTest, ClicksAndKeysArePostedWhileTheCallersWindowWaits) {
  // A message waiting for the program's own window must not be handled
  // before the popup has been walked.
  int handled = 0;
  sim.RegisterClass("Caller", [&](Hwnd w, const platform::Message& m) -> platform::LResult {
    if (m.id == platform::kWmUser) ++handled;
    return sim.DefWindowProc(w, m);
  });
  const Hwnd caller = sim.CreateWindow({"Caller", "", 0, {0, 0, 50, 50}});
  sim.PostMessage(caller, platform::kWmUser, 0, 0);
  const Hwnd inner =
      sim.FindWindowEx(sim.FindWindowEx(client->frame(), 0, "AOL Toolbar"), 0, "_AOL_Toolbar");
  Hwnd third = 0;
  for (int k = 0; k < 3; ++k) third = sim.FindWindowEx(inner, third, "_AOL_Icon");
  sim.ClearCalls();

  aol::toolkit::PickIcon3Down2();
  EXPECT_EQ(handled, 0);

  struct Row {
    std::string name;
    std::string target;  // "icon", "popup" or ""
    platform::Msg msg;
    platform::WParam w;
    std::vector<std::int64_t> numbers;
  };
  const std::vector<Row> expected = {
      {"GetCursorPos", "", 0, 0, {300, 200}},
      {"SetCursorPos", "", 0, 0, {1024, 768}},  // the screen's size: the corner
      {"PostMessage", "icon", 0x201, 0, {}},
      {"PostMessage", "icon", 0x202, 0, {}},
      {"PostMessage", "popup", 0x100, 0x28, {}},
      {"PostMessage", "popup", 0x101, 0x28, {}},
      {"PostMessage", "popup", 0x100, 0x28, {}},
      {"PostMessage", "popup", 0x101, 0x28, {}},
      {"PostMessage", "popup", 0x100, 0x0D, {}},
      {"PostMessage", "popup", 0x101, 0x0D, {}},
      {"SendMessage", "icon", 0x0000, 0, {}},  // answered once the client's menu loop is over
      {"SetCursorPos", "", 0, 0, {300, 200}},
  };
  Hwnd popup = 0;
  std::vector<Row> got;
  for (const CallRecord& call : ProgramCalls()) {
    EXPECT_NE(call.name, "Yield");
    EXPECT_NE(call.name, "WaitUntil");
    if ((call.name == "FindWindow" || call.name == "FindWindowEx") && call.text == "#32768" &&
        call.result != 0) {
      popup = static_cast<Hwnd>(call.result);
    }
    if (call.name != "GetCursorPos" && call.name != "SetCursorPos" && call.name != "PostMessage" &&
        call.name != "SendMessage")
      continue;
    const bool message = call.name == "PostMessage" || call.name == "SendMessage";
    const std::string target = !message                             ? ""
                               : call.window == third               ? "icon"
                               : call.window == popup && popup != 0 ? "popup"
                                                                    : "other";
    EXPECT_EQ(call.l, 0);
    got.push_back(
        {call.name, target, call.msg, call.w, message ? std::vector<std::int64_t>{} : call.numbers});
  }
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].name, expected[k].name) << "call " << k;
    EXPECT_EQ(got[k].target, expected[k].target) << "call " << k;
    EXPECT_EQ(got[k].msg, expected[k].msg) << "call " << k;
    EXPECT_EQ(got[k].w, expected[k].w) << "call " << k;
    EXPECT_EQ(got[k].numbers, expected[k].numbers) << "call " << k;
  }
  sim.Yield();
  EXPECT_EQ(handled, 1);
  sim.DestroyWindow(caller);
}

// On a locked desktop the cursor's place cannot be read: the pick is made,
// and the cursor is not "put back" to a place nobody read (it used to go to
// the screen's top-left corner).
TEST_F(ToolbarPopupsTest, ACursorThatCannotBeReadIsNotPutBackAnywhere) {
  sim.SetCursorReadable(false);
  sim.ClearCalls();
  aol::toolkit::PickIcon3Down4();
  sim.RunFor(0.1);
  ASSERT_EQ(LogOf(Received::Kind::kPopupPick).size(), 1u);
  std::vector<std::vector<std::int64_t>> moves;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "SetCursorPos") moves.push_back(call.numbers);
  }
  EXPECT_EQ(moves, (std::vector<std::vector<std::int64_t>>{{1024, 768}}));
}

TEST_F(ToolbarPopupsTest, AButtonWithoutAPopupCostsTheBoundAndPostsNoKey) {
  aol::Limits().popup_appears = 3.0;
  sim.ClearCalls();
  const double start = sim.Now();
  const std::vector<std::uint32_t> keys{0x28, 0x0D};
  aol::toolkit::PickToolbarMenuItem(1, keys);  // button 1 acts at once, no popup
  EXPECT_GE(sim.Now() - start, 3.0);
  EXPECT_LT(sim.Now() - start, 3.5);
  for (const CallRecord& call : ProgramCalls()) {
    EXPECT_FALSE(call.name == "PostMessage" && call.msg == 0x100) << "a key was posted";
  }
  EXPECT_EQ(Cursor(), (platform::Point{300, 200}));
}

TEST_F(ToolbarPopupsTest, NoClientOrNoSuchButtonReturnsAtOnceWithTheCursorLeftAlone) {
  const std::vector<std::uint32_t> keys{0x28, 0x0D};
  for (int button : {0, -1, 11}) {
    sim.ClearCalls();
    const double start = sim.Now();
    aol::toolkit::PickToolbarMenuItem(button, keys);
    EXPECT_EQ(sim.Now(), start) << button;
    for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.name, "SetCursorPos") << button;
  }
  {
    auto scope = sim.AsProcess(client_pid);
    client.reset();
  }
  const double start = sim.Now();
  aol::toolkit::PickIcon3Down4();
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "");
  aol::toolkit::SetMailPreferences();
  EXPECT_EQ(sim.Now(), start);
  EXPECT_EQ(Cursor(), (platform::Point{300, 200}));
}

TEST_F(ToolbarPopupsTest, AButtonPastTheLastCountsOnRoundTheToolbarWithoutWalkingItThatOften) {
  // The toolbar has ten buttons; the lookups run past the last to none and
  // start again at the first, so button 12 is button 1 and 1,000,002 is 3.
  const std::vector<std::uint32_t> keys{0x28, 0x28, 0x0D};
  const struct {
    int button;
    Logged picked;
  } cases[] = {
      {14, {"Mail", "&Write Mail\tCtrl+M"}},
      {1000002, {"Mail", "&Write Mail\tCtrl+M"}},
      {2147483638, {"Mail", "&Write Mail\tCtrl+M"}},
      {1000005, {"My Settings", "&Screen Names"}},
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    const auto before = LogOf(Received::Kind::kPopupPick).size();
    aol::toolkit::PickToolbarMenuItem(c.button, keys);
    sim.RunFor(0.1);
    int lookups = 0;
    for (const CallRecord& call : ProgramCalls()) lookups += call.name == "FindWindowEx" ? 1 : 0;
    EXPECT_LT(lookups, 40) << c.button;
    const auto picks = LogOf(Received::Kind::kPopupPick);
    ASSERT_EQ(picks.size(), before + 1) << c.button;
    EXPECT_EQ(picks.back(), c.picked) << c.button;
    EXPECT_EQ(Cursor(), (platform::Point{300, 200})) << c.button;
  }
}

// ---- GetMemberProfile ---------------------------------------------------------

TEST_F(ToolbarPopupsTest, AProfileIsReadAndBothWindowsClosed) {
  std::string long_profile;
  for (int k = 0; long_profile.size() < 65536; ++k)
    long_profile += "line " + std::to_string(k) + "\r\n";
  long_profile.resize(65536);
  client->script().profiles = {{"Zed", "Hobbies: chess\r\nLocation: Quorvale"},
                               {"Big", long_profile}};
  EXPECT_EQ(aol::toolkit::GetMemberProfile("zed"), "Hobbies: chess\r\nLocation: Quorvale");
  EXPECT_EQ(LogOf(Received::Kind::kProfileRequest), (std::vector<Logged>{{"zed", ""}}));
  ASSERT_FALSE(LogOf(Received::Kind::kPopupPick).empty());
  EXPECT_EQ(LogOf(Received::Kind::kPopupPick).back(),
            (Logged{"People", "&Get a Member's Profile"}));
  const std::string big = aol::toolkit::GetMemberProfile("Big");
  EXPECT_EQ(big.size(), 65536u);
  EXPECT_TRUE(big == long_profile);
  sim.RunFor(0.1);
  EXPECT_EQ(ClientWindow("Member Profile"), 0u);
  EXPECT_EQ(ClientWindow("Get a Member's Profile"), 0u);
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Member Profile"), 2);
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Get a Member's Profile"), 2);
  EXPECT_EQ(Cursor(), (platform::Point{300, 200}));
}

TEST_F(ToolbarPopupsTest, NoProfileGivesTheMarkerAndLeavesNoBoxOrRequestWindow) {
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Nobody Here"), "< No Profile >");
  sim.RunFor(0.1);
  auto outside = sim.AsProcess(0);
  EXPECT_EQ(sim.FindWindow("#32770", "America Online"), 0u);
  EXPECT_EQ(ClientWindow("Get a Member's Profile"), 0u);
  EXPECT_EQ(LogOf(Received::Kind::kProfileRequest), (std::vector<Logged>{{"Nobody Here", ""}}));
}

// The messages after the pick, each to a window named by what found it (its
// caption where the lookup gave one, else its class); text reads left out.
std::vector<std::string> ProfileMessages(const std::vector<CallRecord>& calls) {
  std::map<Hwnd, std::string> role;
  std::vector<std::string> out;
  for (const CallRecord& call : calls) {
    if ((call.name == "FindWindowEx" || call.name == "FindWindow") && call.result != 0) {
      role[static_cast<Hwnd>(call.result)] = call.text2 ? *call.text2 : call.text;
    }
    const bool message = call.name == "SendMessage" || call.name == "PostMessage";
    if (!message || call.window == 0 || call.msg == 0x0D || call.msg == 0x0E) continue;
    if (out.empty() && call.msg != 0x0C) continue;  // the pick's clicks and keys
    char line[160];
    std::snprintf(line, sizeof line, "%s %s 0x%X %llu %lld %s", call.name.c_str(),
                  role[call.window].c_str(), static_cast<unsigned>(call.msg),
                  static_cast<unsigned long long>(call.w), static_cast<long long>(call.l),
                  call.text.c_str());
    out.emplace_back(line);
  }
  return out;
}

TEST_F(ToolbarPopupsTest, TheProfileWindowsGetTheirMessagesSentOrPostedInOrder) {
  client->script().profiles = {{"Zed", "Hobbies: chess"}};
  const struct {
    std::string name;
    std::vector<std::string> expected;
  } cases[] = {
      {"Zed",
       {"SendMessage _AOL_Edit 0xC 0 0 Zed", "SendMessage _AOL_Icon 0x201 0 0 ",
        "SendMessage _AOL_Icon 0x202 0 0 ", "PostMessage Member Profile 0x10 0 0 ",
        "PostMessage Get a Member's Profile 0x10 0 0 "}},
      {"Nobody",
       {"SendMessage _AOL_Edit 0xC 0 0 Nobody", "SendMessage _AOL_Icon 0x201 0 0 ",
        "SendMessage _AOL_Icon 0x202 0 0 ", "SendMessage OK 0x100 32 0 ",
        "SendMessage OK 0x101 32 0 ", "PostMessage Get a Member's Profile 0x10 0 0 "}},
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    aol::toolkit::GetMemberProfile(c.name);
    EXPECT_EQ(ProfileMessages(ProgramCalls()), c.expected) << c.name;
    sim.RunFor(0.1);
  }
}

TEST_F(ToolbarPopupsTest, ABoxUpBeforeTheRequestIsNotItsAnswerAndIsLeftUp) {
  client->script().profiles = {{"Zed", "Hobbies: chess"}};
  const Hwnd old =
      AsClient([](auto& c) { return c.core().ShowMessageBox("Zed is not currently signed on."); });
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "Hobbies: chess");
  sim.RunFor(0.5);
  EXPECT_TRUE(sim.IsWindow(old));
}

TEST_F(ToolbarPopupsTest, AProfileWindowThatNeverComesCostsItsBoundAndClosesTheRequest) {
  aol::Limits().client_answers = 2.0;
  client->script().profile_delay = 100;
  const double start = sim.Now();
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "");
  EXPECT_LT(sim.Now() - start, 3.0);
  sim.RunFor(0.1);
  EXPECT_EQ(ClientWindow("Get a Member's Profile"), 0u);

  aol::Limits().window_appears = 2.0;
  client->script().profile_window_delay = 100;
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "");
  EXPECT_EQ(Cursor(), (platform::Point{300, 200}));
}

TEST_F(ToolbarPopupsTest, TheRequestWindowIsWaitedForWithItsFieldAndItsGoButton) {
  // The client shows "Get a Member's Profile" with its first children and
  // adds the rest half a second later: label, field, go and cancel, or go
  // and cancel first. The name is typed and go pressed only once the
  // window has both: the client gets the name asked for, once.
  client->script().profiles = {{"Zed", "Hobbies: chess"}};
  client->script().profile_request_rest_delay = 0.5;
  const struct {
    bool buttons_first;
    int at_first;
    const char* late;
  } cases[] = {
      {false, 0, "every child"}, {false, 1, "field, go and cancel"},   {false, 2, "go and cancel"},
      {false, 3, "cancel"},      {true, 1, "cancel, label and field"}, {true, 2, "label and field"},
      {true, 3, "the field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("late: ") + c.late);
    client->script().profile_request_buttons_first = c.buttons_first;
    client->script().profile_request_at_first = c.at_first;
    const std::size_t mark = client->Log().size();
    EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "Hobbies: chess");
    std::vector<Logged> asked;
    for (std::size_t k = mark; k < client->Log().size(); ++k) {
      const Received& r = client->Log()[k];
      if (r.kind == Received::Kind::kProfileRequest) asked.emplace_back(r.to, r.text);
    }
    EXPECT_EQ(asked, (std::vector<Logged>{{"Zed", ""}}));
    sim.RunFor(0.1);
    EXPECT_EQ(ClientWindow("Get a Member's Profile"), 0u);
    EXPECT_EQ(ClientWindow("Member Profile"), 0u);
  }
}

TEST_F(ToolbarPopupsTest, ARequestWindowThatNeverGetsItsFieldOrButtonIsClosed) {
  aol::Limits().window_appears = 2.0;
  client->script().profile_request_rest_delay = 100;  // long after the bound
  for (int at_first : {0, 1, 2}) {
    SCOPED_TRACE(at_first);
    client->script().profile_request_at_first = at_first;
    const double start = sim.Now();
    sim.ClearCalls();
    EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "");
    EXPECT_LT(sim.Now() - start, 3.0);
    for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.msg, 0x0Cu) << "typed into";
    sim.RunFor(0.1);
    EXPECT_EQ(ClientWindow("Get a Member's Profile"), 0u);
  }
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Get a Member's Profile"), 3);
  EXPECT_TRUE(LogOf(Received::Kind::kProfileRequest).empty());
}

// ---- SetMailPreferences -----------------------------------------------------------

TEST_F(ToolbarPopupsTest, MailPreferencesEndWithBoxOneAndSixClearAndTwoSet) {
  const struct {
    std::string before;
    std::string saved;
  } cases[] = {
      {"1011111", "0111101"},
      {"0000000", "0100000"},
      {"1111111", "0111101"},
      {"0100010", "0100000"},
  };
  for (const auto& c : cases) {
    client->script().mail_checkboxes = c.before;
    aol::toolkit::SetMailPreferences();
    sim.RunFor(0.1);
    ASSERT_FALSE(LogOf(Received::Kind::kMailPreferencesSaved).empty()) << c.before;
    EXPECT_EQ(LogOf(Received::Kind::kMailPreferencesSaved).back().second, c.saved) << c.before;
    EXPECT_EQ(ClientWindow("Preferences"), 0u);
    auto outside = sim.AsProcess(0);
    EXPECT_EQ(sim.FindWindow("_AOL_Modal", "Mail Preferences"), 0u);
  }
  ASSERT_FALSE(LogOf(Received::Kind::kPopupPick).empty());
  EXPECT_EQ(LogOf(Received::Kind::kPopupPick).back(), (Logged{"My Settings", "&Preferences"}));
}

TEST_F(ToolbarPopupsTest, PreferencesAreWaitedForWithAllFourLabelsAndTheMailButton) {
  // The client shows "Preferences" with its first children and adds the
  // rest half a second later: the labels General, Mail, Font and Marketing,
  // then six buttons, or the buttons first. The mail button is pressed only
  // once the window is whole: the dialog, 0.2 s after a press, opens at
  // least 0.2 s after that, and the settings are saved once.
  client->script().preferences_rest_delay = 0.5;
  const struct {
    bool labels_last;
    int at_first;
    const char* late;
  } cases[] = {
      {false, 0, "every child"},
      {false, 1, "Mail, Font, Marketing and the buttons"},
      {false, 3, "Marketing and the buttons"},
      {false, 4, "the buttons"},
      {false, 5, "all buttons but the first"},  // three lookups would wrap to the first
      {false, 6, "the mail button and those after it"},
      {true, 6, "the labels"},
      {true, 7, "Mail, Font and Marketing"},
      {true, 8, "Font and Marketing"},
      {true, 9, "Marketing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("late: ") + c.late);
    client->script().preferences_labels_last = c.labels_last;
    client->script().preferences_at_first = c.at_first;
    client->script().mail_checkboxes = "1011111";
    const std::size_t mark = client->Log().size();
    aol::toolkit::SetMailPreferences();
    sim.RunFor(0.1);
    std::vector<std::string> saved;
    std::vector<double> whole;
    std::vector<double> dialog;
    for (std::size_t k = mark; k < client->Log().size(); ++k) {
      const Received& r = client->Log()[k];
      if (r.kind == Received::Kind::kMailPreferencesSaved) saved.push_back(r.text);
      if (r.kind == Received::Kind::kWindowOpened && r.text == "Preferences") {
        whole.push_back(r.time);
      }
      if (r.kind == Received::Kind::kWindowOpened && r.text == "Mail Preferences") {
        dialog.push_back(r.time);
      }
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"0111101"}));
    ASSERT_EQ(whole.size(), 1u);
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_GE(dialog[0] - whole[0], 0.2);
    EXPECT_EQ(ClientWindow("Preferences"), 0u);
  }
}

TEST_F(ToolbarPopupsTest, PreferencesWhoseLabelsNeverAllComeAreClosed) {
  aol::Limits().window_appears = 2.0;
  client->script().preferences_rest_delay = 100;  // long after the bound
  for (int at_first : {0, 2, 4}) {
    SCOPED_TRACE(at_first);
    client->script().preferences_at_first = at_first;
    const double start = sim.Now();
    sim.ClearCalls();
    aol::toolkit::SetMailPreferences();
    EXPECT_LT(sim.Now() - start, 3.0);
    sim.RunFor(0.1);
    EXPECT_EQ(ClientWindow("Preferences"), 0u);
  }
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Preferences"), 3);
  EXPECT_TRUE(LogOf(Received::Kind::kMailPreferencesSaved).empty());
}

TEST_F(ToolbarPopupsTest, TheSecondBoxIsSetWithAllBitsAndTheOthersWithZero) {
  sim.ClearCalls();
  aol::toolkit::SetMailPreferences();
  std::vector<platform::WParam> checks;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "SendMessage" && call.msg == 0xF1) checks.push_back(call.w);
  }
  EXPECT_EQ(checks, (std::vector<platform::WParam>{0, 0xFFFFFFFF, 0}));
}

TEST_F(ToolbarPopupsTest, ASlowDialogIsClickedForAgainButOpensOnce) {
  client->script().mail_preferences_delay = 1.5;
  aol::toolkit::SetMailPreferences();
  sim.RunFor(0.1);
  EXPECT_EQ(Count(Received::Kind::kWindowOpened, "Mail Preferences"), 1);
  EXPECT_EQ(LogOf(Received::Kind::kMailPreferencesSaved).size(), 1u);
  int clicks = 0;
  for (const CallRecord& call : ProgramCalls())
    clicks += call.name == "SendMessage" && call.msg == 0x202 ? 1 : 0;
  // Four on the mail button (at 0, 0.6, 1.2 and 1.8 s), one on save.
  EXPECT_EQ(clicks, 5);
}

TEST_F(ToolbarPopupsTest, ADialogThatNeverComesGivesUpAndClosesPreferences) {
  aol::Limits().window_appears = 3.0;
  client->script().open_mail_preferences = false;
  const double start = sim.Now();
  aol::toolkit::SetMailPreferences();
  EXPECT_LT(sim.Now() - start, 4.5);
  sim.RunFor(0.1);
  EXPECT_EQ(ClientWindow("Preferences"), 0u);
  EXPECT_TRUE(LogOf(Received::Kind::kMailPreferencesSaved).empty());
}

// ---- brixkit -------------------------------------------------------------------

TEST_F(ToolbarPopupsTest, BrixkitTakesKeysByNameOrCode) {
  std::string out;
  std::string err;
  EXPECT_EQ(cli::RunBrixkit({"PickToolbarMenuItem", "3", "down,0x28,40,Down,Enter"}, out, err), 0);
  sim.RunFor(0.1);
  ASSERT_FALSE(LogOf(Received::Kind::kPopupPick).empty());
  EXPECT_EQ(LogOf(Received::Kind::kPopupPick).back(), (Logged{"Mail", "&Sent Mail"}));
  const struct {
    std::vector<std::string> args;
    std::string complaint;
  } bad[] = {
      {{"PickToolbarMenuItem", "3", "Dwn"},
       "brixkit: keys must be a Keys, got \"Dwn\"; PickToolbarMenuItem takes (button:Long "
       "keys:Keys) (key names Up, Down, Left, Right, Enter, Escape, Space, Tab or codes 1 to 254, "
       "with commas between)\n"},
      {{"PickToolbarMenuItem", "3", "Down,,Enter"}, ""},
      {{"PickToolbarMenuItem", "3", "0x100"}, ""},
      {{"GetMemberProfile"},
       "brixkit: GetMemberProfile takes (screenName:String), got 0 arguments\n"},
  };
  for (const auto& c : bad) {
    out.clear();
    err.clear();
    sim.ClearCalls();
    EXPECT_EQ(cli::RunBrixkit(c.args, out, err), 2) << c.args.back();
    if (!c.complaint.empty()) {
      EXPECT_EQ(err, c.complaint);
    }
    for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.name, "PostMessage");
  }
  out.clear();
  EXPECT_EQ(cli::RunBrixkit({"help", "PickToolbarMenuItem"}, out, err), 0);
  EXPECT_EQ(out.rfind("brixkit PickToolbarMenuItem button:Long keys:Keys\n", 0), 0u) << out;
  out.clear();
  EXPECT_EQ(cli::RunBrixkit({"--list"}, out, err), 0);
  for (const char* name : {"RunMenuByPosition", "RunMenuByCaption", "PickToolbarMenuItem",
                           "PickIcon3Down4", "PickIcon3Down5", "PickIcon3UpRight", "PickIcon3Down2",
                           "GetMemberProfile", "SetMailPreferences", "CheckParentalControls"}) {
    EXPECT_NE(out.find("\n  " + std::string(name) + " "), std::string::npos) << name;
  }
}

}  // namespace
