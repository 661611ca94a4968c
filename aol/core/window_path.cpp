#include "aol/core/window_path.h"

#include <algorithm>
#include <set>

#include "aol/core/client_classes.h"
#include "platform/platform.h"

namespace aol {

namespace {

// The frame of the client whose turn this program holds, while it holds it.
Hwnd& TurnFrame() {
  static Hwnd frame = 0;
  return frame;
}

}  // namespace

Hwnd FindFrame() {
  platform::Platform& os = platform::Current();
  const Hwnd front = os.FindWindow(kFrameClass);
  // With two clients running, the one in front may change in the middle of
  // a routine: the routine stays with the client whose turn it took, and
  // finds none once that one has gone.
  const Hwnd held = TurnFrame();
  if (held == 0 || front == held) return front;
  return os.IsWindow(held) ? held : 0;
}

FramePin::FramePin(Hwnd frame) : pinned_(TurnFrame() == 0 && frame != 0) {
  if (pinned_) TurnFrame() = frame;
}

FramePin::~FramePin() {
  if (pinned_) TurnFrame() = 0;
}

// A lookup under parent 0 would search every top-level window on the
// desktop: with the client gone, a walk's later steps would find another
// program's window (a keyword typed into its "Edit" box). A child is only
// ever looked for under a window we found.
Hwnd FirstChild(Hwnd parent, std::string_view cls, std::optional<std::string_view> caption) {
  if (parent == 0) return 0;
  return platform::Current().FindWindowEx(parent, 0, cls, caption);
}

Hwnd NextChild(Hwnd parent, Hwnd after, std::string_view cls) {
  if (parent == 0) return 0;
  return platform::Current().FindWindowEx(parent, after, cls);
}

Hwnd NthChild(Hwnd parent, std::string_view cls, int n) {
  Hwnd found = 0;
  for (int k = 0; k < n; ++k) found = NextChild(parent, found, cls);
  return found;
}

Hwnd NthChildNoWrap(Hwnd parent, std::string_view cls, int n) {
  Hwnd found = 0;
  for (int k = 0; k < n; ++k) {
    found = NextChild(parent, found, cls);
    if (found == 0) return 0;
  }
  return found;
}

Hwnd FindMdi() { return AolWindowPath{{kMdiClass}}.Walk(); }

Hwnd FindClientWindow(Hwnd mdi, const std::function<bool(Hwnd)>& matches) {
  for (Hwnd candidate = FirstChild(mdi, kChildClass);;
       candidate = NextChild(mdi, candidate, kChildClass)) {
    if (matches(candidate) && candidate != 0) return candidate;
    if (candidate == 0) return 0;
  }
}

std::vector<Hwnd> ClientWindowsCaptioned(Hwnd mdi, std::string_view caption) {
  std::vector<Hwnd> found;
  if (mdi == 0) return found;  // lookups under 0 would search the desktop
  platform::Platform& os = platform::Current();
  for (Hwnd at = os.FindWindowEx(mdi, 0, kChildClass, caption); at != 0;
       at = os.FindWindowEx(mdi, at, kChildClass, caption)) {
    // A window met twice means the chain went round: every one is listed.
    if (std::find(found.begin(), found.end(), at) != found.end()) break;
    found.push_back(at);
  }
  return found;
}

std::vector<Hwnd> ClientWindowsWhere(Hwnd mdi, const std::function<bool(Hwnd)>& matches) {
  std::vector<Hwnd> found;
  if (mdi == 0) return found;
  std::set<Hwnd> seen;
  for (Hwnd at = FirstChild(mdi, kChildClass); at != 0; at = NextChild(mdi, at, kChildClass)) {
    if (!seen.insert(at).second) break;
    if (matches(at)) found.push_back(at);
  }
  return found;
}

Hwnd FindClientMessageBox() {
  return platform::Current().FindWindow(kMessageBoxClass, kMessageBoxCaption);
}

Hwnd AolWindowPath::Walk() const {
  Hwnd at = FindFrame();
  for (const PathStep& step : steps_) {
    if (at == 0) return 0;  // the walk ends at the first step it cannot find
    if (step.nth <= 1) {
      at = FirstChild(at, step.cls, step.caption);
    } else {
      at = NthChild(at, step.cls, step.nth);
    }
  }
  return at;
}

}  // namespace aol
