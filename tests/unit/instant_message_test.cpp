// Keywords and Instant Messages against the substitute client.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aol/core/instant_message.h"
#include "aol/core/keyword.h"
#include "aol/core/wait_limits.h"
#include "client_fixture.h"
#include "platform/codec.h"

namespace {

using namespace platform;
using platform::sim::CallRecord;
using testing_support::ClientFixture;

class KeywordTest : public ClientFixture {};

TEST_F(KeywordTest, TypesTheTargetThenASpaceThenEnter) {
  StartClient();
  const Hwnd box = client->keyword_box();
  struct Case {
    void (*routine)(std::string_view);
    std::string argument;
    std::string typed;
  };
  const Case cases[] = {
      {aol::Keyword, "Quorvallianz", "Quorvallianz"},
      {aol::Keyword, "ends in space ", "ends in space "},
      {aol::EnterRoom2, "Town Square", "aol://2719:2-2-Town Square"},
      {aol::EnterRoom21, "Lobby 12", "aol://2719:21-2-Lobby 12"},
      {aol::EnterRoom61, "", "aol://2719:61-2-"},
  };
  for (const Case& c : cases) {
    sim.ClearCalls();
    c.routine(c.argument);
    std::vector<CallRecord> sends;
    for (const CallRecord& call : ProgramCalls()) {
      if (call.name == "SendMessage") sends.push_back(call);
    }
    ASSERT_EQ(sends.size(), 3u) << c.typed;
    EXPECT_EQ(sends[0].window, box);
    EXPECT_EQ(sends[0].msg, kWmSetText);
    EXPECT_EQ(sends[0].text, c.typed);
    EXPECT_EQ(sends[1].window, box);
    EXPECT_EQ(sends[1].msg, kWmChar);
    EXPECT_EQ(sends[1].w, 32u);
    EXPECT_EQ(sends[2].window, box);
    EXPECT_EQ(sends[2].msg, kWmChar);
    EXPECT_EQ(sends[2].w, 13u);
    EXPECT_EQ(client->Keywords().back(), c.typed + " ");  // the box held the space too
  }
}

TEST_F(KeywordTest, WithoutTheClientsWindowsNothingReachesIt) {
  // The client runs, but its frame (and with it the keyword box) is gone.
  StartClient();
  CloseWindow(client->frame());
  const auto dispatched = sim.DispatchCount();
  sim.ClearCalls();
  aol::Keyword("anything");
  aol::EnterRoom2("Lobby");
  std::vector<CallRecord> sends;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "SendMessage") sends.push_back(call);
  }
  ASSERT_EQ(sends.size(), 6u);  // text, space and Enter, twice
  for (const CallRecord& call : sends) {
    EXPECT_EQ(call.window, 0u);
    EXPECT_EQ(call.result, 0);
  }
  EXPECT_EQ(sim.DispatchCount(), dispatched);  // no handler ran
  EXPECT_TRUE(client->Log().empty());
}

class InstantMessageTest : public ClientFixture {
 protected:
  void SetUp() override { StartClient(); }
};

TEST_F(InstantMessageTest, AMessageTheClientSendsAtOnceClosesItsWindowAndNothingIsPosted) {
  sim.ClearCalls();
  aol::InstantMessage("Zed", "hello there");
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"Zed", "hello there"}}));
  ASSERT_FALSE(client->Keywords().empty());
  EXPECT_EQ(client->Keywords().back(), "aol://9293:Zed ");
  for (const CallRecord& call : ProgramCalls()) EXPECT_NE(call.name, "PostMessage");
  EXPECT_TRUE(client->ImWindows().empty());
}

