// The idler window end to end in the simulated desktop, against the
// substitute client, in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "app/away_mode.h"
#include "app/form3.h"
#include "client_fixture.h"
#include "platform/codec.h"

namespace {

using namespace platform;
using app::Form3;
using substitute::Received;
using testing_support::ClientFixture;
namespace lines = app::lines;

// The idler's lines as the room receives them: Windows-1252 bytes written
// out here, not taken from the program, so a slip in a line fails a test.
// ".·´`°·•" is 2E B7 B4 60 B0 B7 95.
const std::string kBanner = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Brix Quorvallianz 2k Idler";
const std::string kShortBanner = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Brix Idler";
const std::string kCredit = "\x2E\xB7\xB4\x60\xB0\xB7\x95 By Zed";
const std::string kStatus = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Status: Idle'n";
const std::string kStopped = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Status: Idle'n Stopped";
const std::string kReasonPrefix = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Reason: ";
const std::string kLoaded = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Now Loaded";
const std::string kUnloaded = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Now Unloaded";
// "°•>> Vyn³°°° • Idler Bot <<•°" and "°•>> UnLøaÐeÐ <<•°".
const std::string kFarewell1 = "\xB0\x95>> Vyn\xB3\xB0\xB0\xB0 \x95 Idler Bot <<\x95\xB0";
const std::string kFarewell2 =
    "\xB0\x95>> UnL\xF8"
    "a\xD0"
    "e\xD0 <<\x95\xB0";

// The reason line for a reason typed in the window (UTF-8).
std::string Reason(std::string_view reason) { return kReasonPrefix + Utf8ToCp1252(reason); }

class IdlerTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    room = OpenRoom("Lobby");
  }

  // Opens the idler window; the load announcement runs first.
  Form3& OpenIdler() {
    form = std::make_unique<Form3>(sim);
    form->Open();
    return *form;
  }

  // Room lines received since `from` (an index into the log), as bytes.
  std::vector<std::string> LinesSince(std::size_t from) const {
    std::vector<std::string> out;
    const auto& log = client->Log();
    for (std::size_t k = from; k < log.size(); ++k) {
      if (log[k].kind == Received::Kind::kRoomLine) out.push_back(Utf8ToCp1252(log[k].text));
    }
    return out;
  }
  std::vector<double> LineTimesSince(std::size_t from) const {
    std::vector<double> out;
    const auto& log = client->Log();
    for (std::size_t k = from; k < log.size(); ++k) {
      if (log[k].kind == Received::Kind::kRoomLine) out.push_back(log[k].time);
    }
    return out;
  }
  std::string Caption(Hwnd window) { return sim.Inspect(window)->text; }
  void Click(Hwnd button) { sim.UserClick(button); }
  // Lets virtual time run up to `time`. A handler started meanwhile may have
  // carried the clock further already (its waits run nested).
  void RunUntil(double time) { sim.RunFor(std::max(0.0, time - sim.Now())); }

  Hwnd room = 0;
  std::unique_ptr<Form3> form;
};

TEST_F(IdlerTest, OpensWithItsControlsAndAnnouncesItself) {
  const double start = sim.Now();
  Form3& f = OpenIdler();
  EXPECT_EQ(client->TranscriptBytes(room), (std::vector<std::string>{kBanner, kCredit, kLoaded}));
  const std::vector<double> times = LineTimesSince(0);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0] - start, 0.0, 0.01);
  EXPECT_NEAR(times[1] - times[0], 0.7, 0.01);
  EXPECT_NEAR(times[2] - times[1], 0.7, 0.01);

  EXPECT_EQ(Caption(f.hwnd()), "Brix  Qvx Idler");
  EXPECT_EQ(Caption(f.Text1()), "Were you goin?");
  EXPECT_EQ(Caption(f.Label1()), "0");
  EXPECT_EQ(Caption(f.Label2()), "0");
  EXPECT_EQ(Caption(f.Label3()), "Seconds");
  EXPECT_EQ(Caption(f.Label4()), "Minutes");
  EXPECT_EQ(Caption(f.Command1()), "Start");
  EXPECT_EQ(Caption(f.Command2()), "Stop");
  EXPECT_EQ(Caption(f.Command3()), "Exit");
  EXPECT_EQ(sim.GetFocus(), f.Command1());
  EXPECT_TRUE(sim.IsWindowVisible(f.hwnd()));
  EXPECT_FALSE(f.Timer1().enabled());
  EXPECT_FALSE(f.Timer2().enabled());
}

TEST_F(IdlerTest, TheLoadAnnouncementRunsBeforeTheWindowIsShown) {
  std::vector<bool> visible_at_line;
  sim.At(sim.Now() + 0.3, [&] { visible_at_line.push_back(sim.IsWindowVisible(form->hwnd())); });
  OpenIdler();
  EXPECT_EQ(visible_at_line, std::vector<bool>{false});
}

