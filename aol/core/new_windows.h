// Whose window. The user keeps using the client while we drive it: an IM
// half written, a draft, a profile, a question box of their own, all of the
// same kind as the windows our actions open. So a routine whose action makes
// a window appear (a keyword, a click, a WM_CLOSE that raises a question)
// notes the matching windows right before it acts, and afterwards takes only
// one that was not among them and that belongs to the client's process.
// Every routine that opens a window goes through this one helper.
//
// New is not enough: the user may open a window of the same kind, to the
// same person, in the same instant. So a routine also asks that the window
// be in the state the client opens it in (an empty message field, the name
// it asked for), and when two windows still pass and nothing tells them
// apart it takes neither: it leaves both, does nothing, and says so through
// ReportUnclearWindow. Doing nothing is better than sending the user's words.
#pragma once

#include <functional>
#include <optional>
#include <string>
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

  // What one look for the routine's own window found.
  struct Pick {
    Hwnd window = 0;         // the one window that fits; 0 when none or several do
    bool ambiguous = false;  // two or more fit: none of them is surely ours
  };
  // The window First would give, when it is the only new one of the
  // client's that `fits`; when two or more fit, none (and `ambiguous`).
  Pick Only(const std::function<bool(Hwnd)>& fits);
  // Sets a window aside as not this routine's after all (another routine of
  // ours took it first): it is never taken from then on.
  void SetAside(Hwnd window);

 private:
  Lister list_;
  std::vector<Hwnd> noted_;
  std::vector<Hwnd> appeared_;  // new windows, in the order they were first seen
  platform::Pid client_ = 0;
};

// A routine that left its windows alone because two of them were its
// candidates says why here (a few words: which windows); whoever ran it
// takes the note afterwards and reports the routine as failed. The note
// holds until taken.
void ReportUnclearWindow(std::string_view what);
// The note of the routine that ran last, cleared; "" when there is none.
std::string TakeUnclearWindow();

// Every top-level window of this class (and caption, when given), front to
// back: FindWindowEx under the desktop, each lookup after the one before.
std::vector<Hwnd> TopWindows(std::string_view cls,
                             std::optional<std::string_view> caption = std::nullopt);
// Every client message box (the "#32770" window "America Online"), front to back.
std::vector<Hwnd> ClientMessageBoxes();

}  // namespace aol
