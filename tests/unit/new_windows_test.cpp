// NewWindows on its own: which window a routine takes after its action,
// over top-level windows the test opens and closes as the client would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aol/core/new_windows.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ClientFixture;

class NewWindowsTest : public ClientFixture {
 protected:
  void SetUp() override {
    StartClient();
    for (const platform::Pid pid : {client_pid, other_pid}) {
      auto scope = sim.AsProcess(pid);
      sim.RegisterClass(
          "Probe", [this](Hwnd w, const platform::Message& m) { return sim.DefWindowProc(w, m); });
    }
  }
  // A "Probe" window of the client's (or of `pid`), in front of the others.
  Hwnd Open(const std::string& text, platform::Pid pid = 0) {
    auto scope = sim.AsProcess(pid != 0 ? pid : client_pid);
    const Hwnd window = sim.CreateWindow({"Probe", text, 0, {0, 0, 100, 100}});
    EXPECT_NE(window, 0u) << text;
    return window;
  }
  void Close(Hwnd window) {
    platform::Pid pid = 0;
    sim.GetWindowThreadProcessId(window, &pid);
    auto scope = sim.AsProcess(pid);
    sim.DestroyWindow(window);
  }
  platform::Pid other_pid = sim.CreateProcess("other");
  static aol::NewWindows Noted() {
    return aol::NewWindows([] { return aol::TopWindows("Probe"); });
  }
};

TEST_F(NewWindowsTest, TwoThatAppearBetweenTwoLooksGiveTheOlder) {
  aol::NewWindows windows = Noted();
  const Hwnd older = Open("older");
  const Hwnd newer = Open("newer");  // in front of the older
  EXPECT_EQ(windows.First(), older);
  EXPECT_EQ(windows.First(), older);  // and again on the next look
  Close(older);
  EXPECT_EQ(windows.First(), newer);
}

TEST_F(NewWindowsTest, AWindowSeenAndClosedDoesNotHideOneThatAppearsAfter) {
  aol::NewWindows windows = Noted();
  const Hwnd first = Open("first");
  EXPECT_EQ(windows.First(), first);
  Close(first);
  EXPECT_EQ(windows.First(), 0u);
  const Hwnd second = Open("second");
  EXPECT_EQ(windows.First(), second);
}

TEST_F(NewWindowsTest, AWindowSetAsideIsNeverGivenAgain) {
  aol::NewWindows windows = Noted();
  const Hwnd taken = Open("taken by another routine");
  EXPECT_EQ(windows.First(), taken);
  windows.SetAside(taken);
  EXPECT_EQ(windows.First(), 0u);
  const Hwnd next = Open("next");
  EXPECT_EQ(windows.First(), next);
  Close(next);
  EXPECT_EQ(windows.First(), 0u);  // the one set aside is still open
  EXPECT_EQ(windows.Only([](Hwnd) { return true; }).window, 0u);
}

TEST_F(NewWindowsTest, NotedWindowsAndOtherProgramsWindowsAreNeverGiven) {
  const Hwnd before = Open("before");
  aol::NewWindows windows = Noted();
  const Hwnd foreign = Open("another program's", other_pid);
  EXPECT_EQ(windows.First(), 0u);
  const Hwnd mine = Open("the client's");
  EXPECT_EQ(windows.First(), mine);
  Close(mine);
  EXPECT_EQ(windows.First(), 0u);
  EXPECT_TRUE(sim.IsWindow(before));
  EXPECT_TRUE(sim.IsWindow(foreign));
}

TEST_F(NewWindowsTest, OnlyGivesTheOneThatFitsAndNoneWhenTwoDo) {
  const auto fits = [this](Hwnd window) { return TextOf(window) != "other kind"; };
  const struct {
    const char* name;
    std::vector<std::string> opened;  // oldest first
    const char* given;                // the caption of the one given, "" for none
    bool ambiguous;
  } cases[] = {
      {"none", {}, "", false},
      {"one", {"ours"}, "ours", false},
      {"one beside one that does not fit", {"other kind", "ours"}, "ours", false},
      {"two that fit", {"ours", "theirs"}, "", true},
      {"two that fit beside one that does not", {"ours", "other kind", "theirs"}, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    aol::NewWindows windows = Noted();
    std::vector<Hwnd> opened;
    for (const std::string& text : c.opened) opened.push_back(Open(text));
    const aol::NewWindows::Pick pick = windows.Only(fits);
    EXPECT_EQ(pick.window == 0 ? "" : TextOf(pick.window), c.given);
    EXPECT_EQ(pick.ambiguous, c.ambiguous);
    for (const Hwnd window : opened) Close(window);
  }
}

}  // namespace
