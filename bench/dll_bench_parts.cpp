#include "bench/dll_bench_parts.h"

#include <functional>
#include <utility>

#include "aol/core/window_path.h"
#include "aol/toolkit/chat_roster.h"
#include "aol/toolkit/screen_name.h"
#include "cli/brixkit.h"
#include "platform/platform.h"
#include "platform/win32/process_lock.h"
#include "platform/win32/win32_platform.h"

namespace bench {
namespace {

// Seconds per call of `step`, on the clock of a platform of its own.
double PerCall(int calls, const std::function<void()>& step) {
  platform::Win32Platform clock;
  const double start = clock.Now();
  for (int k = 0; k < calls; ++k) step();
  return (clock.Now() - start) / calls;
}

// A list box on a hidden window of a class of our own, as brixkit lends one
// to a routine that fills a list: the hidden window, and its list box.
std::pair<platform::Hwnd, platform::Hwnd> HiddenListBox(platform::Platform& os) {
  os.RegisterClass("DllBenchHost", [&os](platform::Hwnd window, const platform::Message& message) {
    return os.DefWindowProc(window, message);
  });
  const platform::Hwnd hidden =
      os.CreateWindow({"DllBenchHost", "dll bench", 0, {0, 0, 300, 300}, 0, false});
  return {hidden, os.CreateWindow(
                      {std::string(platform::kListBoxClass), "", hidden, {0, 0, 280, 200}, 100})};
}

}  // namespace

double ScreenNameAlone(int calls, std::string& name) {
  platform::Win32Platform os;
  const platform::ScopedPlatform installed(os);
  name = aol::toolkit::GetScreenName();  // warm up
  return PerCall(calls, [&] { name = aol::toolkit::GetScreenName(); });
}

double RoomAlone(int calls, int& members) {
  platform::Win32Platform os;
  const platform::ScopedPlatform installed(os);
  const auto [host, list] = HiddenListBox(os);
  aol::toolkit::AddRoomToListBox(list, false);  // warm up
  const double per_call = PerCall(calls, [&] {
    os.SendMessage(list, platform::kLbResetContent, 0, 0);
    aol::toolkit::AddRoomToListBox(list, false);
  });
  members = static_cast<int>(os.SendMessage(list, platform::kLbGetCount, 0, 0));
  os.DestroyWindow(host);
  return per_call;
}

double PlatformMadeAndGone(int calls) {
  return PerCall(calls, [] {
    platform::Win32Platform os;
    const platform::ScopedPlatform installed(os);
  });
}

double LockTakenAndLeft(int calls) {
  return PerCall(calls, [] { const platform::win32::ProcessLock one_at_a_time; });
}

double ListBoxLent(int calls) {
  return PerCall(calls, [] {
    platform::Win32Platform os;
    const platform::ScopedPlatform installed(os);
    os.DestroyWindow(HiddenListBox(os).first);
  });
}

double FrameFound(int calls) {
  platform::Win32Platform os;
  const platform::ScopedPlatform installed(os);
  return PerCall(calls, [] { aol::FindFrame(); });
}

double CallRebuilt(std::string_view line, int calls, std::string& answer) {
  return PerCall(calls, [&] {
    const platform::win32::ProcessLock one_at_a_time;
    platform::Win32Platform os;
    const platform::ScopedPlatform installed(os);
    answer = cli::AnswerLine(line, "the call").members;
  });
}

}  // namespace bench