TEST_F(IdlerTest, WindowColoursPictureAndTimersAreAsDesigned) {
  Form3& f = OpenIdler();
  for (Hwnd label : {f.Label1(), f.Label2(), f.Label3(), f.Label4()}) {
    EXPECT_EQ(sim.Inspect(label)->text_color, (Color{128, 128, 128}));
    EXPECT_EQ(sim.Inspect(label)->background_color, (Color{0, 0, 0}));
  }
  EXPECT_EQ(sim.Inspect(f.hwnd())->background_color, (Color{0, 0, 0}));
  EXPECT_EQ(sim.Inspect(f.hwnd())->picture, "BACKGROUND");
  EXPECT_EQ(sim.Inspect(f.hwnd())->icon, "APPICON");
  EXPECT_EQ(f.Timer1().interval_ms(), 1000u);
  EXPECT_EQ(f.Timer2().interval_ms(), 60000u);
}

// The layout is in twips, placed at the screen's DPI: 15 twips a pixel at
// 96 DPI, 12 at 120 (XP's "large fonts"), 10 at 144. The counters are wide
// enough for 8 digits at each; the status line runs from under the reason
// to the right edge, above the counters.
struct Layout {
  int dpi;
  Rect client;  // on the screen
  // In the client area:
  Rect text1, command3, command1, label3, label1, label4, label2, command2, status;
};

// A layout shows as its DPI in test names and failures.
void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.dpi << " DPI"; }

class IdlerLayoutTest : public IdlerTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(IdlerLayoutTest, ControlsArePlacedInTwipsAtTheScreensDpi) {
  const Layout& layout = GetParam();
  sim.SetScreenDpi(layout.dpi);
  Form3& f = OpenIdler();
  const Rect client = sim.GetClientRect(f.hwnd());
  EXPECT_EQ(client, layout.client);
  const std::pair<Hwnd, Rect> places[] = {
      {f.Text1(), layout.text1},        {f.Command3(), layout.command3},
      {f.Command1(), layout.command1},  {f.Label3(), layout.label3},
      {f.Label1(), layout.label1},      {f.Label4(), layout.label4},
      {f.Label2(), layout.label2},      {f.Command2(), layout.command2},
      {f.StatusLabel(), layout.status},
  };
  for (const auto& [control, at] : places) {
    const Rect r = sim.GetWindowRect(control);
    EXPECT_EQ((Rect{r.left - client.left, r.top - client.top, r.right - client.left,
                    r.bottom - client.top}),
              at)
        << Caption(control);
  }
}

INSTANTIATE_TEST_SUITE_P(Dpi, IdlerLayoutTest,
                         ::testing::Values(Layout{96,
                                                  {135, 155, 550, 255},
                                                  {104, 0, 281, 33},
                                                  {352, 0, 417, 17},
                                                  {0, 72, 65, 89},
                                                  {72, 72, 121, 89},
                                                  {136, 72, 196, 89},
                                                  {216, 72, 266, 89},
                                                  {285, 72, 345, 89},
                                                  {344, 72, 417, 89},
                                                  {104, 40, 415, 57}},
                                           Layout{120,
                                                  {168, 193, 687, 318},
                                                  {130, 0, 351, 41},
                                                  {440, 0, 521, 21},
                                                  {0, 90, 81, 111},
                                                  {90, 90, 151, 111},
                                                  {170, 90, 245, 111},
                                                  {270, 90, 332, 111},
                                                  {356, 90, 431, 111},
                                                  {430, 90, 521, 111},
                                                  {130, 50, 518, 71}},
                                           Layout{144,
                                                  {202, 232, 825, 382},
                                                  {156, 0, 421, 49},
                                                  {528, 0, 625, 25},
                                                  {0, 108, 97, 133},
                                                  {108, 108, 181, 133},
                                                  {204, 108, 294, 133},
                                                  {324, 108, 399, 133},
                                                  {427, 108, 517, 133},
                                                  {516, 108, 625, 133},
                                                  {156, 60, 622, 85}}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return std::to_string(info.param.dpi);
                         });

TEST_F(IdlerTest, TabRunsStartStopTextBoxExit) {
  Form3& f = OpenIdler();
  std::vector<Hwnd> order{sim.GetFocus()};
  for (int k = 0; k < 4; ++k) {
    sim.UserKey(sim.GetFocus(), kVkTab);
    sim.Yield();
    order.push_back(sim.GetFocus());
  }
  EXPECT_EQ(order,
            (std::vector<Hwnd>{f.Command1(), f.Command2(), f.Text1(), f.Command3(), f.Command1()}));
}

TEST_F(IdlerTest, StartAnnouncesThenTurnsInstantMessagesOff) {
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.RunFor(5);
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?")}));
  const std::vector<double> times = LineTimesSince(mark);
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times[0] - clicked, 0.0, 0.01);
  EXPECT_NEAR(times[1] - times[0], 0.7, 0.01);
  EXPECT_NEAR(times[2] - times[1], 0.7, 0.01);
  // One IM, after the three lines.
  std::vector<Received> ims;
  for (const Received& r : client->Log()) {
    if (r.kind == Received::Kind::kInstantMessage) ims.push_back(r);
  }
  ASSERT_EQ(ims.size(), 1u);
  EXPECT_EQ(ims[0].to, "$IM_OFF");
  EXPECT_EQ(ims[0].text, "Brix Idler");
  EXPECT_GT(ims[0].time, times[2]);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_TRUE(f.Timer1().enabled());
  EXPECT_TRUE(f.Timer2().enabled());
}

