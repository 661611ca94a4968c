// The window utilities that take a window handle, typed in hex as brixkit
// prints one (FindChatRoom, FindImWindow and the others give such handles).
// The ones that act on the program's own window (keeping it on top, dragging
// it) are left out: brixkit is a console program and has no such window.
#include "cli/routine.h"
#include "desktop/window_utils.h"

namespace cli {

std::vector<Routine> WindowRoutines() {
  const Param window{"window", Kind::kHandle, "a window handle, in hex (0x allowed)"};
  const auto about = [](std::string_view summary, std::string_view details,
                        std::string_view no_window) {
    return About{Area::kWindows, summary, details, {}, no_window};
  };
  const std::string_view no_effect =
      "Needs no client, only the window. A handle that names no window (0 or one that has "
      "closed) does nothing.";
  const std::string_view reads_empty =
      "Needs no client, only the window. A handle that names no window gives an empty text.";
  return {
      Define("ShowWin", {window}, desktop::ShowWin,
             about("shows a window", "Makes the window visible.", no_effect)),
      Define("HideWin", {window}, desktop::HideWin,
             about("hides a window", "Makes the window invisible; it stays open.", no_effect)),
      Define("CloseWin", {window}, desktop::CloseWin,
             about("asks a window to close",
                   "Posts it a close message and does not wait: the window's program decides "
                   "(it may ask its user first).",
                   no_effect)),
      Define("SetText", {window, {"text", Kind::kString, "the new text"}}, desktop::SetText,
             about("sets a window's text",
                   "Replaces the text of an edit box or the caption of a window, and waits "
                   "until the window has taken it.",
                   no_effect)),
      Define("ClickWin", {window}, desktop::ClickWin,
             about("clicks a window with the left mouse button",
                   "Sends a button-down and a button-up, each waited for.", no_effect)),
      Define("PressSpace", {window}, desktop::PressSpace,
             about("presses the space bar in a window",
                   "Sends a key-down and a key-up of the space bar, each waited for: a button "
                   "with the focus acts on it.",
                   no_effect)),
      Define("GetText", {window}, desktop::GetText,
             about("the text of an edit box, text view or label",
                   "Asks the window for its text, as another program's control gives it.",
                   reads_empty)),
      Define("GetCaption", {window}, desktop::GetCaption,
             about("the caption of a window", "Its title, as Windows keeps it.", reads_empty)),
      Define("GetListText", {{"list", Kind::kHandle, "a list box's handle, in hex"}},
             desktop::GetListText,
             about("the first entry of a list box", "Empty for an empty list.", reads_empty)),
  };
}

}  // namespace cli
