// Small routines on single windows: the calls they make and what they read.
#include "desktop/window_utils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client_fixture.h"

namespace {

using namespace platform;
using platform::sim::CallRecord;
using testing_support::ClientFixture;

class WindowUtilsTest : public ClientFixture {
 protected:
  WindowUtilsTest() {
    WindowSpec spec{"Static", "form", 0, {135, 155, 550, 255}};
    spec.title_bar = true;
    form = sim.CreateWindow(spec);
    edit = sim.CreateWindow({"Edit", "", form, {0, 0, 100, 20}});
    list = sim.CreateWindow({"ListBox", "", form, {0, 30, 100, 90}});
  }
  Hwnd form = 0;
  Hwnd edit = 0;
  Hwnd list = 0;
};

TEST_F(WindowUtilsTest, TextRoundTripsWithExactLengths) {
  const std::string big(1 << 20, 'x');
  for (const std::string& text : {std::string(), std::string("abc"), std::string("·´`°"), big}) {
    desktop::SetText(edit, text);
    const std::string read = desktop::GetText(edit);
    EXPECT_EQ(read.size(), text.size());
    EXPECT_EQ(read, text);
    EXPECT_EQ(desktop::GetCaption(edit), text);
  }
  desktop::SetText(edit, "abc");
  EXPECT_EQ(desktop::GetText(edit).size(), 3u);  // no terminating zero inside
  desktop::SetText(edit, "naïve Ω 中");
  EXPECT_EQ(desktop::GetText(edit), "naïve O ?");  // Windows' look-alike, else "?"
}

TEST_F(WindowUtilsTest, ReadsOfHandleZeroAreEmptyAndWritesGoNowhere) {
  EXPECT_EQ(desktop::GetText(0), "");
  EXPECT_EQ(desktop::GetCaption(0), "");
  EXPECT_EQ(desktop::GetListText(0), "");
  // With the client running, nothing a routine does on handle 0 reaches it
  // (or any window): no handler runs, now or at the next Yield, and every
  // call that acts on a window answers 0.
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  const auto dispatched = sim.DispatchCount();
  const auto rect = sim.GetWindowRect(room);
  sim.ClearCalls();
  for (auto routine : {desktop::ShowWin, desktop::HideWin, desktop::CloseWin, desktop::ClickWin,
                       desktop::PressSpace, desktop::SetAlwaysAbove, desktop::ClearAlwaysAbove,
                       desktop::DragForm}) {
    routine(0);
  }
  desktop::SetText(0, "nothing");
  sim.Yield();
  EXPECT_EQ(sim.DispatchCount(), dispatched);
  int acting = 0;
  for (const CallRecord& call : ProgramCalls()) {
    if (call.name == "ReleaseCapture" || call.name == "Yield") continue;
    ++acting;
    EXPECT_EQ(call.window, 0u) << call.name;
    EXPECT_EQ(call.result, 0) << call.name;
  }
  // 2 GetWindowThreadProcessId, 2 ShowWindowAsync, 1 PostMessage, 6 SendMessage, 2 SetWindowPos
  EXPECT_EQ(acting, 13);
  EXPECT_TRUE(client->Log().empty());
  EXPECT_TRUE(sim.IsWindowVisible(room));
  EXPECT_EQ(sim.GetWindowRect(room), rect);
}

TEST_F(WindowUtilsTest, ListTextIsTheFirstEntry) {
  EXPECT_EQ(desktop::GetListText(list), "");
  sim.SendMessageText(list, kLbAddString, 0, "first °");
  sim.SendMessageText(list, kLbAddString, 0, "second");
  EXPECT_EQ(desktop::GetListText(list), "first °");
}

TEST_F(WindowUtilsTest, CallsAreTheOnesWindowsExpects) {
  struct Case {
    const char* name;
    void (*routine)(Hwnd);
    std::vector<CallRecord> expected;
  };
  const Hwnd f = form;
  const std::vector<Case> cases = {
      {"ShowWin",
       desktop::ShowWin,
       {{.name = "GetWindowThreadProcessId", .window = f},
        {.name = "ShowWindow", .window = f, .numbers = {5}}}},
      {"HideWin",
       desktop::HideWin,
       {{.name = "GetWindowThreadProcessId", .window = f},
        {.name = "ShowWindow", .window = f, .numbers = {0}}}},
      {"CloseWin", desktop::CloseWin, {{.name = "PostMessage", .window = f, .msg = 0x10}}},
      {"ClickWin",
       desktop::ClickWin,
       {{.name = "SendMessage", .window = f, .msg = 0x201},
        {.name = "SendMessage", .window = f, .msg = 0x202}}},
      {"PressSpace",
       desktop::PressSpace,
       {{.name = "SendMessage", .window = f, .msg = 0x100, .w = 0x20},
        {.name = "SendMessage", .window = f, .msg = 0x101, .w = 0x20}}},
      {"SetAlwaysAbove",
       desktop::SetAlwaysAbove,
       {{.name = "SetWindowPos",
         .window = f,
         .window2 = kHwndTopmost,
         .numbers = {0, 0, 0, 0, 3}}}},
      {"ClearAlwaysAbove",
       desktop::ClearAlwaysAbove,
       {{.name = "SetWindowPos",
         .window = f,
         .window2 = kHwndNoTopmost,
         .numbers = {0, 0, 0, 0, 3}}}},
      {"DragForm",
       desktop::DragForm,
       {{.name = "ReleaseCapture"},
        {.name = "SendMessage", .window = f, .msg = 0x112, .w = 0xF012}}},
  };
  for (const Case& c : cases) {
    sim.ClearCalls();
    c.routine(form);
    const std::vector<CallRecord> got = ProgramCalls();
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t k = 0; k < got.size(); ++k) {
      const CallRecord& want = c.expected[k];
      EXPECT_EQ(got[k].name, want.name) << c.name;
      EXPECT_EQ(got[k].window, want.window) << c.name;
      EXPECT_EQ(got[k].window2, want.window2) << c.name;
      EXPECT_EQ(got[k].msg, want.msg) << c.name;
      EXPECT_EQ(got[k].w, want.w) << c.name;
      EXPECT_EQ(got[k].l, 0) << c.name;
      if (!want.numbers.empty()) {
        EXPECT_EQ(got[k].numbers, want.numbers) << c.name;
      }
    }
  }
}