TEST_F(IdlerTest, AMinuteAfterStartTheThreeLinesComeAgainAndTheCountersTick) {
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.RunFor(0.001);  // the click is handled: Start's lines and IM go out
  const std::size_t mark = client->Log().size();
  RunUntil(clicked + 60.5);
  EXPECT_EQ(Caption(f.Label2()), "1");
  // About 60: the minute's own announcement runs its 1.4 s of pauses nested
  // in this wait, and the seconds go on counting meanwhile.
  EXPECT_NEAR(std::stod(Caption(f.Label1())), 60, 1.5);
  const std::vector<std::string> got = LinesSince(mark);
  ASSERT_GE(got.size(), 3u);
  // The last three are the minute's announcement (Start's own lines came
  // before, in the first 1.4 s).
  EXPECT_EQ(std::vector<std::string>(got.end() - 3, got.end()),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?")}));
}

TEST(CounterTextTest, CountsPastFiveDigitsStayWholeNumbersInPlainDigits) {
  // A year of idling is 31,536,000 seconds; every count on the way is
  // written in plain digits.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {99999, "99999"},
      {100000, "100000"},
      {1000000, "1000000"},
      {9999999, "9999999"},
      {12345678, "12345678"},
      {31536000, "31536000"},
      {99999999, "99999999"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(app::CounterText(value), text) << text;
}

// The counters keep the time idled on the clock, however many timer
// messages came: a night asleep does not count (nobody is present while the
// machine sleeps), and on waking one announcement comes, not a burst of
// catch-up ones.
TEST_F(IdlerTest, AfterTheMachineSleptTheCountersLeaveTheNightOutAndOneAnnouncementComes) {
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  RunUntil(clicked + 30);
  EXPECT_EQ(Caption(f.Label1()), "30");
  const std::size_t mark = client->Log().size();
  sim.Suspend(8 * 3600);
  const double woke = sim.Now();
  RunUntil(woke + 0.5);
  // The minute and second timers fell due asleep: each fires once on waking.
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?")}));
  EXPECT_EQ(Caption(f.Label2()), "0");  // half a minute idled, whatever the clock jumped
  RunUntil(woke + 20.5);
  EXPECT_EQ(Caption(f.Label1()), "50");
  RunUntil(woke + 40);
  EXPECT_EQ(Caption(f.Label2()), "1");
}

TEST_F(IdlerTest, TheReasonIsReadWhenItsLineIsSent) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(5);
  sim.SendMessageText(f.Text1(), kWmSetText, 0, "");
  sim.UserType(f.Text1(), "out for lunch · back soon");
  sim.RunFor(56);
  std::vector<std::string> got = LinesSince(0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), Reason("out for lunch · back soon"));
  sim.SendMessageText(f.Text1(), kWmSetText, 0, "");
  sim.RunFor(60);
  got = LinesSince(0);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), kReasonPrefix);  // the trailing space stays
}

TEST_F(IdlerTest, StopAnnouncesTurnsInstantMessagesOnAndStartContinuesTheCounters) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(125);
  EXPECT_EQ(Caption(f.Label1()), "125");
  EXPECT_EQ(Caption(f.Label2()), "2");
  const std::size_t mark = client->Log().size();
  Click(f.Command2());
  sim.RunFor(5);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{kShortBanner, kCredit, kStopped}));
  ASSERT_FALSE(client->InstantMessages().empty());
  EXPECT_EQ(client->InstantMessages().back(),
            (std::pair<std::string, std::string>{"$IM_ON", "Brix Idler"}));
  sim.RunFor(100);
  EXPECT_EQ(Caption(f.Label1()), "125");  // stopped: nothing counts
  const double restarted = sim.Now();
  Click(f.Command1());
  RunUntil(restarted + 60.5);
  EXPECT_NEAR(std::stod(Caption(f.Label1())), 185, 1.5);
  EXPECT_EQ(Caption(f.Label2()), "3");
}

TEST_F(IdlerTest, StopWhileNotIdlingAnnouncesAndTurnsInstantMessagesOn) {
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  Click(f.Command2());
  sim.RunFor(5);
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{kShortBanner, kCredit, kStopped}));
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"$IM_ON", "Brix Idler"}}));
  EXPECT_FALSE(f.Timer1().enabled());
  EXPECT_FALSE(f.Timer2().enabled());
  sim.RunFor(65);
  EXPECT_EQ(Caption(f.Label1()), "0");
  EXPECT_EQ(Caption(f.Label2()), "0");
}

TEST_F(IdlerTest, StartWhileIdlingAnnouncesAgainAndKeepsTheTimersRhythm) {
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  const double first = sim.Now();
  Click(f.Command1());
  RunUntil(first + 30.5);
  Click(f.Command1());
  RunUntil(first + 35);
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?"), kBanner, kStatus,
                                      Reason("Were you goin?")}));
  EXPECT_EQ(client->InstantMessages(), (std::vector<std::pair<std::string, std::string>>{
                                           {"$IM_OFF", "Brix Idler"}, {"$IM_OFF", "Brix Idler"}}));
  // The second Start restarts no timer: the minute still falls 60 s after
  // the first, and the seconds count on from where they were.
  RunUntil(first + 59.5);
  EXPECT_EQ(Caption(f.Label2()), "0");
  RunUntil(first + 60.5);
  EXPECT_EQ(Caption(f.Label2()), "1");
  EXPECT_NEAR(std::stod(Caption(f.Label1())), 60, 1.5);
}

