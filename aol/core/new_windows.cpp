#include "aol/core/new_windows.h"

#include <algorithm>
#include <utility>

#include "aol/core/client_classes.h"
#include "aol/core/window_path.h"
#include "platform/platform.h"

namespace aol {
namespace {

bool Contains(const std::vector<Hwnd>& windows, Hwnd window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

NewWindows::NewWindows(Lister list) : list_(std::move(list)), noted_(list_()) {
  platform::Pid pid = 0;
  const Hwnd frame = FindFrame();
  if (frame != 0) platform::Current().GetWindowThreadProcessId(frame, &pid);
  client_ = pid;
}

Hwnd NewWindows::First(const std::function<bool(Hwnd)>& fits) {
  if (client_ == 0) return 0;  // no client: nothing that appears is its answer
  platform::Platform& os = platform::Current();
  const std::vector<Hwnd> now = list_();
  // A new window goes in front of the others: walked back to front, the
  // ones that appeared together are kept oldest first.
  for (auto at = now.rbegin(); at != now.rend(); ++at) {
    if (Contains(noted_, *at) || Contains(appeared_, *at)) continue;
    platform::Pid pid = 0;
    os.GetWindowThreadProcessId(*at, &pid);
    // Another program's window is nobody's answer to our action, now or later.
    (pid == client_ ? appeared_ : noted_).push_back(*at);
  }
  for (const Hwnd window : appeared_) {
    if (!Contains(now, window)) continue;  // it has gone since
    if (!fits || fits(window)) return window;
  }
  return 0;
}

NewWindows::Pick NewWindows::Only(const std::function<bool(Hwnd)>& fits) {
  Pick pick;
  pick.window = First(fits);
  if (pick.window == 0) return pick;
  // First has just listed the windows: the ones after it in `appeared_`
  // that are still open and fit are its rivals.
  const std::vector<Hwnd> now = list_();
  for (const Hwnd window : appeared_) {
    if (window == pick.window || !Contains(now, window) || !fits(window)) continue;
    return Pick{0, true};
  }
  return pick;
}

void NewWindows::SetAside(Hwnd window) {
  if (window != 0) noted_.push_back(window);
  appeared_.erase(std::remove(appeared_.begin(), appeared_.end(), window), appeared_.end());
}

namespace {

std::string& UnclearWindowNote() {
  static std::string note;
  return note;
}

}  // namespace

void ReportUnclearWindow(std::string_view what) { UnclearWindowNote() = what; }

std::string TakeUnclearWindow() { return std::exchange(UnclearWindowNote(), std::string()); }

std::vector<Hwnd> TopWindows(std::string_view cls, std::optional<std::string_view> caption) {
  platform::Platform& os = platform::Current();
  std::vector<Hwnd> found;
  for (Hwnd at = os.FindWindowEx(0, 0, cls, caption); at != 0;
       at = os.FindWindowEx(0, at, cls, caption)) {
    // A window met twice means the chain went round: every one is listed.
    if (Contains(found, at)) break;
    found.push_back(at);
  }
  return found;
}

std::vector<Hwnd> ClientMessageBoxes() { return TopWindows(kMessageBoxClass, kMessageBoxCaption); }

}  // namespace aol
