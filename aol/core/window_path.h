// Walks from the client's frame window down to the window a routine acts on.
// Nothing is held between operations: every walk starts afresh from the
// frame. A walk ends at the first step that finds nothing, and no lookup is
// ever made under parent 0 (that would search the desktop, other programs'
// windows included), so a routine never acts on a window outside the client.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace aol {

using platform::Hwnd;

// One step: a class, an optional caption, and which sibling of that class
// (1 = the first; n = n lookups in a row, each after the one before).
struct PathStep {
  std::string_view cls;
  std::optional<std::string_view> caption = std::nullopt;
  int nth = 1;
};

class AolWindowPath {
 public:
  AolWindowPath(std::initializer_list<PathStep> steps) : steps_(steps) {}
  // FindWindow("AOL Frame25") and then one lookup chain per step.
  Hwnd Walk() const;

 private:
  std::vector<PathStep> steps_;
};

// The client's frame window, or 0 when the client is not running. While a
// FramePin holds a frame (the client's turn does), that frame, whichever
// client is in front, and 0 once it has gone.
Hwnd FindFrame();

// Keeps FindFrame on one client for a scope: the first pin holds, pins
// made inside it change nothing.
class FramePin {
 public:
  explicit FramePin(Hwnd frame);
  ~FramePin();
  FramePin(const FramePin&) = delete;
  FramePin& operator=(const FramePin&) = delete;

 private:
  bool pinned_;
};
// FindWindowEx(parent, 0, cls, caption): the first child of that class; 0,
// with no lookup, under parent 0.
Hwnd FirstChild(Hwnd parent, std::string_view cls,
                std::optional<std::string_view> caption = std::nullopt);
// FindWindowEx(parent, after, cls, null): the next sibling of that class.
Hwnd NextChild(Hwnd parent, Hwnd after, std::string_view cls);
// The n-th child of a class: n lookups in a row, the first after none. A
// chain that runs past the last sibling gives 0 once and then starts over.
Hwnd NthChild(Hwnd parent, std::string_view cls, int n);
// The n-th child of a class when there are at least n: the same lookups,
// but a chain that runs out before the n-th gives 0 instead of starting over.
Hwnd NthChildNoWrap(Hwnd parent, std::string_view cls, int n);

// The client's MDI area, where its windows ("AOL Child") live; 0 without a client.
Hwnd FindMdi();
// The first client window, front to back, that `matches`, or 0. Every
// window is tested once, and once more the 0 that the lookup past the last
// one gives, which never counts as found.
Hwnd FindClientWindow(Hwnd mdi, const std::function<bool(Hwnd)>& matches);
// Every client window with this caption, front to back: FindWindowEx
// along the MDI area, each lookup after the one before, until one gives 0.
std::vector<Hwnd> ClientWindowsCaptioned(Hwnd mdi, std::string_view caption);
// Every client window that `matches`, front to back.
std::vector<Hwnd> ClientWindowsWhere(Hwnd mdi, const std::function<bool(Hwnd)>& matches);
// The client's message box: the "#32770" window "America Online".
Hwnd FindClientMessageBox();

}  // namespace aol