TEST_F(IdlerTest, AStopClickedWhileStartWaitsForTheClientRunsInsideThatWait) {
  client->script().im_window_delay = 3.0;  // a slow client
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.At(clicked + 2.0, [&] { Click(f.Command2()); });  // Start is still waiting then
  sim.RunFor(15);
  const std::vector<std::string> got = LinesSince(mark);
  EXPECT_EQ(got, (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?"), kShortBanner,
                                           kCredit, kStopped}));
  EXPECT_FALSE(f.Timer1().enabled());
  // Stop's lines went out while Start was still waiting for its IM window.
  const std::vector<double> times = LineTimesSince(mark);
  ASSERT_EQ(times.size(), 6u);
  EXPECT_LT(times[5], clicked + 1.4 + 3.0);
  const auto ims = client->InstantMessages();
  ASSERT_EQ(ims.size(), 2u);
  for (const auto& im : ims) EXPECT_EQ(im.second, "Brix Idler");
}

TEST_F(IdlerTest, WithNoClientStartReturnsWithinTheBoundAndTheCountersTick) {
  CloseWindow(client->frame());
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.RunFor(0.01);
  // The handler ran nested in that short run: its three lines (1.4 s of
  // pauses) and no wait for an IM window that cannot come.
  EXPECT_LT(sim.Now() - clicked, 1.5);
  RunUntil(clicked + aol::Limits().window_appears + 1);
  EXPECT_EQ(Caption(f.Label1()),
            std::to_string(static_cast<int>(aol::Limits().window_appears + 1)));
  sim.RunFor(60);
  EXPECT_EQ(Caption(f.Label2()), "1");
}

// With the client gone, another program's top-level windows of every class
// on the idler's paths (the keyword box's "Edit" above all) must stay
// untouched: a walk that found no frame looks nothing up under the desktop.
TEST_F(IdlerTest, WithNoClientStartAndStopTouchNoOtherProgramsWindow) {
  CloseWindow(client->frame());
  const Pid other = sim.CreateProcess("notepad");
  const std::vector<std::string> classes = {
      "Edit",      "AOL Toolbar", "_AOL_Toolbar", "_AOL_Combobox", "MDIClient",
      "AOL Child", "RICHCNTL",    "_AOL_Icon",    "_AOL_Listbox",  "_AOL_Static"};
  std::vector<Hwnd> theirs;
  {
    auto scope = sim.AsProcess(other);
    for (const std::string& cls : classes) {
      if (cls != "Edit") {
        sim.RegisterClass(cls,
                          [this](Hwnd w, const Message& m) { return sim.DefWindowProc(w, m); });
      }
      theirs.push_back(sim.CreateWindow({cls, "theirs", 0, {0, 0, 100, 20}}));
      ASSERT_NE(theirs.back(), 0u) << cls;
    }
  }
  Form3& f = OpenIdler();
  sim.ClearCalls();
  Click(f.Command1());
  sim.RunFor(61);
  Click(f.Command2());
  sim.RunFor(10);
  for (const platform::sim::CallRecord& call : ProgramCalls()) {
    EXPECT_FALSE(call.name == "FindWindowEx" && call.window == 0)
        << "looked for a " << call.text << " among the desktop's windows";
    for (std::size_t k = 0; k < theirs.size(); ++k) {
      EXPECT_FALSE(call.window == theirs[k] || call.window2 == theirs[k])
          << call.name << " on another program's " << classes[k] << " window";
    }
  }
  for (Hwnd window : theirs) EXPECT_EQ(TextOf(window), "theirs");
}

TEST_F(IdlerTest, AClientThatHangsDuringStartCostsOneBoundAndGetsNothingMoreInThatHandler) {
  aol::Limits().message_handled = 2.0;
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  const double clicked = sim.Now();
  {
    auto scope = sim.AsProcess(client_pid);
    client->HangAfter(0.3);  // after the banner, before the status line
  }
  // The messages sent to the client so far, looked at as time goes by.
  const auto sends = [&] {
    std::size_t count = 0;
    for (const auto& call : ProgramCalls()) {
      const auto target = sim.Inspect(call.window);
      count += call.name == "SendMessage" && target && target->pid == client_pid ? 1 : 0;
    }
    return count;
  };
  std::vector<std::size_t> seen;
  for (const double at : {0.5, 2.6, 2.8, 4.6, 4.8, 5.3, 5.45, 15.5, 16.0}) {
    sim.At(clicked + at, [&] { seen.push_back(sends()); });
  }
  sim.ClearCalls();
  Click(f.Command1());
  RunUntil(clicked + 16);
  // (A send counts from when it starts.) The no-op the client answers, then
  // the banner's four messages: the entry box read (its length and text:
  // what the user may have half typed), the line and Enter. The status
  // line's first message, at 0.7 s, gets no answer within its 2 s: nothing
  // more goes to the client in Start, neither that line's Enter, nor the
  // reason line, nor the IM switch's no-op or keyword, which would all wait
  // in its queue. After Start, the retry ticks ask every 5 s (a no-op each)
  // whether the client answers again, to switch IMs off then.
  EXPECT_EQ(seen, (std::vector<std::size_t>{5, 6, 6, 6, 6, 6, 6, 8, 8}));
  EXPECT_EQ(LinesSince(mark), std::vector<std::string>{kBanner});
  // The counters kept the time while the thread was blocked in the sends:
  // the ticks that fell due then were lost, the seconds were not.
  RunUntil(clicked + 20.5);
  EXPECT_EQ(Caption(f.Label1()), "20");
  RunUntil(clicked + 30.5);
  EXPECT_EQ(Caption(f.Label1()), "30");

  // Stop still stops, though nothing reaches the client.
  Click(f.Command2());
  RunUntil(clicked + 31);
  const std::string held = Caption(f.Label1());
  RunUntil(clicked + 45);
  EXPECT_EQ(Caption(f.Label1()), held);
  EXPECT_FALSE(f.Timer1().enabled());

  // Exit ends the program at once: its no-op returns after a tenth of a
  // second (the client is deemed hung by now), and neither its lines nor
  // the farewells of the close it makes (in the same handler) are sent.
  const double exit_clicked = sim.Now();
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_FALSE(f.Alive());
  EXPECT_NEAR(sim.Now() - exit_clicked, 0.1, 0.01);
  EXPECT_TRUE(client->InstantMessages().empty());
  EXPECT_EQ(LinesSince(mark).size(), 1u);
  aol::Limits() = aol::WaitLimits();
}

