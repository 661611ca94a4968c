// Toolbar buttons that open a popup menu: a click on the button, the popup
// walked with arrow keys and Enter, the user's cursor kept out of the way
// meanwhile and put back after.
#pragma once

#include <cstdint>
#include <span>

namespace aol::toolkit {

// Clicks toolbar button `button` (from 1), waits for the popup menu
// without letting the program's window react, posts each key (a
// virtual-key code) to it as a press, and puts the cursor back where it
// was. Nothing waits for the client to act on the pick. Without a client or
// such a button it returns at once; when no popup comes within
// WaitLimits::popup_appears nothing is posted to a menu.
void PickToolbarMenuItem(int button, std::span<const std::uint32_t> keys);

// The family, one row each of a table of (button, keys).
enum class ToolbarPick {
  kIcon3Down4,
  kIcon3Down5,
  kIcon3UpRight,
  kIcon3Down2,
  kMemberProfile,    // button 10: Up, Up, Enter
  kMailPreferences,  // button 6: Down x3, Enter
};
void PickFromToolbar(ToolbarPick member);

void PickIcon3Down4();    // button 3: Down x4, Enter
void PickIcon3Down5();    // button 3: Down x5, Enter
void PickIcon3UpRight();  // button 3: Up, Right, Enter
void PickIcon3Down2();    // button 3: Down x2, Enter

}  // namespace aol::toolkit