TEST_F(InstantMessageTest, ARefusalBoxIsDismissedWithASpacePressAndTheWindowClosed) {
  client->script().refusals["Nobody"] = "Nobody is not currently signed on.";
  sim.ClearCalls();
  aol::InstantMessage("Nobody", "hi");
  // What the routine posted, in order: space down and up to the box's
  // button, then WM_CLOSE to the IM window.
  std::vector<CallRecord> posts;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "PostMessage") posts.push_back(call);
  }
  ASSERT_EQ(posts.size(), 3u);
  const Hwnd box = sim.FindWindow("#32770", std::string_view("America Online"));
  const Hwnd button = sim.FindWindowEx(box, 0, "Button");
  const Hwnd im = client->ImWindows().at(0);
  EXPECT_EQ(posts[0].window, button);
  EXPECT_EQ(posts[0].msg, kWmKeyDown);
  EXPECT_EQ(posts[0].w, 0x20u);
  EXPECT_EQ(posts[1].window, button);
  EXPECT_EQ(posts[1].msg, kWmKeyUp);
  EXPECT_EQ(posts[2].window, im);
  EXPECT_EQ(posts[2].msg, kWmClose);
  sim.Yield();  // the posted messages take effect
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_TRUE(client->InstantMessages().empty());
  // The client's log keeps the box it showed, for a watcher too slow to see
  // it on screen before it was dismissed.
  std::vector<std::pair<std::string, std::string>> opened;
  for (const substitute::Received& r : client->Log()) {
    if (r.kind == substitute::Received::Kind::kWindowOpened) opened.emplace_back(r.to, r.text);
  }
  EXPECT_EQ(opened, (std::vector<std::pair<std::string, std::string>>{
                        {"Nobody", "Send Instant Message"},
                        {"America Online", "Nobody is not currently signed on."}}));
}

TEST_F(InstantMessageTest, TheCloseGoesToTheWindowOfTheLastPassNoneWhenItHasGone) {
  // The client raises its box and closes the IM window itself, between two
  // looks of the routine: the last look finds the box and no window.
  client->script().refusals["Nobody"] = "Nobody is not currently signed on.";
  Hwnd closed = 0;
  std::function<void()> watch = [&] {
    const Hwnd box = sim.FindWindow("#32770", std::string_view("America Online"));
    if (box != 0 && closed == 0 && !client->ImWindows().empty()) {
      closed = client->ImWindows().at(0);
      CloseWindow(closed);
      return;
    }
    if (closed == 0) sim.At(sim.Now() + 0.0005, watch);
  };
  sim.At(sim.Now(), watch);
  sim.ClearCalls();
  aol::InstantMessage("Nobody", "hi");
  ASSERT_NE(closed, 0u);
  std::vector<CallRecord> posts;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "PostMessage") posts.push_back(call);
  }
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].msg, kWmKeyDown);
  EXPECT_EQ(posts[1].msg, kWmKeyUp);
  EXPECT_EQ(posts[2].msg, kWmClose);
  EXPECT_EQ(posts[2].window, 0u);  // not the window that was there before
}

TEST_F(InstantMessageTest, AWindowStillBeingBuiltIsWaitedForNotClickedAtTheWrongButton) {
  // The window shows with six buttons; the ninth comes half a second later.
  // A chain of nine lookups over six buttons wraps round to the second one.
  client->script().im_buttons_at_first = 6;
  client->script().im_rest_delay = 0.5;
  aol::InstantMessage("Zed", "hello");
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"Zed", "hello"}}));
  EXPECT_TRUE(client->ImWindows().empty());
}

TEST_F(InstantMessageTest, WrappersAddressTheReservedNames) {
  aol::TurnImsOff();
  aol::TurnImsOn();
  aol::TurnImsOffFor("");
  aol::TurnImsOnFor("Zed");
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{
                {"$IM_OFF", "=)"}, {"$IM_ON", "=)"}, {"$IM_OFF, ", "=)"}, {"$IM_ON, Zed", "=)"}}));
}

TEST_F(InstantMessageTest, ANeverOpeningWindowIsWaitedForOnlyUpToTheBoundAndNothingIsTyped) {
  client->script().ignore_im_links = true;
  const double start = sim.Now();
  sim.ClearCalls();
  aol::InstantMessage("Zed", "hello");
  EXPECT_NEAR(sim.Now() - start, aol::Limits().window_appears, 0.1);
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "SendMessage" && call.msg == kWmSetText) {
      EXPECT_EQ(call.window, client->keyword_box());  // only the keyword was typed
    }
    EXPECT_NE(call.msg, kWmLButtonDown);
  }
}