// A client that freezes for 150 s and wakes. Windows keeps a message whose
// sender gave up waiting in the client's queue, and the client handles it on
// waking: so what the idler sends meanwhile must be only its no-op asks, or
// the room would get every missed line in one burst and stray IM windows
// would open. Both Start (clicked again) and the minute ticks fall in the
// freeze.
TEST_F(IdlerTest, AClientFrozenFor150SecondsIsAskedOnlyForNothingAndWakesToOneAnnouncement) {
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  RunUntil(clicked + 3);  // Start's lines and its $IM_OFF went out
  ASSERT_EQ(client->InstantMessages().size(), 1u);
  const std::size_t mark = client->Log().size();
  const double frozen = sim.Now() + 2;
  {
    auto scope = sim.AsProcess(client_pid);
    client->HangFor(2, 150);
  }
  sim.ClearCalls();
  sim.At(frozen + 30, [&] { Click(f.Command1()); });  // the user clicks Start again
  RunUntil(frozen + 150);
  // Every message that reached for the client while it was frozen: only no-ops.
  std::vector<std::string> sent;
  for (const auto& call : ProgramCalls()) {
    const auto target = sim.Inspect(call.window);
    if (call.name != "SendMessage" || !target || target->pid != client_pid) continue;
    if (call.time < frozen || call.time >= frozen + 150) continue;
    sent.push_back(call.msg == kWmNull ? "WM_NULL" : "message " + std::to_string(call.msg));
  }
  // Start's and the two minute ticks' asks; Start's IM switch asks no more.
  EXPECT_EQ(sent, (std::vector<std::string>{"WM_NULL", "WM_NULL", "WM_NULL"}));
  EXPECT_TRUE(LinesSince(mark).empty());
  // Awake: the next minute's announcement, once, and no IM window it did
  // not ask for (IMs are off already: the tick asks for none).
  RunUntil(clicked + 181);
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?")}));
  for (std::size_t k = mark; k < client->Log().size(); ++k) {
    EXPECT_NE(client->Log()[k].kind, Received::Kind::kWindowOpened) << client->Log()[k].text;
    EXPECT_NE(client->Log()[k].kind, Received::Kind::kKeyword) << client->Log()[k].text;
  }
  EXPECT_EQ(client->InstantMessages().size(), 1u);
  EXPECT_EQ(Caption(f.Label2()), "3");
}

TEST_F(IdlerTest, ClosingTheWindowDuringAWaitEndsTheProgramCleanly) {
  client->script().im_window_delay = 5.0;
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.At(clicked + 1.0, [&] { sim.PostMessage(f.hwnd(), kWmClose, 0, 0); });
  const int code = sim.RunMessageLoop();
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(f.Alive());
  // Start had sent two lines when the close came; the farewells follow, and
  // nothing of Start's comes after them.
  EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{kBanner, kStatus, kFarewell1, kFarewell2}));
  EXPECT_LT(sim.Now() - clicked, 3.0);
  EXPECT_TRUE(client->InstantMessages().empty());
}

TEST_F(IdlerTest, ExitSaysGoodbyeClosesTheWindowAndEndsTheProgram) {
  Form3& f = OpenIdler();
  const std::size_t mark = client->Log().size();
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_FALSE(f.Alive());
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{kBanner, kCredit, kUnloaded, kFarewell1, kFarewell2}));
  // Exit's lines 0.7 s apart; the farewells follow at once as the window closes.
  const std::vector<double> times = LineTimesSince(mark);
  const double gaps[] = {0.7, 0.7, 0.0, 0.7};
  ASSERT_EQ(times.size(), 5u);
  for (std::size_t k = 1; k < times.size(); ++k) {
    EXPECT_NEAR(times[k] - times[k - 1], gaps[k - 1], 0.01);
  }
}

