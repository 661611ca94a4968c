// Entries added one by one to a list or combo box that a caller passed in.
// A box on screen would repaint after each entry (a fill lets the event loop
// run between entries, and each change marks the box for a paint): filling
// 550 mail subjects into a visible box took nine times as long as into a
// hidden one. While a ListFill adds, the box's redraw is off; when the
// ListFill ends, however the fill ends, its redraw comes back on and the box
// is repainted once, showing every entry.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace platform {

class ListFill {
 public:
  // `add` is the box's add message: LB_ADDSTRING or CB_ADDSTRING.
  ListFill(Hwnd box, Msg add) : box_(box), add_(add) {}
  ~ListFill();
  ListFill(const ListFill&) = delete;
  ListFill& operator=(const ListFill&) = delete;

  // Appends one entry; the box's answer (its index, or LB_ERR).
  LResult Add(std::string_view text);

 private:
  Hwnd box_;
  Msg add_;
  bool started_ = false;  // the first entry has been added
  bool quiet_ = false;    // this fill turned the box's redraw off
};

}  // namespace platform