TEST_F(InstantMessageTest, TheWaitKeepsTheWindowLiveAndEndsWhenTheClientDies) {
  client->script().im_window_delay = 5;
  const double start = sim.Now();
  sim.At(start + 1, [&] { sim.KillProcess(client_pid); });
  aol::InstantMessage("Zed", "hello");
  EXPECT_LE(sim.Now() - start, aol::Limits().window_appears + 0.1);
  EXPECT_TRUE(client->InstantMessages().empty());
}

TEST_F(InstantMessageTest, ClosingTheProgramEndsTheWait) {
  client->script().ignore_im_links = true;
  const double start = sim.Now();
  sim.At(start + 0.5, [&] { sim.PostQuitMessage(0); });
  aol::InstantMessage("Zed", "hello");
  EXPECT_NEAR(sim.Now() - start, 0.5, 0.06);
}

class CheckOnlineTest : public InstantMessageTest {};

TEST_F(CheckOnlineTest, AnswersFromTheBoxTextAndCleansUpEitherWay) {
  client->script().online = {"Zed"};
  client->script().answer_text_delay = 0.5;  // the box shows before its text
  EXPECT_TRUE(aol::CheckOnline("zed"));
  sim.Yield();
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_FALSE(aol::CheckOnline("Nobody"));
  sim.Yield();
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_TRUE(client->InstantMessages().empty());  // no message text was sent
}

TEST_F(CheckOnlineTest, AnInterimTextOfFifteenCharactersIsNotTakenForTheAnswer) {
  // The box first shows a short text of the client's own, then the answer.
  // Only a text longer than fifteen characters is taken; the count is of
  // characters as the client holds them (one byte each), not UTF-8 bytes.
  client->script().online = {"Zed"};
  client->script().answer_text_delay = 0.5;
  const struct {
    std::string interim;
    int characters;
  } cases[] = {
      {"Please wait....", 15},
      {"Looking up Z\u00E9d.", 15},  // 16 bytes in UTF-8
      {"Please wait", 11},
  };
  for (const auto& c : cases) {
    const std::string& interim = c.interim;
    SCOPED_TRACE(interim);
    ASSERT_EQ(platform::Utf8ToCodePoints(interim).size(), static_cast<std::size_t>(c.characters));
    client->script().answer_interim = interim;
    EXPECT_TRUE(aol::CheckOnline("Zed"));
    sim.RunFor(1);
    EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
    EXPECT_TRUE(client->ImWindows().empty());
  }
}

// The client's answer box, with a text the test writes into it (as the
// client fills it in after showing the box).
class CheckOnlineAnswerTest : public CheckOnlineTest {
 protected:
  void AnswerWith(const std::string& text) {
    client->script().answer_text_delay = 1000;  // the client leaves it empty
    answer_ = text;
    sim.At(sim.Now(), [this] { FillInWhenShown(); });
  }

 private:
  void FillInWhenShown() {
    const Hwnd box = sim.FindWindow("#32770", std::string_view("America Online"));
    if (box == 0) {
      sim.At(sim.Now() + 0.001, [this] { FillInWhenShown(); });
      return;
    }
    auto scope = sim.AsProcess(client_pid);
    const Hwnd first = sim.FindWindowEx(box, 0, "Static");
    sim.SendMessageText(sim.FindWindowEx(box, first, "Static"), kWmSetText, 0, answer_);
  }
  std::string answer_;
};

TEST_F(CheckOnlineAnswerTest, OnlineOnlyForTheExactPhraseAnywhereInTheAnswer) {
  struct Case {
    const char* answer;
    bool online;
  };
  const Case cases[] = {
      {"Zed is online and able to receive Instant Messages.", true},
      {"Note: is online and able to receive", true},
      {"Zed is Online and able to receive Instant Messages.", false},
      {"Zed is online and able to get Instant Messages.", false},
      {"Zed is online and able to receiv", false},
      {"Zed is online  and able to receive Instant Messages.", false},
      {"Zed is not currently signed on.", false},
  };
  for (const Case& c : cases) {
    AnswerWith(c.answer);
    EXPECT_EQ(aol::CheckOnline("Zed"), c.online) << c.answer;
    sim.RunFor(1);
    EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u) << c.answer;
    EXPECT_TRUE(client->ImWindows().empty()) << c.answer;
  }
}

