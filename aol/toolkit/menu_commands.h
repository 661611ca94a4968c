// Commands of the client's menu bar, run without a click: the frame gets the
// WM_COMMAND its menu would send. Neither routine yields to the event loop.
#pragma once

#include <string_view>

namespace aol::toolkit {

// The entry at `item_position` of the drop-down menu at `menu_position`
// (both from 0). Positions are not checked: for a menu or entry that does
// not exist the frame still gets the command, with the identifier -1.
void RunMenuByPosition(int menu_position, int item_position);
// The first entry, menus left to right and entries top to bottom, whose
// caption (as the client reports it, "&" markers and shortcut text
// included, read into a buffer of 100 spaces) holds `caption` ignoring
// case. Nothing is sent when none does.
void RunMenuByCaption(std::string_view caption);

}  // namespace aol::toolkit
