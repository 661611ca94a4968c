// A chat member's window: a double-click on a name in the room's member list
// makes the client open it, with one checkbox.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace aol::toolkit {

// The first client window with a checkbox, a label, a glyph and two
// buttons; 0 when there is none.
platform::Hwnd FindMemberWindow();
// Opens the window of the member at `index` (from 0) of the room's list,
// presses its checkbox until a reading taken before a press shows it ticked,
// and closes the window. Nothing happens for an index outside the list. The
// waits and the presses are bounded (WaitLimits).
void ClickMemberCheckbox(int index);
// The same for the first member whose name is `screen_name` ignoring case
// (spaces count); never the user's own entry.
void ClickMemberCheckboxByName(std::string_view screen_name);

}  // namespace aol::toolkit
