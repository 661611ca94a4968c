// The parental-controls probe against the substitute client.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "aol/toolkit/parental_controls.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using substitute::Received;
using testing_support::ClientFixture;

class ParentalControlsTest : public ClientFixture {
 protected:
  void SetUp() override {
    aol::Limits() = aol::WaitLimits{};
    StartClient();
  }
  void TearDown() override { aol::Limits() = aol::WaitLimits{}; }

  int Count(Received::Kind kind, const std::string& text) const {
    int n = 0;
    for (const Received& r : client->Log()) n += r.kind == kind && r.text == text ? 1 : 0;
    return n;
  }
  // Presses on the parental-controls window's first button.
  int Presses() const {
    int n = 0;
    for (const CallRecord& call : ProgramCalls())
      n += call.name == "PostMessage" && call.msg == 0x202;
    return n;
  }
  bool NothingLeftOpen() {
    sim.RunFor(0.1);
    auto outside = sim.AsProcess(0);
    return sim.FindWindowEx(client->mdi(), 0, "AOL Child", "Parental Controls") == 0 &&
           sim.FindWindow("_AOL_Modal") == 0;
  }
};

TEST_F(ParentalControlsTest, OnlyTheExactTextWithItsLineBreaksRemovedIsTrue) {
  const struct {
    std::string answer;
    bool available;
  } cases[] = {
      {"Set Parental Controls", true},
      {"Set Parental Controls\r\n", true},  // a line break at the end goes
      {"Set Parental\r\nControls", false},  // between words it joins them
      {"set parental controls", false},
      {"\r\nSet Parental Controls", true},
      {"Parental Controls are not available for this screen name.", false},
  };
  for (const auto& c : cases) {
    client->script().parental_answer = c.answer;
    sim.ClearCalls();
    EXPECT_EQ(aol::toolkit::CheckParentalControls(), c.available) << c.answer;
    ASSERT_FALSE(client->Keywords().empty());
    EXPECT_EQ(client->Keywords().back(), "bbk://2926:0096.afofwyk.36636663.435203322 ");
    EXPECT_EQ(Presses(), 1) << c.answer;
    EXPECT_TRUE(NothingLeftOpen()) << c.answer;
  }
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Parental Controls dialog"), 6);
}

TEST_F(ParentalControlsTest, PressesAndClosesArePostedWithAYieldBetweenTheCloses) {
  sim.ClearCalls();
  EXPECT_TRUE(aol::toolkit::CheckParentalControls());
  // Each window named by the lookup that found it: its caption, else its class.
  std::map<Hwnd, std::string> role;
  std::vector<std::string> got;
  for (const CallRecord& call : ProgramCalls()) {
    if ((call.name == "FindWindowEx" || call.name == "FindWindow") && call.result != 0) {
      role[static_cast<Hwnd>(call.result)] = call.text2 ? *call.text2 : call.text;
    }
    if (call.name == "PostMessage" && call.window != 0) {
      got.push_back("PostMessage " + role[call.window] + " " + std::to_string(call.msg) + " " +
                    std::to_string(call.w) + " " + std::to_string(call.l));
    } else if (call.name == "Yield" && !got.empty() &&
               got.back().find(" 16 ") != std::string::npos) {
      got.push_back("Yield");
    }
  }
  const std::vector<std::string> expected = {
      "PostMessage _AOL_Icon 513 0 0",        "PostMessage _AOL_Icon 514 0 0",
      "PostMessage _AOL_Modal 16 0 0",        "Yield",
      "PostMessage Parental Controls 16 0 0",
  };
  EXPECT_EQ(got, expected);
}

TEST_F(ParentalControlsTest, ASlowDialogTextIsWaitedForWithMorePresses) {
  client->script().parental_text_delay = 2.0;
  sim.ClearCalls();
  EXPECT_TRUE(aol::toolkit::CheckParentalControls());
  // The window comes at 0.2 s and is pressed at 0.5, 1.3 and 2.1 s, each
  // press followed by 0.8 s; the dialog shows at 0.7 s and its text at 2.7 s,
  // which the look after the third press finds.
  EXPECT_EQ(Presses(), 3);
  EXPECT_EQ(Count(Received::Kind::kWindowOpened, "Parental Controls dialog"), 1);
  EXPECT_TRUE(NothingLeftOpen());
}

