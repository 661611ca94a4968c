// A week of idling in virtual time, beside a client that freezes and wakes,
// hangs for good and is restarted, and vanishes for a while, with the user
// pressing Stop and Start each day and the machine asleep each night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/form3.h"
#include "client_fixture.h"
#include "platform/codec.h"

namespace {

using namespace platform;
using app::Form3;
using platform::sim::CallRecord;
using platform::sim::SimPlatform;
using substitute::Received;
using testing_support::ClientFixture;

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
// ".·´`°·• Status: Idle'n" as the room's bytes.
const std::string kStatus = "\x2E\xB7\xB4\x60\xB0\xB7\x95 Status: Idle'n";

class IdlerWeekTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    OpenRoom("Lobby");
    clients.push_back({client_pid, client.get()});
  }

  // The client is ended (killed), and a new one starts after `gone` seconds.
  void Restart(double gone) {
    sim.KillProcess(client_pid);
    Advance(gone);
    client_pid = sim.CreateProcess("client");
    retired.push_back(std::move(client));
    StartClient();
    OpenRoom("Lobby");
    clients.push_back({client_pid, client.get()});
  }

  // Lets virtual time run to `time`, counting the idled time as it goes.
  void RunUntil(double time) {
    const double from = sim.Now();
    sim.RunFor(std::max(0.0, time - sim.Now()));
    if (idling) idled += sim.Now() - from;
    CheckCalls();
  }
  void Advance(double seconds) { RunUntil(sim.Now() + seconds); }

  // Start counts from the click, Stop stops there.
  void Press(Hwnd button, bool start) {
    idling = start;
    const double from = sim.Now();
    sim.UserClick(button);
    sim.RunFor(0.001);
    if (idling) idled += sim.Now() - from;
    if (start) starts.push_back(from);
    last_button_wants = start ? "$IM_OFF" : "$IM_ON";
  }

  // Every window the program touched is its own or a client's (an older
  // client's, gone, reads as no window), and never the other program's.
  void CheckCalls() {
    for (const CallRecord& call : ProgramCalls()) {
      for (Hwnd window : {call.window, call.window2}) {
        if (window == 0 || window == platform::kHwndTop) continue;
        const auto state = sim.Inspect(window);
        if (!state) continue;
        const bool ours = state->pid == SimPlatform::kProgramPid;
        const bool a_clients = std::any_of(clients.begin(), clients.end(),
                                           [&](const auto& c) { return c.pid == state->pid; });
        EXPECT_TRUE(ours || a_clients)
            << call.name << " at " << call.time << " on a window of " << state->pid;
      }
    }
    sim.ClearCalls();
  }

  std::string Caption(Hwnd window) { return sim.Inspect(window)->text; }

  struct Instance {
    Pid pid;
    substitute::SubstituteClient* client;
  };
  std::vector<Instance> clients;
  std::vector<std::unique_ptr<substitute::SubstituteClient>> retired;
  bool idling = false;
  double idled = 0;  // on the clock, asleep left out
  std::vector<double> starts;
  std::string last_button_wants;
};

