// The simulated desktop's Sleep: the sleeping program's own messages and
// timers wait, while the other programs go on in virtual time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"

namespace {

using namespace platform;
using platform::sim::SimPlatform;

constexpr Msg kPing = kWmUser + 7;

TEST(SimSleep, OtherProgramsRunWhileTheSleepersOwnMessagesAndTimersWait) {
  SimPlatform sim;
  ScopedPlatform use(sim);
  std::vector<std::string> seen;
  const auto recorder = [&](const std::string& who) {
    return [&seen, &sim, who](Hwnd window, const Message& message) -> LResult {
      if (message.id == kPing) seen.push_back(who + " ping");
      if (message.id == kWmTimer) seen.push_back(who + " tick");
      return sim.DefWindowProc(window, message);
    };
  };
  sim.RegisterClass("Sleeper", recorder("program"));
  const Hwnd own = sim.CreateWindow({"Sleeper", "", 0, {0, 0, 10, 10}});
  const Pid other = sim.CreateProcess("other");
  Hwnd theirs = 0;
  {
    auto scope = sim.AsProcess(other);
    sim.RegisterClass("Other", recorder("other"));
    theirs = sim.CreateWindow({"Other", "", 0, {0, 0, 10, 10}});
    sim.SetTimer(theirs, 1, 300);
  }
  sim.SetTimer(own, 1, 100);
  sim.PostMessage(own, kPing, 0, 0);
  sim.PostMessage(theirs, kPing, 0, 0);
  sim.At(sim.Now() + 0.5, [&] { seen.push_back("outside"); });
  const double start = sim.Now();
  sim.Sleep(1.0);
  EXPECT_DOUBLE_EQ(sim.Now(), start + 1.0);
  EXPECT_EQ(seen, (std::vector<std::string>{"other ping", "other tick", "outside", "other tick",
                                            "other tick"}));
  seen.clear();
  sim.Yield();
  // The program's ping kept its place; its late timer fires once.
  EXPECT_EQ(seen, (std::vector<std::string>{"program ping", "program tick"}));
}

TEST(SimSleep, ANonPositiveSleepReturnsAtOnce) {
  SimPlatform sim;
  const double start = sim.Now();
  sim.Sleep(0);
  sim.Sleep(-1);
  EXPECT_EQ(sim.Now(), start);
}

}  // namespace
