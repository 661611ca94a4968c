// Whose window. The user keeps using the client while we drive it: an IM
// half written, a draft, a profile, a question box of their own, all of the
// same kind as the windows our actions open. So a routine whose action makes
// a window appear (a keyword, a click, a WM_CLOSE that raises a question)
// notes the matching windows right before it acts, and afterwards takes only
// one that was not among them and that belongs to the client's process.
// Every routine that opens a window goes through this one helper.
#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace aol {

using platform::Hwnd;

class NewWindows {
 public:
  // Lists the matching windows as they are now, front to back.
  using Lister = std::function<std::vector<Hwnd>()>;

  // Notes what `list` gives now: none of these is ever taken.
  explicit NewWindows(Lister list);

  // The first window, in the order they appeared, that `list` gives now,
  // that was not noted, that belongs to the client's process and that
  // `fits` (when given); 0 when there is none.
  Hwnd First(const std::function<bool(Hwnd)>& fits = {});
  // Sets a window aside as not this routine's after all (another routine of
  // ours took it first): it is never taken from then on.
  void SetAside(Hwnd window);

 private:
  Lister list_;
  std::vector<Hwnd> noted_;
  std::vector<Hwnd> appeared_;  // new windows, in the order they were first seen
  platform::Pid client_ = 0;
};

// Every top-level window of this class (and caption, when given), front to
// back: FindWindowEx under the desktop, each lookup after the one before.
std::vector<Hwnd> TopWindows(std::string_view cls,
                             std::optional<std::string_view> caption = std::nullopt);
// Every client message box (the "#32770" window "America Online"), front to back.
std::vector<Hwnd> ClientMessageBoxes();

}  // namespace aol
