// The mail toolkit's speed across processes: run under Wine (or on Windows)
// against a running aol-substitute.exe whose mailbox the script filled.
// Prints figures; asserts nothing.
//
//   mail_bench.exe list RUNS [visible]   CountMail + ListMailSubjects, RUNS times
//   mail_bench.exe dedupe true|false     DeleteDuplicateMail once
//   mail_bench.exe roundtrip             1000 LB_GETCOUNT to the client
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "aol/toolkit/mail_lists.h"
#include "aol/toolkit/mailbox.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

namespace {

constexpr std::string_view kHostClass = "BrixMailBench";

}  // namespace

int main(int argc, char** argv) {
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  const std::string what = argc > 1 ? argv[1] : "list";
  os.RegisterClass(kHostClass, [&os](platform::Hwnd w, const platform::Message& m) {
    return os.DefWindowProc(w, m);
  });
  platform::WindowSpec spec{std::string(kHostClass), "mail bench", 0, {60, 60, 460, 300}};
  spec.title_bar = true;
  const platform::Hwnd window = os.CreateWindow(spec);
  const platform::Hwnd list =
      os.CreateWindow({std::string(platform::kListBoxClass), "", window, {0, 0, 380, 200}, 7});

  if (what == "list") {
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    // A list box on screen repaints at every yield of the listing.
    const bool visible = argc > 3 && std::string(argv[3]) == "visible";
    if (!visible) os.ShowWindow(window, platform::kSwHide);
    std::vector<double> times;
    int count = 0;
    long long items = 0;
    for (int k = 0; k < runs; ++k) {
      os.SendMessage(list, platform::kLbResetContent, 0, 0);
      const double start = os.Now();
      count = aol::toolkit::CountMail();
      aol::toolkit::ListMailSubjects(list);
      times.push_back(os.Now() - start);
      items = os.SendMessage(list, platform::kLbGetCount, 0, 0);
    }
    std::sort(times.begin(), times.end());
    std::printf(
        "CountMail + ListMailSubjects into a %s list box: %d entries, %lld listed; %d runs: "
        "best %.1f ms, median %.1f ms, worst %.1f ms\n",
        visible ? "visible" : "hidden", count, items, runs, times.front() * 1000,
        times[times.size() / 2] * 1000, times.back() * 1000);
  } else if (what == "roundtrip") {
    // What one message to the client costs here, for scale.
    const platform::Hwnd mdi = os.FindWindowEx(os.FindWindow("AOL Frame25"), 0, "MDIClient");
    const platform::Hwnd box =
        os.FindWindowEx(mdi, 0, "AOL Child", std::string_view("Incoming/Saved Mail"));
    const platform::Hwnd tree = os.FindWindowEx(box, 0, "_AOL_Tree");
    const double start = os.Now();
    for (int k = 0; k < 1000; ++k) os.SendMessage(tree, platform::kLbGetCount, 0, 0);
    std::printf("1000 LB_GETCOUNT to the client: %.1f ms\n", (os.Now() - start) * 1000);
  } else if (what == "dedupe") {
    const bool show = argc > 2 && std::string(argv[2]) == "true";
    const int before = aol::toolkit::CountMail();
    const double start = os.Now();
    aol::toolkit::DeleteDuplicateMail(window, show);
    const double took = os.Now() - start;
    std::printf("DeleteDuplicateMail (progress %s): %d entries -> %d in %.2f s\n",
                show ? "shown" : "not shown", before, aol::toolkit::CountMail(), took);
  } else {
    std::fprintf(stderr,
                 "usage: mail_bench.exe list RUNS [visible] | dedupe true|false | roundtrip\n");
    return 2;
  }
  std::fflush(stdout);
  os.DestroyWindow(window);
  return 0;
}