TEST_F(ParentalControlsTest, AModalWithATextOpenBeforeIsNotTheAnswerAndIsLeftOpen) {
  client->script().parental_dialog = false;
  Hwnd modal = 0;
  {
    auto scope = sim.AsProcess(client_pid);
    platform::WindowSpec spec{"_AOL_Modal", "Download Manager", 0, {10, 10, 300, 200}};
    modal = sim.CreateWindow(spec);
    client->core().AddChildren(modal, {"_AOL_Static"});
    client->core().SetText(client->core().Child(modal, "_AOL_Static"), "Set Parental Controls");
  }
  sim.ClearCalls();
  EXPECT_FALSE(aol::toolkit::CheckParentalControls());
  EXPECT_GT(Presses(), 1);  // pressed on until the bound: no dialog of its own came
  sim.RunFor(0.5);
  EXPECT_TRUE(sim.IsWindow(modal));
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Parental Controls"), 1);
}

TEST_F(ParentalControlsTest, WaitsThatRunOutSayFalseAndCloseWhatOpened) {
  aol::Limits().client_answers = 4.0;
  client->script().parental_dialog = false;
  sim.ClearCalls();
  double start = sim.Now();
  EXPECT_FALSE(aol::toolkit::CheckParentalControls());
  EXPECT_LT(sim.Now() - start, 6.0);
  EXPECT_EQ(Presses(), 5);  // one every 0.8 s within the bound
  EXPECT_TRUE(NothingLeftOpen());

  aol::Limits().window_appears = 2.0;
  client->script().parental_controls = false;
  start = sim.Now();
  EXPECT_FALSE(aol::toolkit::CheckParentalControls());
  EXPECT_LT(sim.Now() - start, 3.0);
}

TEST_F(ParentalControlsTest, TheFirstPressWaitsForTheButtonAndThenAThirdOfASecond) {
  // The window shows with some of its children, the rest half a second
  // later. The press comes once the button is there, and 0.3 s after: the
  // dialog, 0.2 s after a press, opens at least 0.5 s after the window is
  // whole.
  client->script().parental_rest_delay = 0.5;
  for (int at_first : {0, 1, 4}) {
    SCOPED_TRACE(at_first);
    client->script().parental_at_first = at_first;
    const std::size_t mark = client->Log().size();
    sim.ClearCalls();
    EXPECT_TRUE(aol::toolkit::CheckParentalControls());
    EXPECT_EQ(Presses(), 1);
    double whole = 0;
    double dialog = 0;
    for (std::size_t k = mark; k < client->Log().size(); ++k) {
      const Received& r = client->Log()[k];
      if (r.kind != Received::Kind::kWindowOpened) continue;
      if (r.text == "Parental Controls") whole = r.time;
      if (r.text == "Parental Controls dialog") dialog = r.time;
    }
    ASSERT_NE(whole, 0.0);
    ASSERT_NE(dialog, 0.0);
    EXPECT_GE(dialog - whole, 0.5);
    EXPECT_LT(dialog - whole, 0.65);  // within a look of the button
    EXPECT_TRUE(NothingLeftOpen());
  }
}

TEST_F(ParentalControlsTest, AWindowWhoseButtonNeverComesIsClosedAllTheSame) {
  aol::Limits().window_appears = 2.0;
  client->script().parental_rest_delay = 100;  // long after the bound
  for (int at_first : {0, 1}) {
    SCOPED_TRACE(at_first);
    client->script().parental_at_first = at_first;
    const double start = sim.Now();
    sim.ClearCalls();
    EXPECT_FALSE(aol::toolkit::CheckParentalControls());
    EXPECT_LT(sim.Now() - start, 3.0);
    EXPECT_EQ(Presses(), 0);
    EXPECT_TRUE(NothingLeftOpen());
  }
  EXPECT_EQ(Count(Received::Kind::kWindowClosed, "Parental Controls"), 2);
}

TEST_F(ParentalControlsTest, AModalWithoutATextThatWasUpBeforeIsLeftAlone) {
  aol::Limits().client_answers = 2.0;
  client->script().parental_dialog = false;
  Hwnd modal = 0;
  {
    auto scope = sim.AsProcess(client_pid);
    modal = sim.CreateWindow({"_AOL_Modal", "Mail Preferences", 0, {10, 10, 300, 200}});
  }
  EXPECT_FALSE(aol::toolkit::CheckParentalControls());
  sim.RunFor(0.1);
  EXPECT_TRUE(sim.IsWindow(modal));
}

TEST_F(ParentalControlsTest, WithoutAClientItIsFalseAtOnce) {
  {
    auto scope = sim.AsProcess(client_pid);
    client.reset();
  }
  const double start = sim.Now();
  EXPECT_FALSE(aol::toolkit::CheckParentalControls());
  EXPECT_EQ(sim.Now(), start);
}

}  // namespace
