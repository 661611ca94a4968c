// Painting in the simulated desktop, as tests/wine/redraw_check.cpp saw it
// under Wine: a list box on screen waits for a paint after each change of
// its entries, WM_SETREDRAW and RedrawWindow change that, and the paint
// comes when the program next handles its messages.
#include <gtest/gtest.h>

#include <string>

#include "platform/sim/sim_platform.h"

namespace {

using namespace platform;
using platform::sim::SimPlatform;

constexpr std::uint32_t kRedrawAll = kRdwErase | kRdwFrame | kRdwInvalidate | kRdwAllChildren;

class SimPaintTest : public ::testing::Test {
 protected:
  SimPaintTest() {
    sim.RegisterClass("Host", [this](Hwnd h, const Message& m) { return sim.DefWindowProc(h, m); });
    top = sim.CreateWindow({"Host", "host", 0, {40, 40, 420, 420}});
    list = sim.CreateWindow({"ListBox", "", top, {10, 10, 390, 210}, 1});
    combo = sim.CreateWindow({"ComboBox", "", top, {10, 230, 390, 260}, 2});
  }
  void Add(Hwnd box, Msg msg, const std::string& text) { sim.SendMessageText(box, msg, 0, text); }
  bool NeedsPaint(Hwnd window) const { return sim.Inspect(window)->needs_paint; }
  std::uint64_t Paints() const { return sim.Inspect(list)->paints; }

  SimPlatform sim;
  ScopedPlatform use{sim};
  Hwnd top = 0;
  Hwnd list = 0;
  Hwnd combo = 0;
};

TEST_F(SimPaintTest, AListBoxOnScreenIsPaintedOnceAfterEachChangeWhenTheLoopRuns) {
  Add(list, kLbAddString, "one");
  EXPECT_TRUE(NeedsPaint(list));
  EXPECT_EQ(Paints(), 0u);  // the paint waits for the message loop
  sim.Yield();
  EXPECT_EQ(Paints(), 1u);
  EXPECT_FALSE(NeedsPaint(list));
  for (int k = 0; k < 5; ++k) {
    Add(list, kLbAddString, "more");
    sim.Yield();
  }
  EXPECT_EQ(Paints(), 6u);
}

TEST_F(SimPaintTest, WithRedrawOffTheBoxStaysVisibleAndUnpaintedUntilRedrawComesBack) {
  sim.SendMessage(list, kWmSetRedraw, 0, 0);
  EXPECT_TRUE(sim.IsWindowVisible(list));
  for (int k = 0; k < 5; ++k) {
    Add(list, kLbAddString, "quiet");
    sim.Yield();
  }
  EXPECT_EQ(Paints(), 0u);
  EXPECT_FALSE(NeedsPaint(list));
  sim.SendMessage(list, kWmSetRedraw, 1, 0);
  EXPECT_TRUE(NeedsPaint(list));  // its entries changed meanwhile
  sim.Yield();
  EXPECT_EQ(Paints(), 1u);

  // Off and on again with nothing added: nothing to paint.
  sim.SendMessage(list, kWmSetRedraw, 0, 0);
  sim.SendMessage(list, kWmSetRedraw, 1, 0);
  EXPECT_FALSE(NeedsPaint(list));

  sim.RedrawWindow(list, kRedrawAll);
  EXPECT_TRUE(NeedsPaint(list));
  sim.Yield();
  EXPECT_EQ(Paints(), 2u);
}

TEST_F(SimPaintTest, AComboBoxsEntriesMarkNothingOnScreen) {
  Add(combo, kCbAddString, "red");
  EXPECT_FALSE(NeedsPaint(combo));
}

TEST_F(SimPaintTest, DefWindowProcsRedrawOffHidesTheWindowAndItsChildrenFromIsWindowVisible) {
  Add(list, kLbAddString, "waiting");
  sim.SendMessage(top, kWmSetRedraw, 0, 0);
  EXPECT_FALSE(NeedsPaint(list));  // what waited is dropped
  EXPECT_FALSE(sim.IsWindowVisible(top));
  EXPECT_FALSE(sim.IsWindowVisible(list));
  Add(list, kLbAddString, "unseen");
  sim.RedrawWindow(list, kRedrawAll);
  EXPECT_FALSE(NeedsPaint(list));
  sim.SendMessage(top, kWmSetRedraw, 1, 0);
  EXPECT_TRUE(sim.IsWindowVisible(top));
  EXPECT_TRUE(sim.IsWindowVisible(list));
  EXPECT_FALSE(NeedsPaint(top));
  EXPECT_FALSE(NeedsPaint(list));
  sim.Yield();
  EXPECT_EQ(Paints(), 0u);
}

TEST_F(SimPaintTest, NothingInAHiddenWindowIsMarked) {
  sim.ShowWindow(top, kSwHide);
  Add(list, kLbAddString, "hidden");
  sim.RedrawWindow(list, kRedrawAll);
  EXPECT_FALSE(NeedsPaint(list));
  sim.Yield();
  EXPECT_EQ(Paints(), 0u);
}

TEST_F(SimPaintTest, AProgramBlockedInASendPaintsOnlyOnceItRunsAgain) {
  // A program waiting on a hung one handles none of its own messages.
  const Pid other = sim.CreateProcess("other");
  Hwnd slow = 0;
  {
    auto scope = sim.AsProcess(other);
    sim.RegisterClass("Slow", [this](Hwnd h, const Message& m) { return sim.DefWindowProc(h, m); });
    slow = sim.CreateWindow({"Slow", "slow", 0, {0, 0, 10, 10}});
  }
  Add(list, kLbAddString, "one");
  sim.Hang(other, 1.0);
  sim.SendMessage(slow, kWmUser, 0, 0);
  EXPECT_EQ(Paints(), 0u);
  sim.Yield();
  EXPECT_EQ(Paints(), 1u);
}

}  // namespace
