// Painting in the simulated desktop: which windows wait for a WM_PAINT, and
// when they get it. Modelled as far as the program's list fills need it
// (checked under Wine): a list box on screen is marked by each change of
// its entries unless its redraw is off, RedrawWindow marks and unmarks, and
// the paint comes when the window's program next handles its messages.
#include "platform/sim/sim_internal.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

bool SimPlatform::OnScreen(const Window& window) const {
  for (const Window* w = &window; w != nullptr; w = Find(w->parent)) {
    if (!w->visible || w->destroying) return false;
  }
  return true;
}

// Windows keeps no update region for a window that is not on screen.
void SimPlatform::MarkForPaint(Window& window) {
  if (OnScreen(window)) window.needs_paint = true;
}

void SimPlatform::MarkTree(Hwnd handle, std::uint32_t flags) {
  Window* w = Find(handle);
  if (w == nullptr) return;
  if ((flags & kRdwValidate) != 0) w->needs_paint = false;
  if ((flags & kRdwInvalidate) != 0) MarkForPaint(*w);
  if ((flags & kRdwAllChildren) == 0) return;
  const std::vector<Hwnd> children = w->children;
  for (Hwnd child : children) MarkTree(child, flags);
}

// A WM_PAINT to a window that waits for one. A handler that leaves it alone
// has its window validated all the same, as the Windows side does (and
// BeginPaint in DefWindowProc).
void SimPlatform::Paint(Hwnd handle) {
  Window* w = Find(handle);
  if (w == nullptr || !w->needs_paint || !OnScreen(*w)) return;
  w->needs_paint = false;
  ++w->paints;
  Message paint{kWmPaint, 0, 0, {}, nullptr};
  Dispatch(handle, paint);
}

void SimPlatform::PaintTree(Hwnd handle) {
  Paint(handle);
  const Window* w = Find(handle);
  if (w == nullptr) return;
  const std::vector<Hwnd> children = w->children;
  for (Hwnd child : children) PaintTree(child);
}

bool SimPlatform::PaintDue() {
  std::vector<Hwnd> due;
  for (const auto& [handle, window] : windows_) {
    if (window->needs_paint && OnScreen(*window) && !Held(window->pid)) due.push_back(handle);
  }
  for (Hwnd handle : due) Paint(handle);
  return !due.empty();
}

bool SimPlatform::RedrawWindow(Hwnd window, std::uint32_t flags) {
  Log("RedrawWindow", window).numbers = {flags};
  const std::size_t index = calls_.size() - 1;
  if (Find(window) == nullptr) return false;
  MarkTree(window, flags);
  calls_[index].result = 1;
  if ((flags & kRdwUpdateNow) != 0) PaintTree(window);
  return true;
}

}  // namespace platform::sim