TEST_F(CheckOnlineTest, OneYieldBeforeTheClickAndTheOkPressIsSent) {
  client->script().online = {"Zed"};
  sim.ClearCalls();
  EXPECT_TRUE(aol::CheckOnline("Zed"));
  const std::vector<CallRecord> calls = CallsBesideTheTurn();
  // From the last look for the tenth button to the click.
  std::size_t click = 0;
  while (click < calls.size() &&
         !(calls[click].name == "SendMessage" && calls[click].msg == kWmLButtonDown)) {
    ++click;
  }
  ASSERT_GE(click, 2u);
  ASSERT_LT(click + 1, calls.size());
  EXPECT_EQ(calls[click - 1].name, "Yield");
  // Before it, after the last look for the tenth button, only the note of
  // the boxes up before the click: lookups, no message.
  std::size_t last_icon = click;
  while (last_icon > 0 && calls[last_icon].text != "_AOL_Icon") --last_icon;
  ASSERT_GT(last_icon, 0u);
  for (std::size_t k = last_icon + 1; k + 1 < click; ++k) {
    EXPECT_TRUE(calls[k].name == "FindWindow" || calls[k].name == "FindWindowEx" ||
                calls[k].name == "GetWindowThreadProcessId")
        << calls[k].name;
  }
  EXPECT_EQ(calls[click + 1].name, "SendMessage");
  EXPECT_EQ(calls[click + 1].msg, kWmLButtonUp);
  EXPECT_EQ(calls[click + 1].window, calls[click].window);
  // The end: the space press on OK, sent, then the window closed, posted.
  ASSERT_GE(calls.size(), 3u);
  const CallRecord* tail = &calls[calls.size() - 3];
  const Hwnd box_ok = tail[0].window;
  EXPECT_EQ(sim.GetClassName(box_ok), "");  // the box is gone by now
  struct Row {
    const char* name;
    Msg msg;
    WParam w;
  };
  const Row expected[] = {{"SendMessage", kWmKeyDown, 0x20},
                          {"SendMessage", kWmKeyUp, 0x20},
                          {"PostMessage", kWmClose, 0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(tail[k].name, expected[k].name) << k;
    EXPECT_EQ(tail[k].msg, expected[k].msg) << k;
    EXPECT_EQ(tail[k].w, expected[k].w) << k;
    EXPECT_EQ(tail[k].l, 0) << k;
  }
  EXPECT_EQ(tail[1].window, box_ok);
}

TEST_F(CheckOnlineTest, AWindowWithFewerThanTenButtonsIsNotTakenAsReady) {
  client->script().im_buttons = 8;  // the chain of ten wraps to the second button
  client->script().online = {"Zed"};
  const double start = sim.Now();
  EXPECT_FALSE(aol::CheckOnline("Zed"));
  EXPECT_NEAR(sim.Now() - start, aol::Limits().window_appears, 0.1);
  for (const auto& r : client->Log()) EXPECT_NE(r.kind, substitute::Received::Kind::kOnlineQuery);
}

TEST_F(CheckOnlineTest, AWindowStillBeingBuiltIsWaitedFor) {
  // Five buttons at first: ten lookups wrap round to the fourth, which is
  // none of the first three, yet no "Available?" button either.
  client->script().im_buttons_at_first = 5;
  client->script().im_rest_delay = 0.5;
  client->script().online = {"Zed"};
  EXPECT_TRUE(aol::CheckOnline("Zed"));
}

TEST_F(CheckOnlineTest, AClientThatNeverAnswersGivesFalseAndClosesTheWindow) {
  client->script().never_answer = true;
  EXPECT_FALSE(aol::CheckOnline("Zed"));
  sim.Yield();
  EXPECT_TRUE(client->ImWindows().empty());
}

}  // namespace

// ---- Only the client's refusal is a refusal; a late answer is still read ----