TEST_F(IdlerWeekTest, SevenDaysBesideAClientThatHangsRecoversRestartsAndVanishes) {
  // Another program's window of the class the keyword box has.
  const Pid other = sim.CreateProcess("notepad");
  Hwnd theirs = 0;
  {
    auto scope = sim.AsProcess(other);
    theirs = sim.CreateWindow({"Edit", "theirs", 0, {0, 0, 100, 20}});
  }
  Form3 form(sim);
  form.Open();
  sim.ClearCalls();
  Press(form.Command1(), true);

  // Spans in which the client answers and the idler idles: each minute in
  // them gets its announcement.
  std::vector<std::pair<double, double>> healthy;
  std::optional<SimPlatform::Holdings> held;
  std::vector<double> wakes;
  const auto check_ims = [&](const char* when) {
    const auto ims = client->InstantMessages();
    ASSERT_FALSE(ims.empty()) << when;
    EXPECT_EQ(ims.back().first, last_button_wants) << when;
  };
  const double t0 = sim.Now();
  for (int day = 0; day < 7; ++day) {
    const double d = t0 + day * kDay;
    const double woke = sim.Now();
    RunUntil(d + 1 * kHour);
    healthy.emplace_back(woke + 2, sim.Now());
    AsClient([](auto& c) { c.HangFor(0, 150); });  // a freeze, then it wakes
    RunUntil(d + 3 * kHour);
    healthy.emplace_back(d + 1 * kHour + 155, sim.Now());
    Press(form.Command2(), false);
    Advance(20);
    check_ims("after Stop");
    RunUntil(d + 3 * kHour + 600);
    Press(form.Command1(), true);
    Advance(20);
    check_ims("after Start");
    const double started = sim.Now();
    RunUntil(d + 6 * kHour);
    healthy.emplace_back(started, sim.Now());
    Restart(20 * 60);  // the client vanishes for 20 minutes
    const double back = sim.Now();
    RunUntil(d + 12 * kHour);
    healthy.emplace_back(back + 2, sim.Now());
    // A new client signs on with IMs on: the idler switches them off again.
    check_ims("after the client came back");
    AsClient([](auto& c) { c.HangAfter(0); });  // for good: the user ends it later
    RunUntil(d + 12.5 * kHour);
    Restart(60);
    const double restarted = sim.Now();
    RunUntil(d + 20 * kHour);
    healthy.emplace_back(restarted + 2, sim.Now());
    check_ims("after the client was restarted");

    // The counters agree with the clock, the nights asleep left out. Each
    // night also leaves out the part of a second between the last count and
    // falling asleep: the idler cannot tell when in that gap sleep began.
    EXPECT_NEAR(std::stod(Caption(form.Label1())), idled, 1.0 + day) << "day " << day;
    EXPECT_EQ(Caption(form.Label2()), std::to_string(static_cast<long long>(std::floor(
                                          std::round(std::stod(Caption(form.Label1()))) / 60))))
        << "day " << day;
    // Memory flat: from the second day on, the program holds what it held
    // at the end of the first.
    const SimPlatform::Holdings now = sim.HoldingsOf(SimPlatform::kProgramPid);
    if (!held) held = now;
    EXPECT_EQ(now.windows, held->windows) << "day " << day;
    EXPECT_EQ(now.timers, held->timers) << "day " << day;
    EXPECT_EQ(now.handles, held->handles) << "day " << day;
    sim.Suspend(4 * kHour);  // the night
    wakes.push_back(sim.Now());
  }
  EXPECT_EQ(held->timers, 2u);
  EXPECT_EQ(held->handles, 0u);
  EXPECT_NEAR(idled, 7 * 20 * kHour - 7 * 600, 60);

  // Every status line, from every client the week had: Start's own
  // announcement and each minute's.
  std::vector<double> said;
  for (const Instance& instance : clients) {
    for (const Received& r : instance.client->Log()) {
      if (r.kind == Received::Kind::kRoomLine && Utf8ToCp1252(r.text) == kStatus) {
        said.push_back(r.time);
      }
    }
  }
  std::sort(said.begin(), said.end());
  // One a minute at most: never a burst. On waking, the minute timer fires
  // once and then keeps its old rhythm, so the tick after the waking one
  // may come sooner, but never in the same breath.
  for (std::size_t k = 1; k < said.size(); ++k) {
    const bool after_waking = std::any_of(wakes.begin(), wakes.end(), [&](double w) {
      return said[k - 1] >= w && said[k - 1] < w + 2;
    });
    ASSERT_GE(said[k] - said[k - 1], after_waking ? 3.0 : 59.0) << "at " << said[k];
  }
  // None lost while the client answered: no minute of a healthy span goes
  // without one.
  for (const auto& [from, to] : healthy) {
    ASSERT_LT(from, to);
    std::vector<double> in = {from};
    for (double t : said) {
      if (t >= from && t <= to) in.push_back(t);
    }
    in.push_back(to);
    for (std::size_t k = 1; k < in.size(); ++k) {
      EXPECT_LE(in[k] - in[k - 1], 62.0) << "a minute without its announcement at " << in[k - 1]
                                         << " in the span " << from << " to " << to;
    }
  }
  EXPECT_EQ(TextOf(theirs), "theirs");
}

}  // namespace
