// What filling a caller's list box costs when the box is on screen against
// when it is hidden: run under Wine (or on Windows) against a running
// aol-substitute.exe that holds a mailbox and a chat room. The boxes are
// the bench's own, each in a top-level window of its own: one shown, one
// hidden. Prints figures and the ratio on screen / hidden, then what the
// fill's own redraw steps cost on the box on screen; asserts nothing.
//
//   fill_bench.exe [MAIL_RUNS] [ROOM_RUNS]
//       CountMail + ListMailSubjects, and AddRoomToListBox, that many runs
//       each into each box, the two boxes taking turns.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "aol/toolkit/chat_roster.h"
#include "aol/toolkit/mail_lists.h"
#include "aol/toolkit/mailbox.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr std::string_view kHostClass = "BrixFillBench";

struct Times {
  std::vector<double> seconds;
  long long entries = 0;
  double Best() const { return seconds.front(); }
  double Median() const { return seconds[seconds.size() / 2]; }
};

struct Box {
  platform::Hwnd window;
  platform::Hwnd list;
};

Box MakeBox(platform::Win32Platform& os, bool shown, int x) {
  platform::WindowSpec spec{
      std::string(kHostClass), shown ? "on screen" : "hidden", 0, {x, 40, x + 400, 280}};
  spec.title_bar = true;
  spec.visible = shown;
  const platform::Hwnd window = os.CreateWindow(spec);
  const platform::Hwnd list =
      os.CreateWindow({std::string(platform::kListBoxClass), "", window, {10, 10, 390, 230}, 7});
  return {window, list};
}

// `runs` fills of each box, taking turns, each from an empty box that has
// been painted.
void Measure(platform::Win32Platform& os, const char* what, int runs, const Box& hidden,
             const Box& shown, const std::function<void(platform::Hwnd)>& fill) {
  Times times[2];
  const Box* boxes[2] = {&hidden, &shown};
  for (int k = 0; k < runs; ++k) {
    for (int b = 0; b < 2; ++b) {
      const platform::Hwnd list = boxes[b]->list;
      os.SendMessage(list, platform::kLbResetContent, 0, 0);
      os.Yield();
      const double start = os.Now();
      fill(list);
      times[b].seconds.push_back(os.Now() - start);
      times[b].entries = os.SendMessage(list, platform::kLbGetCount, 0, 0);
    }
  }
  for (Times& t : times) std::sort(t.seconds.begin(), t.seconds.end());
  for (int b = 0; b < 2; ++b) {
    std::printf("%s into a %s list box: %lld entries; %d runs: best %.1f ms, median %.1f ms\n",
                what, b == 0 ? "hidden" : "visible", times[b].entries, runs, times[b].Best() * 1000,
                times[b].Median() * 1000);
  }
  std::printf("%s: visible / hidden = %.2f (medians), %.2f (best)\n", what,
              times[1].Median() / times[0].Median(), times[1].Best() / times[0].Best());
}

}  // namespace

int main(int argc, char** argv) {
  const int mail_runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int room_runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  os.RegisterClass(kHostClass, [&os](platform::Hwnd w, const platform::Message& m) {
    return os.DefWindowProc(w, m);
  });
  const Box hidden = MakeBox(os, false, 40);
  const Box shown = MakeBox(os, true, 480);
  os.Yield();

  Measure(os, "CountMail + ListMailSubjects", mail_runs, hidden, shown, [](platform::Hwnd list) {
    aol::toolkit::CountMail();
    aol::toolkit::ListMailSubjects(list);
  });
  Measure(os, "AddRoomToListBox", room_runs, hidden, shown,
          [](platform::Hwnd list) { aol::toolkit::AddRoomToListBox(list, true); });

  // What the fill's redraw steps cost on their own, on the box on screen as
  // the room left it, each step 200 times.
  const auto time_of = [&](const char* what, const std::function<void()>& step) {
    const double at = os.Now();
    for (int k = 0; k < 200; ++k) step();
    std::printf("  %-52s %.3f ms\n", what, (os.Now() - at) * 1000 / 200);
  };
  const platform::Hwnd box = shown.list;
  std::printf("The fill's redraw steps on the box on screen, each:\n");
  time_of("IsWindowVisible", [&] { os.IsWindowVisible(box); });
  time_of("WM_SETREDRAW off, then on", [&] {
    os.SendMessage(box, platform::kWmSetRedraw, 0, 0);
    os.SendMessage(box, platform::kWmSetRedraw, 1, 0);
  });
  time_of("the same with an entry added and removed between", [&] {
    os.SendMessage(box, platform::kWmSetRedraw, 0, 0);
    os.SendMessageText(box, platform::kLbAddString, 0, "x");
    os.SendMessage(box, platform::kLbDeleteString, 23, 0);
    os.SendMessage(box, platform::kWmSetRedraw, 1, 0);
  });
  time_of("RedrawWindow(ERASE|FRAME|INVALIDATE|ALLCHILDREN)", [&] {
    os.RedrawWindow(box, platform::kRdwErase | platform::kRdwFrame | platform::kRdwInvalidate |
                             platform::kRdwAllChildren);
  });
  time_of("an entry added and removed, redraw on", [&] {
    os.SendMessageText(box, platform::kLbAddString, 0, "x");
    os.SendMessage(box, platform::kLbDeleteString, 23, 0);
  });
  std::fflush(stdout);
  os.DestroyWindow(hidden.window);
  os.DestroyWindow(shown.window);
  return 0;
}