TEST_F(IdlerTest, TheFarewellsAndEveryOtherLineUseTheirOwnCharacters) {
  struct Case {
    std::string_view line;     // the program's
    const std::string& bytes;  // written out above
  };
  const Case cases[] = {
      {lines::kBanner, kBanner},       {lines::kShortBanner, kShortBanner},
      {lines::kCredit, kCredit},       {lines::kStatus, kStatus},
      {lines::kStopped, kStopped},     {lines::kReasonPrefix, kReasonPrefix},
      {lines::kLoaded, kLoaded},       {lines::kUnloaded, kUnloaded},
      {lines::kFarewell1, kFarewell1}, {lines::kFarewell2, kFarewell2},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.line), c.bytes);
}

}  // namespace

// ---- The Instant Message state follows the last button ----

namespace {

using Ims = std::vector<std::pair<std::string, std::string>>;

TEST_F(IdlerTest, StartLeavesTheUsersHalfWrittenImAloneAndSendsItsOwn) {
  AsClient([](auto& c) { return c.send_im_windows().OpenDraft("Friend", "half-written"); });
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(5);
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  const std::vector<Hwnd> ims = client->ImWindows();
  ASSERT_EQ(ims.size(), 1u);
  EXPECT_EQ(Caption(sim.FindWindowEx(ims[0], 0, "_AOL_Edit")), "Friend");
  EXPECT_EQ(Caption(sim.FindWindowEx(ims[0], 0, "RICHCNTL")), "half-written");
}

struct StopCase {
  const char* name;
  double stop_after;  // seconds after Start
  Ims expected;
};

class IdlerStopTest : public IdlerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(IdlerStopTest, TheLastButtonDecidesTheImState) {
  const StopCase& c = GetParam();
  client->script().im_window_delay = 1.0;
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.At(clicked + c.stop_after, [&] { Click(f.Command2()); });
  RunUntil(clicked + 20);
  EXPECT_EQ(client->InstantMessages(), c.expected);
  EXPECT_TRUE(client->ImWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(
    StopAfterStart, IdlerStopTest,
    ::testing::Values(
        // Stop during Start's lines: Start's switch never begins.
        StopCase{"StopAt300ms", 0.3, {{"$IM_ON", "Brix Idler"}}},
        // Stop while Start's switch waits for the client: it runs after it.
        StopCase{"StopAt1500ms", 1.5, {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}},
        StopCase{"StopAt5s", 5.0, {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

struct EndingCase {
  const char* name;
  bool close_box;
  double after;  // seconds after Start
  Ims expected;
};

class IdlerEndingTest : public IdlerTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(IdlerEndingTest, ExitOrTheCloseBoxWhileIdlingSwitchesImsBackOnBeforeTheProgramEnds) {
  const EndingCase& c = GetParam();
  client->script().im_window_delay = 1.0;
  Form3& f = OpenIdler();
  const std::size_t lines = client->Log().size();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.At(clicked + c.after, [&] {
    if (c.close_box) {
      sim.PostMessage(f.hwnd(), kWmClose, 0, 0);
    } else {
      Click(f.Command3());
    }
  });
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_FALSE(f.Alive());
  EXPECT_EQ(client->InstantMessages(), c.expected);
  EXPECT_TRUE(client->ImWindows().empty());
  // The farewells went out before the switch back on.
  const std::vector<std::string> said = LinesSince(lines);
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.back(), kFarewell2);
  double farewell = 0;
  double im_on = 0;
  for (std::size_t k = lines; k < client->Log().size(); ++k) {
    const Received& r = client->Log()[k];
    if (r.kind == Received::Kind::kRoomLine) farewell = r.time;
    if (r.kind == Received::Kind::kInstantMessage && r.to == "$IM_ON") im_on = r.time;
  }
  if (!c.expected.empty()) {
    EXPECT_LT(farewell, im_on);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, IdlerEndingTest,
    ::testing::Values(
        EndingCase{"Exit", false, 10, {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}},
        EndingCase{"CloseBox", true, 10, {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}},
        // While Start's $IM_OFF waits for its window: it goes out, then $IM_ON.
        EndingCase{"CloseBoxDuringTheSwitch",
                   true,
                   1.6,
                   {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}},
        EndingCase{"ExitDuringTheSwitch",
                   false,
                   1.6,
                   {{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}},
        // Before Start's switch began: no $IM_OFF went out, so no $IM_ON.
        EndingCase{"CloseBoxDuringTheLines", true, 0.3, {}}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// The client is not running when the idler opens; the user starts it later.
class IdlerWithoutClientTest : public IdlerTest {
 protected:
  void SetUp() override {}
};

TEST_F(IdlerWithoutClientTest, ImsGoOffAtTheFirstMinuteTickWithAClient) {
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  RunUntil(clicked + 30);
  StartClient();  // the user signs on
  OpenRoom("Lobby");
  RunUntil(clicked + 59);
  EXPECT_TRUE(client->InstantMessages().empty());
  RunUntil(clicked + 65);
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  RunUntil(clicked + 125);  // once out, not again
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}}));
}

TEST_F(IdlerWithoutClientTest, ExitWithoutAnImOffGoneOutSendsNoImOn) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(61);
  StartClient();  // only after the last minute tick the idler sees
  OpenRoom("Lobby");
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_TRUE(client->InstantMessages().empty());
}

}  // namespace

// ---- The IMs end as the last button says, whatever the client does ----

namespace {

using Ims = std::vector<std::pair<std::string, std::string>>;
const Ims kOffThenOn{{"$IM_OFF", "Brix Idler"}, {"$IM_ON", "Brix Idler"}};

// The idler's own box, telling the user that IMs stay off.
Hwnd IdlerBox(platform::sim::SimPlatform& sim) {
  return sim.FindWindow("#32770", std::string_view("Brix  Qvx Idler"));
}

// Looks for the idler's box every second for the next 200 s; the user reads
// it (its text goes to `told`) and presses OK 2 s after it shows. A box
// nobody pressed would keep the program waiting for ever.
void AnswerIdlerBox(platform::sim::SimPlatform& sim, std::string& told) {
  // Each look schedules the next as a copy of itself: no function holds
  // itself, so nothing is left behind when the test ends.
  struct Look {
    platform::sim::SimPlatform* sim;
    std::string* told;
    int left;
    void operator()() const {
      const Hwnd box = IdlerBox(*sim);
      if (box != 0 && told->empty()) {
        *told = sim->Inspect(sim->FindWindowEx(box, sim->FindWindowEx(box, 0, "Static"), "Static"))
                    ->text;
        platform::sim::SimPlatform* s = sim;
        sim->At(sim->Now() + 2,
                [s, box] { s->UserClick(s->FindWindowEx(box, 0, "Button", "OK")); });
      }
      if (left > 0) sim->At(sim->Now() + 1, Look{sim, told, left - 1});
    }
  };
  sim.At(sim.Now() + 1, Look{&sim, &told, 200});
}

TEST_F(IdlerTest, AClientBusyWhenStoppedArrivesGetsImOnOnceItAnswersAgain) {
  client->script().busy_on_lines = {{"Stopped", 3.0}};
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(10);
  const double stopped = sim.Now();
  Click(f.Command2());
  RunUntil(stopped + 30);
  EXPECT_EQ(client->InstantMessages(), kOffThenOn);
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_EQ(Caption(f.StatusLabel()), "Client found, IMs on");
}

TEST_F(IdlerTest, AClientBusyWhenNowUnloadedArrivesStillGetsImOnBeforeTheProgramEnds) {
  client->script().busy_on_lines = {{"Now Unloaded", 12.0}};
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(10);
  std::string told;
  AnswerIdlerBox(sim, told);
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_FALSE(f.Alive());
  EXPECT_EQ(client->InstantMessages(), kOffThenOn);
  EXPECT_EQ(told, "");
}

// The client sends Start's $IM_OFF 15 s after the click on send, past the
// 10 s bound: it went out all the same, so Exit switches IMs back on.
TEST_F(IdlerTest, AnImOffSentAfterTheBoundCountsAsGoneOut) {
  client->script().im_send_delay = 15.0;
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(30);
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  EXPECT_EQ(Caption(f.StatusLabel()), "Client found, IMs off");
  std::string told;
  AnswerIdlerBox(sim, told);
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_EQ(client->InstantMessages(), kOffThenOn);
  EXPECT_EQ(told, "");
}

// The client takes 15 s over each IM and refuses $IM_OFF. Stop is pressed
// while Start's $IM_OFF is still unanswered: once the refusal is read, Stop's
// $IM_ON goes out at once, not a minute later.
TEST_F(IdlerTest, ARefusalReadAfterTheBoundLetsTheNextButtonsSwitchGoAtOnce) {
  client->script().im_send_delay = 15.0;
  client->script().refusals["$IM_OFF"] = "You cannot do that now.";
  Form3& f = OpenIdler();
  const double clicked = sim.Now();
  Click(f.Command1());
  sim.At(clicked + 5, [&] { Click(f.Command2()); });
  RunUntil(clicked + 50);
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_ON", "Brix Idler"}}));
  EXPECT_TRUE(client->ImWindows().empty());
  EXPECT_EQ(sim.FindWindow("#32770", std::string_view("America Online")), 0u);
}

// Another of our programs (a brixkit batch) drives the client for 25 s
// from the moment Exit is pressed: the idler keeps trying, saying so, and
// $IM_ON goes out after.
TEST_F(IdlerTest, ExitWaitsOutAnotherProgramHoldingTheClientsTurn) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(10);
  const Pid holder = sim.CreateProcess("brixkit batch");
  std::uint32_t turn = 0;
  const std::string name = "Local\\BrixIdler.ClientTurn." + std::to_string(client_pid);
  const double exit_at = sim.Now();
  {
    auto scope = sim.AsProcess(holder);
    turn = sim.OpenNamedMutex(name);
    ASSERT_TRUE(sim.WaitForMutex(turn, 0));
  }
  sim.At(exit_at + 25, [&] {
    auto scope = sim.AsProcess(holder);
    sim.ReleaseMutex(turn);
  });
  std::string waiting;
  sim.At(exit_at + 20, [&] { waiting = Caption(f.StatusLabel()); });
  std::string told;
  AnswerIdlerBox(sim, told);
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_GT(sim.Now(), exit_at + 25);
  EXPECT_EQ(waiting.rfind("Turning IMs back on: ", 0), 0u) << waiting;
  EXPECT_EQ(client->InstantMessages(), kOffThenOn);
  EXPECT_EQ(told, "");
}

// The client stops opening IM windows after Start's $IM_OFF: Exit tries
// $IM_ON for about a minute, then tells the user before the program ends.
TEST_F(IdlerTest, WhenImOnCannotGoOutTheUserIsToldBeforeTheProgramEnds) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(10);
  ASSERT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  client->script().ignore_im_links = true;
  const double exit_at = sim.Now();
  std::string waiting;
  sim.At(exit_at + 30, [&] { waiting = Caption(f.StatusLabel()); });
  std::string told;
  bool alive_while_told = false;
  AnswerIdlerBox(sim, told);
  std::function<void()> watch = [&] {
    if (told.empty()) {
      sim.At(sim.Now() + 0.5, watch);
      return;
    }
    alive_while_told = f.Alive();  // the window stays while the box is up
  };
  sim.At(exit_at + 1, watch);
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_FALSE(f.Alive());
  EXPECT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  EXPECT_EQ(waiting.rfind("Turning IMs back on: ", 0), 0u) << waiting;
  EXPECT_EQ(told,
            "Your Instant Messages are still turned off: the client did not let the idler turn "
            "them back on.\n\nIn the client, send an Instant Message to $IM_ON (any text) to "
            "turn them on again.");
  EXPECT_TRUE(alive_while_told);
  EXPECT_GT(sim.Now(), exit_at + 55);
  EXPECT_LT(sim.Now(), exit_at + 100);
}

// The user quit the client after Start: its IMs went with it, and Exit has
// nothing to undo: no wait, no box.
TEST_F(IdlerTest, ExitAfterTheClientHasEndedEndsAtOnce) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(10);
  ASSERT_EQ(client->InstantMessages(), (Ims{{"$IM_OFF", "Brix Idler"}}));
  sim.KillProcess(client_pid);
  std::string told;
  AnswerIdlerBox(sim, told);
  const double exit_at = sim.Now();
  Click(f.Command3());
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_LT(sim.Now() - exit_at, 1.0);
  EXPECT_EQ(told, "");
}

// ---- The status line ----

TEST_F(IdlerWithoutClientTest, StartWithNoClientSaysSoAtOnce) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(0.1);
  EXPECT_EQ(Caption(f.StatusLabel()), "No client running: nothing is sent");
  StartClient();
  OpenRoom("Lobby");
  sim.RunFor(65);
  EXPECT_EQ(Caption(f.StatusLabel()), "Client found, IMs off");
}

TEST_F(IdlerTest, AClientThatDoesNotAnswerIsShownSo) {
  Form3& f = OpenIdler();
  AsClient([](auto& c) {
    c.HangAfter(0);
    return 0;
  });
  Click(f.Command1());
  sim.RunFor(12);
  EXPECT_EQ(Caption(f.StatusLabel()), "Client not answering: waiting");
}

// ---- The user's half-typed room line ----

TEST_F(IdlerTest, TheAnnouncementPutsBackWhatTheUserHadHalfTyped) {
  const Hwnd entry = sim.FindWindowEx(room, sim.FindWindowEx(room, 0, "RICHCNTL"), "RICHCNTL");
  Form3& f = OpenIdler();
  AsClient([&](auto& c) {
    c.core().SetText(entry, "brb in 5, don");
    return 0;
  });
  const std::size_t from = client->Log().size();
  Click(f.Command1());
  sim.RunFor(3);
  EXPECT_EQ(LinesSince(from),
            (std::vector<std::string>{kBanner, kStatus, Reason("Were you goin?")}));
  EXPECT_EQ(TextOf(entry), "brb in 5, don");
}

// ---- Three behaviours of the window ----

// A minute tick that Windows queued before Stop's timers went off is
// dropped: after Stop only Stop's own lines reach the room.
TEST_F(IdlerTest, AMinuteTickQueuedWhenStopIsPressedSaysNothing) {
  Form3& f = OpenIdler();
  Click(f.Command1());
  sim.RunFor(30);
  const std::size_t from = client->Log().size();
  Click(f.Command2());
  sim.PostMessage(f.hwnd(), kWmTimer, 2, 0);
  sim.RunFor(10);
  EXPECT_EQ(LinesSince(from), (std::vector<std::string>{kShortBanner, kCredit, kStopped}));
  EXPECT_EQ(Caption(f.Label2()), "0");
}

TEST_F(IdlerTest, ASecondCloseWhileTheFarewellsGoOutSendsThemOnce) {
  Form3& f = OpenIdler();
  const std::size_t from = client->Log().size();
  sim.PostMessage(f.hwnd(), kWmClose, 0, 0);
  sim.At(sim.Now() + 0.3, [&] { sim.PostMessage(f.hwnd(), kWmClose, 0, 0); });
  EXPECT_EQ(sim.RunMessageLoop(), 0);
  EXPECT_EQ(LinesSince(from), (std::vector<std::string>{kFarewell1, kFarewell2}));
}

// 30 s idle, 20 s stopped, then idle again: 29 s later the seconds
// counter shows 59, not 79.
TEST_F(IdlerTest, TheTimeBetweenAStopAndAStartIsNotCounted) {
  Form3& f = OpenIdler();
  const double start = sim.Now();
  Click(f.Command1());
  sim.At(start + 30, [&] { Click(f.Command2()); });
  sim.At(start + 50, [&] { Click(f.Command1()); });
  RunUntil(start + 79.5);
  EXPECT_EQ(Caption(f.Label1()), "59");
}

}  // namespace