namespace {

using Sent = std::vector<std::pair<std::string, std::string>>;

TEST_F(InstantMessageTest, AQuestionBoxOfTheUsersThatComesUpAfterTheSendIsNeverPressed) {
  client->script().im_send_delay = 2.0;
  Hwnd question = 0;
  bool answered = false;
  // The user closes a draft while the IM goes out: the client asks them.
  sim.At(sim.Now() + 0.8, [&] {
    question = AsClient([&](auto& c) {
      return sim.ShowQuestionBox(c.frame(), "Do you want to keep this mail?", "America Online",
                                 [&](bool) { answered = true; });
    });
  });
  EXPECT_EQ(aol::SendInstantMessage("$IM_OFF", "Brix Idler"), aol::ImOutcome::kSent);
  sim.RunFor(1);
  EXPECT_EQ(client->InstantMessages(), (Sent{{"$IM_OFF", "Brix Idler"}}));
  ASSERT_NE(question, 0u);
  EXPECT_TRUE(sim.IsWindow(question));
  EXPECT_FALSE(answered);
  for (const CallRecord& call : ProgramCalls()) {
    EXPECT_FALSE(call.name == "PostMessage" && call.msg == kWmKeyDown) << "a key went to a box";
  }
}

struct LateAnswerCase {
  const char* name;
  bool refuses;
  aol::ImOutcome settles_as;
  Sent sent;
};

class LateAnswerTest : public InstantMessageTest,
                       public ::testing::WithParamInterface<LateAnswerCase> {};

// The client takes 15 s, past the 10 s bound: the routine says it does not
// know yet, and a look after the bound reads what the client did.
TEST_P(LateAnswerTest, AnAnswerAfterTheBoundIsReadLater) {
  const LateAnswerCase& c = GetParam();
  client->script().im_send_delay = 15.0;
  if (c.refuses) client->script().refusals["$IM_OFF"] = "You cannot do that now.";
  aol::ImInFlight flight;
  const double start = sim.Now();
  EXPECT_EQ(aol::SendInstantMessage("$IM_OFF", "Brix Idler", &flight), aol::ImOutcome::kUndecided);
  EXPECT_LT(sim.Now() - start, 12.0);
  EXPECT_EQ(aol::SettleInstantMessage(flight), aol::ImOutcome::kUndecided);
  sim.RunFor(start + 16 - sim.Now());
  EXPECT_EQ(aol::SettleInstantMessage(flight), c.settles_as);
  sim.RunFor(0.5);
  EXPECT_EQ(client->InstantMessages(), c.sent);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    AfterTheBound, LateAnswerTest,
    ::testing::Values(
        LateAnswerCase{"Sends", false, aol::ImOutcome::kSent, {{"$IM_OFF", "Brix Idler"}}},
        LateAnswerCase{"Refuses", true, aol::ImOutcome::kNotSent, {}}),
    [](const ::testing::TestParamInfo<LateAnswerCase>& info) {
      return std::string(info.param.name);
    });

// Another of our programs holds the client's turn: the routine waits for
// it, and meanwhile the caller's window goes on ticking.
TEST_F(InstantMessageTest, TheCallersTimerTicksWhileTheRoutineWaitsForTheTurn) {
  const Pid holder = sim.CreateProcess("another brixkit");
  {
    auto scope = sim.AsProcess(holder);
    ASSERT_TRUE(sim.WaitForMutex(
        sim.OpenNamedMutex("Local\\BrixIdler.ClientTurn." + std::to_string(client_pid)), 0));
  }
  int ticks = 0;
  sim.RegisterClass("Ticker", [&](Hwnd w, const Message& m) -> LResult {
    if (m.id == kWmTimer) ++ticks;
    return sim.DefWindowProc(w, m);
  });
  const Hwnd ticker = sim.CreateWindow({"Ticker", "caller", 0, {0, 0, 100, 100}});
  sim.SetTimer(ticker, 1, 1000);
  const double start = sim.Now();
  aol::TurnImsOn();
  EXPECT_NEAR(sim.Now() - start, 10.0, 0.1);  // the wait for the turn, to its bound
  EXPECT_GE(ticks, 9);
  EXPECT_TRUE(client->InstantMessages().empty());
}

}  // namespace