TEST_F(WindowUtilsTest, AlwaysAboveMovesAndResizesNothing) {
  const Rect before = sim.GetWindowRect(form);
  desktop::SetAlwaysAbove(form);
  EXPECT_TRUE(sim.Inspect(form)->topmost);
  desktop::ClearAlwaysAbove(form);
  EXPECT_FALSE(sim.Inspect(form)->topmost);
  EXPECT_EQ(sim.GetWindowRect(form), before);
}

TEST_F(WindowUtilsTest, CloseWinOnlyPostsAndHideShowToggleVisibility) {
  desktop::HideWin(form);
  EXPECT_FALSE(sim.IsWindowVisible(edit));
  desktop::ShowWin(form);
  EXPECT_TRUE(sim.IsWindowVisible(edit));
  desktop::CloseWin(form);
  EXPECT_TRUE(sim.IsWindow(form));  // nothing happens before the queue is processed
  sim.Yield();
  EXPECT_FALSE(sim.IsWindow(form));
}

TEST_F(WindowUtilsTest, EveryUtilityEndsAgainstAHungClient) {
  // ShowWindow on a hung program's window waits for as long as it hangs;
  // so does a list-text read once its length went unanswered. Each utility
  // that takes a handle must end within its sends' bounds all the same.
  StartClient();
  const Hwnd room = OpenRoom("Lobby", {"Zed"});
  const Hwnd members = sim.FindWindowEx(room, 0, "_AOL_Listbox");
  ASSERT_NE(members, 0u);
  const struct {
    const char* name;
    std::function<void(Hwnd)> run;
    Hwnd on;
  } cases[] = {
      {"ShowWin", desktop::ShowWin, room},
      {"HideWin", desktop::HideWin, room},
      {"CloseWin", desktop::CloseWin, room},
      {"SetText", [](Hwnd w) { desktop::SetText(w, "x"); }, room},
      {"ClickWin", desktop::ClickWin, room},
      {"PressSpace", desktop::PressSpace, room},
      {"GetText", [](Hwnd w) { EXPECT_EQ(desktop::GetText(w), ""); }, room},
      {"GetCaption", [](Hwnd w) { desktop::GetCaption(w); }, room},
      {"GetListText", [](Hwnd w) { EXPECT_EQ(desktop::GetListText(w), ""); }, members},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim.Hang(client_pid, 24 * 3600.0);  // for good, whatever the case before cost
    const double start = sim.Now();
    c.run(c.on);
    // Two sends at most, each bounded.
    EXPECT_LE(sim.Now() - start, 2 * platform::SendBound() + 0.5);
  }
  // What was posted waits for the client: the room is still there, shown.
  EXPECT_TRUE(sim.IsWindow(room));
  EXPECT_TRUE(sim.IsWindowVisible(room));
}

TEST_F(WindowUtilsTest, ShowAndHideReachAnotherProgramsWindowWhenItNextHandlesMessages) {
  StartClient();
  const Hwnd room = OpenRoom("Lobby");
  desktop::HideWin(room);
  sim.Yield();
  EXPECT_FALSE(sim.IsWindowVisible(room));
  desktop::ShowWin(room);
  sim.Yield();
  EXPECT_TRUE(sim.IsWindowVisible(room));
}

TEST_F(WindowUtilsTest, ClickAndSpacePressAButtonOfAnotherProgram) {
  StartClient();
  Hwnd box = 0;
  {
    auto scope = sim.AsProcess(client_pid);
    box = sim.ShowMessageBox(client->frame(), "Refused.", "America Online");
  }
  desktop::PressSpace(sim.FindWindowEx(box, 0, "Button"));
  EXPECT_FALSE(sim.IsWindow(box));
  {
    auto scope = sim.AsProcess(client_pid);
    box = sim.ShowMessageBox(client->frame(), "Refused.", "America Online");
  }
  desktop::ClickWin(sim.FindWindowEx(box, 0, "Button"));
  EXPECT_FALSE(sim.IsWindow(box));
}

}  // namespace
