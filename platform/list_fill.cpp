#include "platform/list_fill.h"

#include "platform/messages.h"
#include "platform/platform.h"

namespace platform {

// The box is left alone until the first entry comes: a fill that adds
// nothing costs it no paint.
//
// A box that is not visible when the fill starts keeps its redraw as it is:
// nothing of it is painted anyway, and a caller that turned redraw off
// through DefWindowProc (which clears the visible bit) must find it off
// still. A list box keeps its redraw flag to itself, and no message reads it
// back: a box on screen whose caller turned its redraw off looks like any
// other, and has it on again after the fill. We take that over a box left
// without redraw for good by a fill that cannot know.
LResult ListFill::Add(std::string_view text) {
  Platform& os = Current();
  if (!started_) {
    started_ = true;
    if (os.IsWindowVisible(box_)) {
      os.SendMessage(box_, kWmSetRedraw, 0, 0);
      quiet_ = true;
    }
  }
  return os.SendMessageText(box_, add_, 0, text);
}

ListFill::~ListFill() {
  if (!quiet_) return;
  Platform& os = Current();
  if (!os.IsWindow(box_)) return;
  os.SendMessage(box_, kWmSetRedraw, 1, 0);
  // As WM_SETREDRAW's documentation asks: a box need not repaint by itself
  // when its redraw comes back on.
  os.RedrawWindow(box_, kRdwErase | kRdwFrame | kRdwInvalidate | kRdwAllChildren);
}

}  // namespace platform
